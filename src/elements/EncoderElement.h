// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// Decimal-to-BCD priority encoder: inputs "1" .. "9" (0 .. 8); outputs D, C, B, A (0 .. 3) of
// weights 8, 4, 2, 1. The highest input at exactly 1 wins; 0 and undriven are inactive, and
// with no input active the code is 0.
class LEncoderElement : public LGate {
  public:
    // Row r holds the bits of r, most significant first; column j feeds output j.
    static constexpr std::array<std::array<std::int16_t, 4>, 10> CodeTable = {{
        {0, 0, 0, 0},
        {0, 0, 0, 1},
        {0, 0, 1, 0},
        {0, 0, 1, 1},
        {0, 1, 0, 0},
        {0, 1, 0, 1},
        {0, 1, 1, 0},
        {0, 1, 1, 1},
        {1, 0, 0, 0},
        {1, 0, 0, 1},
    }};

    const char* ClassName() const override { return "LEncoderElement"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LEncoderElement(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewEncoder() {
    return NewElement<LEncoderElement>();
}
