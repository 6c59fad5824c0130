// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchGate.h"

#include "SourceState.h"
#include "model/CirObj.h"

// A source without inputs whose State selects both the output level and the picture, so Switch0
// must be added before Switch1.
LSwitchGate::LSwitchGate(LCircuit& circuit) : LGate(circuit, 0, 1) {
    IsSwitch = true;
    AddPictures("Switch0");
    AddPictures("Switch1");
}

void LSwitchGate::Evaluate() {
    SetOut(0, State);
}

void LSwitchGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceOutput(0, 20, 7);
}

void LSwitchGate::Write(CirWriter& w) const {
    LGate::Write(w);
    ww::WriteSourceState(w, State);
}

void LSwitchGate::Read(CirReader& r) {
    LGate::Read(r);
    // Follows the common record, matching the order in Write.
    State = ww::ReadSourceState(r);
}
