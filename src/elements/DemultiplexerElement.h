// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// 1-to-8 demultiplexer: data input I (0), select inputs S0, S1, S2 (1 .. 3) on the bottom edge,
// S0 the most significant; outputs "1" .. "8" (0 .. 7). The selected output takes the data
// value, undriven included; the others are 0. Undriven selects count as -1, and an index
// outside 0 .. 7 leaves every output 0.
class LDemultiplexerElement : public LGate {
  public:
    const char* ClassName() const override { return "LDemultiplexerElement"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LDemultiplexerElement(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewDemultiplexer() {
    return NewElement<LDemultiplexerElement>();
}
