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

  private:
    explicit LJKFlipFlop(LCircuit& circuit);
    void Latch(std::uint8_t q, std::uint8_t nq);
    friend class LCircuit;
};

inline auto LCircuit::NewJKFlipFlop() {
    return NewElement<LJKFlipFlop>();
}
