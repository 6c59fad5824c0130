// SPDX-License-Identifier: GPL-3.0-or-later
#include "MultiplexerElement.h"

#include "model/CirObj.h"

// Combines three select inputs into an index and copies the data input it names to the single
// output.
LMultiplexerElement::LMultiplexerElement(LCircuit& circuit) : LGate(circuit, 11, 1) {
    AddPictures("Multiplexer");
}

void LMultiplexerElement::Evaluate() {
    // Selects 1, 0, 1 give 4 + 0 + 1 = 5; 0, 0, undriven give -1, hence 0.
    const int k = 4 * InSigned(8) + 2 * InSigned(9) + InSigned(10);
    SetOut(0, k >= 0 && k < 8 ? In(k) : kLow);
}

void LMultiplexerElement::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 8; ++i) {
        PlaceInput(i, 0, 3 + 6 * i);
    }
    PlaceInput(8, 9, Height - 1);
    PlaceInput(9, 19, Height);
    PlaceInput(10, 30, Height);
    PlaceOutput(0, Width, 7);
}
