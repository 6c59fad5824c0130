// SPDX-License-Identifier: GPL-3.0-or-later
#include "JKFlipFlop.h"

#include "model/CirObj.h"

// Evaluate samples the five inputs, lets the two active-low overrides win over the clock, and
// drives both outputs through Latch, which also stores them for a later hold or toggle.
LJKFlipFlop::LJKFlipFlop(LCircuit& circuit) : LGate(circuit, 5, 2) {
    AddPictures("JK");
    for (int pin : {3, 4}) {
        Input(pin)->Value = kHigh;
        Input(pin)->Resettable = false;
    }
}

void LJKFlipFlop::Latch(std::uint8_t q, std::uint8_t nq) {
    SetOut(0, q);
    SetOut(1, nq);
    StoredQ = q;
    StoredNotQ = nq;
}

void LJKFlipFlop::Evaluate() {
    const std::uint8_t j = In(0);
    const std::uint8_t c = In(1);
    const std::uint8_t k = In(2);
    const std::uint8_t p = In(3);
    const std::uint8_t q = In(4);
    if (p == kLow && q == kLow) {
        Latch(kHigh, kHigh);
    } else if (p == kHigh && q == kLow) {
        Latch(kLow, kHigh);
    } else if (p == kLow && q == kHigh) {
        Latch(kHigh, kLow);
    } else if (c == kLow && LastClock == kHigh) {
        if (j == kLow && k == kLow) {
            Latch(StoredQ, StoredNotQ);
        } else if (j == kHigh && k == kHigh) {
            // Both stored values are passed by value before Latch overwrites them, so stored (0,
            // 1) becomes (1, 0).
            Latch(StoredNotQ, StoredQ);
        } else if (j == kLow && k == kHigh) {
            Latch(kLow, kHigh);
        } else {
            Latch(kHigh, kLow);
        }
    }
    // Runs on the override paths too, so a clock that falls while an override is active is not
    // taken for an edge after its release.
    LastClock = c;
}

void LJKFlipFlop::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 10);
    PlaceInput(1, 0, 19);
    PlaceInput(2, 0, 29);
    PlaceInput(3, 18, 0);
    PlaceInput(4, 18, Height - 1);
    PlaceOutput(0, Width, 10);
    PlaceOutput(1, Width, 29);
}
