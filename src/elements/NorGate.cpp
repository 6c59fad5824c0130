// SPDX-License-Identifier: GPL-3.0-or-later
#include "NorGate.h"

#include <string>

#include "model/CirObj.h"

// Folds the inputs as an OR in Evaluate and inverts the result on output.
LNorGate::LNorGate(LCircuit& circuit, int inputs) : LGate(circuit, inputs, 1) {
    AddPictures("Nor" + std::to_string(inputs));
}

void LNorGate::Evaluate() {
    std::uint8_t r = In(0);
    for (int i = 1; i < InputCount; ++i) {
        if (In(i) == kHigh) {
            r = kHigh;
        }
    }
    // Testing for 1 means an undriven first input with no further input at 1 yields 1.
    SetOut(0, r == kHigh ? kLow : kHigh);
}

void LNorGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceGatePins();
}
