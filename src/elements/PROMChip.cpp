// SPDX-License-Identifier: GPL-3.0-or-later
#include "PROMChip.h"

#include "model/CirObj.h"
#include "model/CirStream.h"
#include "model/CircuitFileError.h"

// Looks up a stored word by its address inputs and drives it onto the outputs while selected.
// Write and Read carry the contents through a circuit file, both handling the common record first,
// so their order must stay matched.
LPROMChip::LPROMChip(LCircuit& circuit) : LGate(circuit, 5, 4) {
    AddPictures("PROM");
}

void LPROMChip::Evaluate() {
    if (In(4) != kLow) {
        for (int j = 0; j < ww::kChipBits; ++j) {
            SetOut(j, kUndriven);
        }
        return;
    }
    const int word = ww::ChipWord(InSigned(0), InSigned(1), InSigned(2), InSigned(3));
    if (word >= 0) {
        const auto& cells = Storage[static_cast<std::size_t>(word)];
        for (int j = 0; j < ww::kChipBits; ++j) {
            // A cell of -1 becomes 255, so that output floats.
            SetOut(j, static_cast<std::uint8_t>(cells[static_cast<std::size_t>(j)]));
        }
    }
}

void LPROMChip::Place(std::int32_t x, std::int32_t y, bool centred) {
    LGate::Place(x, y, centred);
    for (int i = 0; i < 5; ++i) {
        PlaceInput(i, 0, 3 + 7 * i);
    }
    for (int j = 0; j < 4; ++j) {
        PlaceOutput(j, Width, 3 + 11 * j);
    }
}

void LPROMChip::Write(CirWriter& w) const {
    LGate::Write(w);
    for (const auto& cells : Storage) {
        for (const std::int16_t cell : cells) {
            w.WriteInteger(cell);
        }
    }
}

void LPROMChip::Read(CirReader& r) {
    LGate::Read(r);
    // Filled completely before Storage is replaced, so a bad cell throws with the old contents
    // still in place.
    ww::ChipStorage read{};
    for (auto& cells : read) {
        for (std::int16_t& cell : cells) {
            // Checked before narrowing, so a large value cannot wrap into a valid one.
            const std::int32_t v = r.ReadInteger();
            if (v < -1 || v > 1) {
                throw CircuitFileError(ww::fileerr::kProperty);
            }
            cell = static_cast<std::int16_t>(v);
        }
    }
    Storage = read;
}

// Returns the first PROM in gates_ order that the point hits, skipping other elements even where
// they overlap it, or null if there is none.
LGate* LCircuit::PROMChipAt(std::int32_t x, std::int32_t y) const {
    for (LGate* g : gates_) {
        if (dynamic_cast<const LPROMChip*>(g) != nullptr && g->HitTest(x, y)) {
            return g;
        }
    }
    return nullptr;
}
