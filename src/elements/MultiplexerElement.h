// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// 8-to-1 multiplexer: data inputs "1" .. "8" (0 .. 7), select inputs S0, S1, S2 (8 .. 10) on
// the bottom edge, S0 the most significant; one output. The selected data value passes on
// unchanged, undriven included. Undriven selects count as -1; an index outside 0 .. 7 (only
// undriven selects make one) outputs 0.
class LMultiplexerElement : public LGate {
  public:
    const char* ClassName() const override { return "LMultiplexerElement"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LMultiplexerElement(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewMultiplexer() {
    return NewElement<LMultiplexerElement>();
}
