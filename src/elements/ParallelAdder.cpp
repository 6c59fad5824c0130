// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelAdder.h"

#include "model/CirObj.h"

// Adds all nine inputs into one integer, then splits it into five output bits by subtracting
// weights from the highest down.
LParallelAdder::LParallelAdder(LCircuit& circuit) : LGate(circuit, 9, 5) {
    AddPictures("ParallelAdder");
}

void LParallelAdder::Evaluate() {
    int m = InSigned(8);
    for (int i = 0; i < 4; ++i) {
        m += (InSigned(i) + InSigned(4 + i)) * (1 << i);
    }
    // Weights 16 down to 1 onto outputs 4 down to 0; a negative m sets no bit.
    int weight = 16;
    // For A = 9, B = 8, Ci = 1, m is 18: weight 16 sets output 4 and leaves 2, which sets output
    // 1. The largest sum, 31, just fits.
    for (int out = 4; out >= 0; --out) {
        const bool bit = m >= weight;
        if (bit) {
            m -= weight;
        }
        SetOut(out, bit ? kHigh : kLow);
        weight /= 2;
    }
}

void LParallelAdder::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 9; ++i) {
        PlaceInput(i, 0, 3 + 6 * i);
    }
    for (int j = 0; j < 4; ++j) {
        PlaceOutput(j, Width, 8 + 10 * j);
    }
    PlaceOutput(4, Width, 47);
}
