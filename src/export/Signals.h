// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LCircuit;
class LElement;

namespace ww {
// A signal a run shows: its name, the byte that holds its value (a clock's or lamp's State, a
// connection's Value), which stays put while its item lives, and that item.
struct Signal {
    std::string Name;
    const std::uint8_t* Value = nullptr;
    const LElement* Item = nullptr;
};

// "C12" and the like.
std::string SignalName(char prefix, std::int32_t id);

// The clocks C<ID> and the lamps L<ID>, in element order: the columns of a run.
std::vector<Signal> ClockAndLampSignals(const LCircuit& circuit);
}  // namespace ww
