// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"
#include "model/Gate.h"

// XNOR of 2 to 4 inputs: 0 when an odd number of inputs is exactly 1, otherwise 1.
class LXnorGate : public LGate {
  public:
    const char* ClassName() const override { return "LXnorGate"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    LXnorGate(LCircuit& circuit, int inputs);
    friend class LCircuit;
};

inline auto LCircuit::NewXnorGate(int inputs) {
    return NewElement<LXnorGate>(inputs);
}
