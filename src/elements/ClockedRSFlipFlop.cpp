// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockedRSFlipFlop.h"

#include "model/CirObj.h"

// Implements a latch that keeps its output pair in StoredQ and StoredNotQ. While the clock is
// high, Evaluate starts from that pair, lets S and R change it, and writes it to both the outputs
// and the store.
LClockedRSFlipFlop::LClockedRSFlipFlop(LCircuit& circuit) : LGate(circuit, 3, 2) {
    AddPictures("ClockedRS");
}

void LClockedRSFlipFlop::Evaluate() {
    if (In(1) != kHigh) {
        return;
    }
    const std::uint8_t s = In(0);
    const std::uint8_t r = In(2);
    // These starting values are what holds the state: after a set, S = R = 0 writes (1, 0) again.
    std::uint8_t q = StoredQ;
    std::uint8_t nq = StoredNotQ;
    if (s == kHigh && r == kHigh) {
        q = kHigh;
        nq = kHigh;
    } else if (s == kLow && r == kHigh) {
        q = kLow;
        nq = kHigh;
    } else if (s == kHigh && r == kLow) {
        q = kHigh;
        nq = kLow;
    }
    SetOut(0, q);
    SetOut(1, nq);
    StoredQ = q;
    StoredNotQ = nq;
}

void LClockedRSFlipFlop::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 10);
    PlaceInput(1, 0, 19);
    PlaceInput(2, 0, 29);
    PlaceOutput(0, Width, 10);
    PlaceOutput(1, Width, 29);
}
