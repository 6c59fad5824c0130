// SPDX-License-Identifier: GPL-3.0-or-later
#include "RSFlipFlop.h"

#include "model/CirObj.h"

// A latch whose memory is the StoredQ and StoredNotQ pair: Evaluate starts from it, overrides it
// for a recognised input pair, then drives and stores the result.
LRSFlipFlop::LRSFlipFlop(LCircuit& circuit) : LGate(circuit, 2, 2) {
    AddPictures("RS");
}

void LRSFlipFlop::Evaluate() {
    const std::uint8_t s = In(0);
    const std::uint8_t r = In(1);
    // Preloading the stored pair makes holding the default: with S = R = 1 no branch below
    // matches.
    std::uint8_t q = StoredQ;
    std::uint8_t nq = StoredNotQ;
    if (s == kLow && r == kLow) {
        q = kHigh;
        nq = kHigh;
    } else if (s == kLow && r == kHigh) {
        q = kHigh;
        nq = kLow;
    } else if (s == kHigh && r == kLow) {
        q = kLow;
        nq = kHigh;
    }
    SetOut(0, q);
    SetOut(1, nq);
    StoredQ = q;
    StoredNotQ = nq;
}

void LRSFlipFlop::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 10);
    PlaceInput(1, 0, 29);
    PlaceOutput(0, Width, 10);
    PlaceOutput(1, Width, 29);
}
