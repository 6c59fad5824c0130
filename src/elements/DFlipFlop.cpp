// SPDX-License-Identifier: GPL-3.0-or-later
#include "DFlipFlop.h"

#include "model/CirObj.h"

// Implements an edge-triggered flip-flop: Evaluate tries preset and clear first, then a clock
// edge, and passes each new state through Latch. With none of these, outputs and store stay as
// they are.
LDFlipFlop::LDFlipFlop(LCircuit& circuit) : LGate(circuit, 4, 2) {
    AddPictures("D");
    for (int pin : {2, 3}) {
        Input(pin)->Value = kHigh;
        Input(pin)->Resettable = false;
    }
}

// Sets outputs and stored pair together so that they cannot drift apart.
void LDFlipFlop::Latch(std::uint8_t q, std::uint8_t nq) {
    SetOut(0, q);
    SetOut(1, nq);
    StoredQ = q;
    StoredNotQ = nq;
}

void LDFlipFlop::Evaluate() {
    const std::uint8_t d = In(0);
    const std::uint8_t c = In(1);
    const std::uint8_t p = In(2);
    const std::uint8_t q = In(3);
    if (p == kLow && q == kLow) {
        Latch(kHigh, kHigh);
    } else if (p == kLow && q == kHigh) {
        Latch(kHigh, kLow);
    } else if (p == kHigh && q == kLow) {
        Latch(kLow, kHigh);
    } else if (c == kHigh && LastClock == kLow) {
        if (d == kHigh) {
            Latch(kHigh, kLow);
        } else {
            Latch(kLow, kHigh);
        }
    }
    // Updated on every path, so an edge that comes during a preset or clear is used up and does
    // not clock D in later.
    LastClock = c;
}

void LDFlipFlop::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 10);
    PlaceInput(1, 0, 19);
    PlaceInput(2, 18, 0);
    PlaceInput(3, 18, Height - 1);
    PlaceOutput(0, Width, 10);
    PlaceOutput(1, Width, 29);
}
