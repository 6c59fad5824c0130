// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"
#include "model/Gate.h"

// NAND of 2 to 4 inputs: the AND rule (first input taken as it is, every further input at 0
// or undriven pulls to 0), then 1 exactly when that result is 0.
class LNandGate : public LGate {
  public:
    const char* ClassName() const override { return "LNandGate"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    LNandGate(LCircuit& circuit, int inputs);
    friend class LCircuit;
};

inline auto LCircuit::NewNandGate(int inputs) {
    return NewElement<LNandGate>(inputs);
}
