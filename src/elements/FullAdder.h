// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// Full adder: inputs Ci (0), A (1), B (2); outputs S (0), Co (1), looked up at row
// Ci + 2*A + 4*B. Undriven inputs count as -1; a row outside the table (only undriven inputs
// make one) gives 0, 0.
class LFullAdder : public LGate {
  public:
    // Columns: S, Co.
    static constexpr std::array<std::array<std::int16_t, 2>, 8> SumTable = {{
        {0, 0},
        {1, 0},
        {1, 0},
        {0, 1},
        {1, 0},
        {0, 1},
        {0, 1},
        {1, 1},
    }};

    const char* ClassName() const override { return "LFullAdder"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LFullAdder(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewFullAdder() {
    return NewElement<LFullAdder>();
}
