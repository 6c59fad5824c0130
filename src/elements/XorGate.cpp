// SPDX-License-Identifier: GPL-3.0-or-later
#include "XorGate.h"

#include <string>

#include "model/CirObj.h"

// Drives the parity of its inputs, with pictures chosen by input count.
LXorGate::LXorGate(LCircuit& circuit, int inputs) : LGate(circuit, inputs, 1) {
    AddPictures("Xor" + std::to_string(inputs));
}

void LXorGate::Evaluate() {
    std::uint8_t p = kLow;
    for (int i = 0; i < InputCount; ++i) {
        if (In(i) == kHigh) {
            // Each high input toggles p: 1, 1, 0 goes 1, 0 and stays 0.
            p ^= 1;
        }
    }
    SetOut(0, p);
}

void LXorGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceGatePins();
}
