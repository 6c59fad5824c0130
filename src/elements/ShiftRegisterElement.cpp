// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShiftRegisterElement.h"

#include "model/CirObj.h"

// Keeps its four bits in the outputs themselves, so a shift reads Out and writes SetOut, while
// LastClock carries the previous clock level between evaluations.
LShiftRegisterElement::LShiftRegisterElement(LCircuit& circuit) : LGate(circuit, 10, 4) {
    AddPictures("ShiftRegister");
}

void LShiftRegisterElement::Evaluate() {
    const std::uint8_t c = In(6);
    const std::uint8_t clr = In(7);
    const std::uint8_t s0 = In(8);
    const std::uint8_t s1 = In(9);
    if (clr == kLow) {
        for (int j = 0; j < 4; ++j) {
            SetOut(j, kLow);
        }
    } else if ((s0 != kLow || s1 != kLow) && c == kHigh && LastClock == kLow) {
        if (s1 == kHigh && s0 == kLow) {
            for (int j = 0; j < 3; ++j) {
                // Ascending order reads each neighbour before it is overwritten: bits 0 1 1 0 with
                // DSL 1 become 1 1 0 1.
                SetOut(j, Out(j + 1));
            }
            SetOut(3, In(5));
        } else if (s1 == kLow && s0 == kHigh) {
            // Runs downwards for the same reason; upwards, Q1 could spread into every bit.
            for (int j = 3; j > 0; --j) {
                SetOut(j, Out(j - 1));
            }
            SetOut(0, In(4));
        } else {
            for (int j = 0; j < 4; ++j) {
                SetOut(j, In(j));
            }
        }
    }
    // Stored on every path, so a rise during clear or hold is used up.
    LastClock = c;
}

void LShiftRegisterElement::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 8; ++i) {
        PlaceInput(i, 0, 3 + 7 * i);
    }
    PlaceInput(8, 12, Height - 1);
    PlaceInput(9, 30, Height - 1);
    for (int j = 0; j < 4; ++j) {
        PlaceOutput(j, Width, 3 + 11 * j);
    }
}
