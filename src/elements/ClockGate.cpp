// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockGate.h"

#include "SourceState.h"
#include "model/CirObj.h"

// Drives the output from State and saves State after the common gate record; Read must take both
// in the order Write puts them.
LClockGate::LClockGate(LCircuit& circuit) : LGate(circuit, 0, 1) {
    IsClock = true;
    // PictureIndex returns State, so the picture for 0 comes first.
    AddPictures("Clock0");
    AddPictures("Clock1");
}

void LClockGate::Evaluate() {
    SetOut(0, State);
}

void LClockGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceOutput(0, 20, 7);
}

void LClockGate::Write(CirWriter& w) const {
    LGate::Write(w);
    ww::WriteSourceState(w, State);
}

void LClockGate::Read(CirReader& r) {
    LGate::Read(r);
    State = ww::ReadSourceState(r);
}
