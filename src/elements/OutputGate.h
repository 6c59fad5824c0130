// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// An output lamp: keeps the last value of its input (0, 1 or undriven) and shows it.
class LOutputGate : public LGate {
  public:
    std::uint8_t State = kUndriven;

    const char* ClassName() const override { return "LOutputGate"; }
    void Evaluate() override { State = In(0); }
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  protected:
    // Undriven shows picture 0, 0 picture 1, 1 picture 2.
    int PictureIndex() const override { return (State + 1) % 256; }

  private:
    explicit LOutputGate(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewOutputGate() {
    return NewElement<LOutputGate>();
}
