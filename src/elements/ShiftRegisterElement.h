// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// 4-bit bidirectional shift register: inputs A, B, C, D (0 .. 3), DSR (4), DSL (5), CLK (6),
// CLR (7), and S0 (8), S1 (9) on the bottom edge; outputs Q1 .. Q4 (0 .. 3), which are its
// bits. CLR = 0 clears at once, without a clock (an undriven CLR does not). Otherwise, on a
// rising edge (1 after exactly 0): S1 S0 = 0 0 holds, 1 0 shifts towards Q1 taking DSL into
// Q4, 0 1 shifts towards Q4 taking DSR into Q1, and any other mode (1 1, or an undriven one)
// loads A .. D into Q1 .. Q4. Values move unchanged, undriven included.
class LShiftRegisterElement : public LGate {
  public:
    std::uint8_t LastClock = 0;

    const char* ClassName() const override { return "LShiftRegisterElement"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LShiftRegisterElement(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewShiftRegister() {
    return NewElement<LShiftRegisterElement>();
}
