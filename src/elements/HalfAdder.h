// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// Half adder: inputs A (0), B (1); outputs S (0), Co (1), looked up at row A + 2*B. Undriven
// inputs count as -1; a row outside the table (only undriven inputs make one) gives 0, 0.
class LHalfAdder : public LGate {
  public:
    // Columns: S, Co.
    static constexpr std::array<std::array<std::int16_t, 2>, 4> SumTable = {{
        {0, 0},
        {1, 0},
        {1, 0},
        {0, 1},
    }};

    const char* ClassName() const override { return "LHalfAdder"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LHalfAdder(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewHalfAdder() {
    return NewElement<LHalfAdder>();
}
