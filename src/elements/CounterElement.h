// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// 4-bit up/down counter: inputs CLR (0), CUP (1), CDN (2); outputs Q4 .. Q1 (0 .. 3), Q4 the
// most significant. CLR = 1 clears and wins over both clocks. Otherwise a rising edge (1 after
// exactly 0; 255 -> 1 is none) on CUP counts up, then one on CDN counts down, each wrapping
// between 15 and 0, so edges on both cancel. LastUp and LastDown follow the inputs during a
// clear too, so an edge that arrives while clearing is lost.
class LCounterElement : public LGate {
  public:
    std::int32_t Count = 0;
    std::uint8_t LastUp = 0;
    std::uint8_t LastDown = 0;

    const char* ClassName() const override { return "LCounterElement"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LCounterElement(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewCounter() {
    return NewElement<LCounterElement>();
}
