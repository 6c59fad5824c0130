// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// An automatic source: every simulation tick toggles State, which drives the output. All clocks
// toggle in the same tick; one period takes two ticks.
class LClockGate : public LGate {
  public:
    std::uint8_t State = 0;

    const char* ClassName() const override { return "LClockGate"; }
    void Toggle() { State = State == 0 ? 1 : 0; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;
    // The common record, then State.
    void Write(CirWriter& w) const override;
    void Read(CirReader& r) override;

  protected:
    int PictureIndex() const override { return State; }

  private:
    explicit LClockGate(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewClock() {
    return NewElement<LClockGate>();
}
