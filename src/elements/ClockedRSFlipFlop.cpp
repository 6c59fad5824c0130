// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockedRSFlipFlop.h"

#include "model/CirObj.h"

// Runs the latch rule of Step on the element's own pins and places them at the rows where the
// picture draws their stubs.
LClockedRSFlipFlop::LClockedRSFlipFlop(LCircuit& circuit) : LGate(circuit, 3, 2) {
    AddPictures("ClockedRS");
}

void LClockedRSFlipFlop::Evaluate() {
    // Returned by reference, because Step writes Q and not-Q through pins 3 and 4.
    Step([this](int i) -> std::uint8_t& { return PinValue(i); });
}

void LClockedRSFlipFlop::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 10);
    PlaceInput(1, 0, 19);
    PlaceInput(2, 0, 29);
    PlaceOutput(0, Width, 10);
    PlaceOutput(1, Width, 29);
}
