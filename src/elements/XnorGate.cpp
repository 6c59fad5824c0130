// SPDX-License-Identifier: GPL-3.0-or-later
#include "XnorGate.h"

#include <string>

#include "model/CirObj.h"

// Drives the inverted parity of its inputs, with pictures chosen by input count.
LXnorGate::LXnorGate(LCircuit& circuit, int inputs) : LGate(circuit, inputs, 1) {
    AddPictures("Xnor" + std::to_string(inputs));
}

void LXnorGate::Evaluate() {
    std::uint8_t p = kLow;
    for (int i = 0; i < InputCount; ++i) {
        if (In(i) == kHigh) {
            // Each high input toggles p: 1, 1, 1 ends at 1, so the output is 0.
            p ^= 1;
        }
    }
    SetOut(0, p == kHigh ? kLow : kHigh);
}

void LXnorGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceGatePins();
}
