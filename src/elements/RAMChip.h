// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "ChipStorage.h"
#include "model/CirObj.h"
#include "model/Gate.h"

// 16 x 4-bit RAM: inputs A0 .. A3 (0 .. 3, A0 of weight 1), CS (4), WE (5), D3 .. D0
// (6 .. 9); outputs O3 .. O0 (0 .. 3). Column j of a word belongs to D(3-j) and O(3-j).
// CS and WE are active at 0. Not selected (CS 1 or undriven): outputs float (255). WE = 0
// writes the data inputs, undriven as -1, at every evaluation (level-sensitive) and floats the
// outputs. Otherwise reads. An address that names no word (undriven address bits) is never
// written, and reading it leaves the outputs as they were. The contents are not saved.
class LRAMChip : public LGate {
  public:
    ww::ChipStorage Storage{};

    const char* ClassName() const override { return "LRAMChip"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LRAMChip(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewRAMChip() {
    return NewElement<LRAMChip>();
}
