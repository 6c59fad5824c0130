// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// Falling-edge JK flip-flop: inputs J (0), CLK (1), K (2), PR (3), CLR (4); outputs Q (0),
// not-Q (1). Priorities: PR = CLR = 0 gives (1, 1); CLR = 0 clears; PR = 0 presets; then on a
// falling edge (CLK 0 after exactly 1): J = K = 0 holds, J = K = 1 toggles, J = 0 with K = 1
// resets, anything else (an undriven J or K included) sets. 255 -> 0 is no edge.
// PR and CLR start at 1 and are not reset, so unconnected they are inactive.
class LJKFlipFlop : public LGate {
  public:
    std::uint8_t StoredQ = 0;
    std::uint8_t StoredNotQ = 1;
    std::uint8_t LastClock = 1;

    const char* ClassName() const override { return "LJKFlipFlop"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;
    // The rule over any table of pin value bytes (pin(i), inputs then outputs), inlined where
    // the netlist evaluates it.
    template <class Values>
    void Step(Values pin);

  private:
    explicit LJKFlipFlop(LCircuit& circuit);
    friend class LCircuit;
};

template <class Values>
void LJKFlipFlop::Step(Values pin) {
    const std::uint8_t j = pin(0);
    const std::uint8_t c = pin(1);
    const std::uint8_t k = pin(2);
    const std::uint8_t p = pin(3);
    const std::uint8_t r = pin(4);
    auto latch = [&](std::uint8_t q, std::uint8_t nq) {
        pin(5) = q;
        pin(6) = nq;
        StoredQ = q;
        StoredNotQ = nq;
    };
    if (p == kLow && r == kLow) {
        latch(kHigh, kHigh);
    } else if (p == kHigh && r == kLow) {
        latch(kLow, kHigh);
    } else if (p == kLow && r == kHigh) {
        latch(kHigh, kLow);
    } else if (c == kLow && LastClock == kHigh) {
        if (j == kLow && k == kLow) {
            latch(StoredQ, StoredNotQ);
        } else if (j == kHigh && k == kHigh) {
            latch(StoredNotQ, StoredQ);
        } else if (j == kLow && k == kHigh) {
            latch(kLow, kHigh);
        } else {
            latch(kHigh, kLow);
        }
    }
    LastClock = c;
}

inline auto LCircuit::NewJKFlipFlop() {
    return NewElement<LJKFlipFlop>();
}
