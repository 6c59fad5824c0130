// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemultiplexerElement.h"

#include "model/CirObj.h"

// Routes the data input to the one output picked by the select inputs, after setting all outputs
// to 0.
LDemultiplexerElement::LDemultiplexerElement(LCircuit& circuit) : LGate(circuit, 4, 8) {
    AddPictures("Demultiplexer");
}

void LDemultiplexerElement::Evaluate() {
    for (int j = 0; j < 8; ++j) {
        SetOut(j, kLow);
    }
    // Selects 1, 0, 1 give 5; with the last one undriven, 4 - 1 picks output 3.
    const int k = 4 * InSigned(1) + 2 * InSigned(2) + InSigned(3);
    if (k >= 0 && k < 8) {
        SetOut(k, In(0));
    }
}

void LDemultiplexerElement::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 7);
    PlaceInput(1, 9, Height - 1);
    PlaceInput(2, 20, Height);
    PlaceInput(3, 30, Height);
    for (int j = 0; j < 8; ++j) {
        PlaceOutput(j, Width, 3 + 6 * j);
    }
}
