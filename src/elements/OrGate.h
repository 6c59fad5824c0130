// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"
#include "model/Gate.h"

// OR of 2 to 4 inputs. The first input is the starting value as it is; every further input at
// exactly 1 pushes the result to 1.
class LOrGate : public LGate {
  public:
    const char* ClassName() const override { return "LOrGate"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    LOrGate(LCircuit& circuit, int inputs);
    friend class LCircuit;
};

inline auto LCircuit::NewOrGate(int inputs) {
    return NewElement<LOrGate>(inputs);
}
