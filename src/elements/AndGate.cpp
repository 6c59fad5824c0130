// SPDX-License-Identifier: GPL-3.0-or-later
#include "AndGate.h"

#include <string>

#include "model/CirObj.h"

// Computes the AND of the inputs into output 0, with the picture chosen by the input count.
LAndGate::LAndGate(LCircuit& circuit, int inputs) : LGate(circuit, inputs, 1) {
    AddPictures("And" + std::to_string(inputs));
}

void LAndGate::Evaluate() {
    std::uint8_t r = In(0);
    for (int i = 1; i < InputCount; ++i) {
        // r is only ever lowered, so 1, 0, 1 ends at 0.
        if (In(i) != kHigh) {
            r = kLow;
        }
    }
    SetOut(0, r);
}

void LAndGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceGatePins();
}
