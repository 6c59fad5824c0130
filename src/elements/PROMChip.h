// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "ChipStorage.h"
#include "model/CirObj.h"
#include "model/Gate.h"

// 16 x 4-bit PROM: inputs A0 .. A3 (0 .. 3, A0 of weight 1), CS (4, active at 0); outputs
// O3 .. O0 (0 .. 3), column j of a word feeding output j. Not selected (CS 1 or undriven):
// outputs float (255). Selected: the addressed word; an address that names no word (undriven
// address bits) leaves the outputs as they were. The circuit only reads it; the contents are
// saved after the common record.
class LPROMChip : public LGate {
  public:
    ww::ChipStorage Storage{};

    const char* ClassName() const override { return "LPROMChip"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;
    // The common record, then the 64 cells, address 0 first and column 0 first within a word.
    void Write(CirWriter& w) const override;
    // A cell other than -1, 0 or 1 is a damaged file.
    void Read(CirReader& r) override;

  private:
    explicit LPROMChip(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewPROMChip() {
    return NewElement<LPROMChip>();
}
