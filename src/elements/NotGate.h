// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"
#include "model/Gate.h"

// NOT: 1 when the input is 0, otherwise 0 (an undriven input gives 0).
class LNotGate : public LGate {
  public:
    const char* ClassName() const override { return "LNotGate"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LNotGate(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewNotGate() {
    return NewElement<LNotGate>();
}
