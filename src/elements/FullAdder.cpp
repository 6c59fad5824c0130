// SPDX-License-Identifier: GPL-3.0-or-later
#include "FullAdder.h"

#include "model/CirObj.h"

// Adds by table: the three inputs form a row number, and that row of SumTable supplies both
// outputs.
LFullAdder::LFullAdder(LCircuit& circuit) : LGate(circuit, 3, 2) {
    AddPictures("FullAdder");
}

void LFullAdder::Evaluate() {
    const int row = InSigned(0) + 2 * InSigned(1) + 4 * InSigned(2);
    // Undriven inputs can make the row negative: 1, 1, undriven gives 1 + 2 - 4 = -1, and both
    // outputs go to 0.
    if (row < 0 || row >= static_cast<int>(SumTable.size())) {
        SetOut(0, kLow);
        SetOut(1, kLow);
        return;
    }
    const auto& sum = SumTable[static_cast<std::size_t>(row)];
    SetOut(0, static_cast<std::uint8_t>(sum[0]));
    SetOut(1, static_cast<std::uint8_t>(sum[1]));
}

void LFullAdder::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 5);
    PlaceInput(1, 0, 14);
    PlaceInput(2, 0, 24);
    PlaceOutput(0, Width, 5);
    PlaceOutput(1, Width, 24);
}
