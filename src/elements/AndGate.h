// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"
#include "model/Gate.h"

// AND of 2 to 4 inputs. The first input is the starting value as it is (so an undriven first
// input can reach the output); every further input at 0 or undriven pulls the result to 0.
class LAndGate : public LGate {
  public:
    const char* ClassName() const override { return "LAndGate"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    LAndGate(LCircuit& circuit, int inputs);
    friend class LCircuit;
};

inline auto LCircuit::NewAndGate(int inputs) {
    return NewElement<LAndGate>(inputs);
}
