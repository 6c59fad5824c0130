// SPDX-License-Identifier: GPL-3.0-or-later
#include "DFlipFlop.h"

#include "model/CirObj.h"

// Applies Step's edge rule to the element's own pins and places them to match the picture's stubs.
LDFlipFlop::LDFlipFlop(LCircuit& circuit) : LGate(circuit, 4, 2) {
    AddPictures("D");
    for (int pin : {2, 3}) {
        // With PR undriven, Step would ignore CLR at 0, as its clear branch needs PR at exactly 1.
        Input(pin)->Value = kHigh;
        Input(pin)->Resettable = false;
    }
}

void LDFlipFlop::Evaluate() {
    Step([this](int i) -> std::uint8_t& { return PinValue(i); });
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
