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
    // The rule over any table of pin value bytes (pin(i), inputs then outputs), inlined where
    // the netlist evaluates it.
    template <class Values>
    void Step(Values pin);

  private:
    explicit LDFlipFlop(LCircuit& circuit);
    friend class LCircuit;
};

template <class Values>
void LDFlipFlop::Step(Values pin) {
    const std::uint8_t d = pin(0);
    const std::uint8_t c = pin(1);
    const std::uint8_t p = pin(2);
    const std::uint8_t r = pin(3);
    auto latch = [&](std::uint8_t q, std::uint8_t nq) {
        pin(4) = q;
        pin(5) = nq;
        StoredQ = q;
        StoredNotQ = nq;
    };
    if (p == kLow && r == kLow) {
        latch(kHigh, kHigh);
    } else if (p == kLow && r == kHigh) {
        latch(kHigh, kLow);
    } else if (p == kHigh && r == kLow) {
        latch(kLow, kHigh);
    } else if (c == kHigh && LastClock == kLow) {
        if (d == kHigh) {
            latch(kHigh, kLow);
        } else {
            latch(kLow, kHigh);
        }
    }
    LastClock = c;
}

inline auto LCircuit::NewDFlipFlop() {
    return NewElement<LDFlipFlop>();
}
