// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"
#include "model/Gate.h"

// NOR of 2 to 4 inputs: the OR rule (first input taken as it is, every further input at 1
// pushes to 1), then 0 exactly when that result is 1.
class LNorGate : public LGate {
  public:
    const char* ClassName() const override { return "LNorGate"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    LNorGate(LCircuit& circuit, int inputs);
    friend class LCircuit;
};

inline auto LCircuit::NewNorGate(int inputs) {
    return NewElement<LNorGate>(inputs);
}
