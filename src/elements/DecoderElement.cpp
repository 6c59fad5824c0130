// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecoderElement.h"

#include <algorithm>

#include "model/CirObj.h"

// Turns the four weighted inputs into a row of CodeTable and copies that row to the ten outputs.
LDecoderElement::LDecoderElement(LCircuit& circuit) : LGate(circuit, 4, 10) {
    AddPictures("Decoder");
}

void LDecoderElement::Evaluate() {
    const int e = InSigned(0) + 2 * InSigned(1) + 4 * InSigned(2) + 8 * InSigned(3);
    // The clamp keeps the index inside the table: a sum of 12 takes row 10, -3 takes row 0, and 5
    // sets output 4.
    const auto row = static_cast<std::size_t>(std::clamp(e, 0, 10));
    for (int j = 0; j < 10; ++j) {
        SetOut(j, static_cast<std::uint8_t>(CodeTable[row][static_cast<std::size_t>(j)]));
    }
}

void LDecoderElement::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 4; ++i) {
        PlaceInput(i, 0, 12 + 11 * i);
    }
    for (int j = 0; j < 10; ++j) {
        PlaceOutput(j, Width, 3 + 6 * j);
    }
}
