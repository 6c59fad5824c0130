// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrGate.h"

#include <string>

#include "model/CirObj.h"

// Folds the inputs into one value, starting from input 0.
LOrGate::LOrGate(LCircuit& circuit, int inputs) : LGate(circuit, inputs, 1) {
    AddPictures("Or" + std::to_string(inputs));
}

void LOrGate::Evaluate() {
    std::uint8_t r = In(0);
    for (int i = 1; i < InputCount; ++i) {
        if (In(i) == kHigh) {
            r = kHigh;
        }
    }
    // Not normalised: an undriven first input with no further input at 1 leaves the output
    // undriven.
    SetOut(0, r);
}

void LOrGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceGatePins();
}
