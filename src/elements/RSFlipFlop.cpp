// SPDX-License-Identifier: GPL-3.0-or-later
#include "RSFlipFlop.h"

#include "model/CirObj.h"

// Runs the latch's rule on the gate's own pin values and sets where its four pins sit.
LRSFlipFlop::LRSFlipFlop(LCircuit& circuit) : LGate(circuit, 2, 2) {
    AddPictures("RS");
}

// The lambda returns a reference because Step assigns the outputs through pin(2) and pin(3).
void LRSFlipFlop::Evaluate() {
    Step([this](int i) -> std::uint8_t& { return PinValue(i); });
}

void LRSFlipFlop::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 10);
    PlaceInput(1, 0, 29);
    PlaceOutput(0, Width, 10);
    PlaceOutput(1, Width, 29);
}
