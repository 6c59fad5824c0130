// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// Level-sensitive RS latch: inputs S (0), CLK (1), R (2); outputs Q (0), not-Q (1).
// While CLK is exactly 1 it follows S and R (both 1 gives (1, 1), S alone sets, R alone resets,
// anything else holds) and stores; otherwise it changes nothing.
class LClockedRSFlipFlop : public LGate {
  public:
    std::uint8_t StoredQ = 0;
    std::uint8_t StoredNotQ = 1;

    const char* ClassName() const override { return "LClockedRSFlipFlop"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;
    // The rule over any table of pin value bytes (pin(i), inputs then outputs), inlined where
    // the netlist evaluates it.
    template <class Values>
    void Step(Values pin);

  private:
    explicit LClockedRSFlipFlop(LCircuit& circuit);
    friend class LCircuit;
};

template <class Values>
void LClockedRSFlipFlop::Step(Values pin) {
    if (pin(1) != kHigh) {
        return;
    }
    const std::uint8_t s = pin(0);
    const std::uint8_t r = pin(2);
    std::uint8_t q = StoredQ;
    std::uint8_t nq = StoredNotQ;
    if (s == kHigh && r == kHigh) {
        q = kHigh;
        nq = kHigh;
    } else if (s == kLow && r == kHigh) {
        q = kLow;
        nq = kHigh;
    } else if (s == kHigh && r == kLow) {
        q = kHigh;
        nq = kLow;
    }
    pin(3) = q;
    pin(4) = nq;
    StoredQ = q;
    StoredNotQ = nq;
}

inline auto LCircuit::NewClockedRSFlipFlop() {
    return NewElement<LClockedRSFlipFlop>();
}
