// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// 4-bit parallel adder: inputs A1 .. A4 (0 .. 3), B1 .. B4 (4 .. 7), Ci (8), A1 and B1 the
// least significant; outputs Σ1 .. Σ4 (0 .. 3) of weights 1, 2, 4, 8 and Co (4) of weight 16,
// as the picture's labels read. Undriven inputs count as -1; a negative sum gives all 0.
class LParallelAdder : public LGate {
  public:
    const char* ClassName() const override { return "LParallelAdder"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LParallelAdder(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewParallelAdder() {
    return NewElement<LParallelAdder>();
}
