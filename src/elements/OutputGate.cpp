// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputGate.h"

#include "model/CirObj.h"

// Sets up a lamp with one input and no outputs.
LOutputGate::LOutputGate(LCircuit& circuit) : LGate(circuit, 1, 0) {
    IsOutputLamp = true;
    // PictureIndex selects by position, so these three calls must keep their order.
    AddPictures("OutputZ");
    AddPictures("Output0");
    AddPictures("Output1");
}

void LOutputGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    PlaceInput(0, 0, 7);
}
