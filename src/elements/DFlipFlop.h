// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// Rising-edge D flip-flop: inputs D (0), CLK (1), PR (2), CLR (3); outputs Q (0), not-Q (1).
// Priorities: PR = CLR = 0 gives (1, 1); PR = 0 presets; CLR = 0 clears; then a rising edge
// (CLK 1 after exactly 0) clocks in D (an undriven D gives 0). 255 -> 1 is no edge.
// PR and CLR start at 1 and are not reset, so unconnected they are inactive.
class LDFlipFlop : public LGate {
  public:
    std::uint8_t StoredQ = 0;
    std::uint8_t StoredNotQ = 1;
    std::uint8_t LastClock = 0;

    const char* ClassName() const override { return "LDFlipFlop"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LDFlipFlop(LCircuit& circuit);
    void Latch(std::uint8_t q, std::uint8_t nq);
    friend class LCircuit;
};

inline auto LCircuit::NewDFlipFlop() {
    return NewElement<LDFlipFlop>();
}
