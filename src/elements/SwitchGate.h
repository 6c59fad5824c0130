// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// A manual source: drives its State (0 or 1) onto its output; the user flips it.
class LSwitchGate : public LGate {
  public:
    std::uint8_t State = 0;

    const char* ClassName() const override { return "LSwitchGate"; }
    void Flip() { State = State == 0 ? 1 : 0; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;
    // The common record, then State.
    void Write(CirWriter& w) const override;
    void Read(CirReader& r) override;

  protected:
    int PictureIndex() const override { return State; }

  private:
    explicit LSwitchGate(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewSwitch() {
    return NewElement<LSwitchGate>();
}
