// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"
#include "model/Gate.h"

// XOR of 2 to 4 inputs: the parity of the inputs that are exactly 1 (undriven counts as 0).
class LXorGate : public LGate {
  public:
    const char* ClassName() const override { return "LXorGate"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    LXorGate(LCircuit& circuit, int inputs);
    friend class LCircuit;
};

inline auto LCircuit::NewXorGate(int inputs) {
    return NewElement<LXorGate>(inputs);
}
