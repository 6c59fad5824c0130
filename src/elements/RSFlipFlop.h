// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// RS latch with active-low inputs S (0) and R (1); outputs Q (0) and not-Q (1).
// S = R = 0 gives (1, 1); S = 0 sets; R = 0 resets; anything else (both 1, or an undriven
// input) holds the stored outputs. Every evaluation writes and stores.
class LRSFlipFlop : public LGate {
  public:
    std::uint8_t StoredQ = 0;
    std::uint8_t StoredNotQ = 1;

    const char* ClassName() const override { return "LRSFlipFlop"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;
    // The rule over any table of pin value bytes (pin(i), inputs then outputs), inlined where
    // the netlist evaluates it.
    template <class Values>
    void Step(Values pin);

  private:
    explicit LRSFlipFlop(LCircuit& circuit);
    friend class LCircuit;
};

template <class Values>
void LRSFlipFlop::Step(Values pin) {
    const std::uint8_t s = pin(0);
    const std::uint8_t r = pin(1);
    std::uint8_t q = StoredQ;
    std::uint8_t nq = StoredNotQ;
    if (s == kLow && r == kLow) {
        q = kHigh;
        nq = kHigh;
    } else if (s == kLow && r == kHigh) {
        q = kHigh;
        nq = kLow;
    } else if (s == kHigh && r == kLow) {
        q = kLow;
        nq = kHigh;
    }
    pin(2) = q;
    pin(3) = nq;
    StoredQ = q;
    StoredNotQ = nq;
}

inline auto LCircuit::NewRSFlipFlop() {
    return NewElement<LRSFlipFlop>();
}
