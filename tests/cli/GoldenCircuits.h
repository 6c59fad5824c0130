// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "Support.h"

class LCircuit;

namespace ww::test {
// The circuit of a golden folder (tests/data/<Folder>/circuit.cir), as made with the engine.
struct GoldenCircuit {
    const char* Folder;
    void (*Build)(LCircuit& c);
};
std::span<const GoldenCircuit> GoldenCircuits();

// A damaged file of tests/data/damaged/ (<Name>-error.cir, its message in
// <Name>-error.txt), made from the bytes of a sound circuit.
struct DamagedCircuit {
    const char* Name;
    Bytes (*Make)();
    const char* Message;  // the loader's text, also in <Name>-error.txt
};
std::span<const DamagedCircuit> DamagedCircuits();

inline constexpr const char* kDamagedFolder = "damaged";
}  // namespace ww::test
