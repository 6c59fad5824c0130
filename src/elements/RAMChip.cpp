// SPDX-License-Identifier: GPL-3.0-or-later
#include "RAMChip.h"

#include "model/CirObj.h"

// Evaluate turns the control and address inputs into one of three actions on Storage: store the
// data, float the outputs or drive them from a word. Place lays out the pins, and RAMChipAt finds
// such a chip under a sheet point.
LRAMChip::LRAMChip(LCircuit& circuit) : LGate(circuit, 10, 4) {
    AddPictures("RAM");
}

void LRAMChip::Evaluate() {
    const bool selected = In(4) == kLow;
    const bool writing = selected && In(5) == kLow;
    const int word = ww::ChipWord(InSigned(0), InSigned(1), InSigned(2), InSigned(3));
    if (writing && word >= 0) {
        auto& cells = Storage[static_cast<std::size_t>(word)];
        for (int j = 0; j < ww::kChipBits; ++j) {
            cells[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(InSigned(6 + j));
        }
    }
    // A negative word passes both branches, so no SetOut runs and the outputs keep their values.
    if (!selected || writing) {
        for (int j = 0; j < ww::kChipBits; ++j) {
            SetOut(j, kUndriven);
        }
    } else if (word >= 0) {
        const auto& cells = Storage[static_cast<std::size_t>(word)];
        for (int j = 0; j < ww::kChipBits; ++j) {
            // A bit stored as -1 narrows to 255, so an undriven input reads back as undriven.
            SetOut(j, static_cast<std::uint8_t>(cells[static_cast<std::size_t>(j)]));
        }
    }
}

void LRAMChip::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 10; ++i) {
        PlaceInput(i, 0, 3 + 7 * i);
    }
    for (int j = 0; j < 4; ++j) {
        PlaceOutput(j, Width, 3 + 11 * j);
    }
}

LGate* LCircuit::RAMChipAt(std::int32_t x, std::int32_t y) const {
    for (LGate* g : gates_) {
        if (dynamic_cast<const LRAMChip*>(g) != nullptr && g->HitTest(x, y)) {
            return g;
        }
    }
    return nullptr;
}
