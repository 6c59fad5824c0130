// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotGate.h"

#include "model/CirObj.h"

// Inverts its single input and, once the base class has placed the gate, leaves pin positions to
// PlaceGatePins.
LNotGate::LNotGate(LCircuit& circuit) : LGate(circuit, 1, 1) {
    AddPictures("Not0");
}

void LNotGate::Evaluate() {
    SetOut(0, In(0) == kLow ? kHigh : kLow);
}

void LNotGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceGatePins();
}
