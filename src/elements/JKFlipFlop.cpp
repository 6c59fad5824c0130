// SPDX-License-Identifier: GPL-3.0-or-later
#include "JKFlipFlop.h"

#include "model/CirObj.h"

// Applies Step to the element's own pins, with PR and CLR held inactive until driven.
LJKFlipFlop::LJKFlipFlop(LCircuit& circuit) : LGate(circuit, 5, 2) {
    AddPictures("JK");
    for (int pin : {3, 4}) {
        Input(pin)->Value = kHigh;
        // If a reset left these undriven, PR or CLR alone at 0 would do nothing, since Step needs
        // the other at exactly 1.
        Input(pin)->Resettable = false;
    }
}

void LJKFlipFlop::Evaluate() {
    Step([this](int i) -> std::uint8_t& { return PinValue(i); });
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
