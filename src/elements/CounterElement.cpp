// SPDX-License-Identifier: GPL-3.0-or-later
#include "CounterElement.h"

#include "model/CirObj.h"

// Counts rising edges by comparing the clock inputs with their levels from the previous
// evaluation, then writes Count to the four outputs.
LCounterElement::LCounterElement(LCircuit& circuit) : LGate(circuit, 3, 4) {
    AddPictures("Counter");
}

void LCounterElement::Evaluate() {
    const std::uint8_t clr = In(0);
    const std::uint8_t up = In(1);
    const std::uint8_t dn = In(2);
    if (clr == kHigh) {
        Count = 0;
    } else {
        // The && order matters: Count changes only on an edge. From 15 it reaches 16 and becomes
        // 0.
        if (up == kHigh && LastUp == kLow && ++Count == 16) {
            Count = 0;
        }
        if (dn == kHigh && LastDown == kLow && --Count == -1) {
            Count = 15;
        }
    }
    // Written at every evaluation, so the outputs show Count again after a reset of values.
    for (int j = 0; j < 4; ++j) {
        // Output 0 takes bit 3: Count 6 gives 0, 1, 1, 0.
        SetOut(j, static_cast<std::uint8_t>((Count >> (3 - j)) & 1));
    }
    LastUp = up;
    LastDown = dn;
}

void LCounterElement::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 3; ++i) {
        PlaceInput(i, 0, 4 + 16 * i);
    }
    for (int j = 0; j < 4; ++j) {
        PlaceOutput(j, Width, 3 + 11 * j);
    }
}
