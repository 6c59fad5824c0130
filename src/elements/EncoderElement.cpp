// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncoderElement.h"

#include "model/CirObj.h"

// Finds the highest active input and writes its number in binary from CodeTable.
LEncoderElement::LEncoderElement(LCircuit& circuit) : LGate(circuit, 9, 4) {
    AddPictures("Encoder");
}

void LEncoderElement::Evaluate() {
    std::size_t row = 0;
    // Scanning downwards lets the first hit win: with inputs 3 and 6 high, i = 6 gives row 7,
    // written as 0, 1, 1, 1. Without a hit, row stays 0.
    for (int i = 8; i >= 0; --i) {
        if (In(i) == kHigh) {
            row = static_cast<std::size_t>(i) + 1;
            break;
        }
    }
    for (int j = 0; j < 4; ++j) {
        SetOut(j, static_cast<std::uint8_t>(CodeTable[row][static_cast<std::size_t>(j)]));
    }
}

void LEncoderElement::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 9; ++i) {
        PlaceInput(i, 0, 3 + 6 * i);
    }
    for (int j = 0; j < 4; ++j) {
        PlaceOutput(j, Width, 10 + 11 * j);
    }
}
