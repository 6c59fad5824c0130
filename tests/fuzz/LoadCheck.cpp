// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadCheck.h"

#include <string_view>
#include <vector>

#include "model/CirObj.h"
#include "model/CircuitFileError.h"
#include "model/RasterCanvas.h"

namespace ww::fuzz {

// Takes one LCircuit through loading, saving, propagation and drawing, and returns at the first
// check that fails. A failed load skips only the save and reload: whatever it left in the circuit
// is still propagated and drawn. Exceptions other than CircuitFileError are not caught here.
std::string CheckLoad(const std::uint8_t* data, std::size_t size) {
    LCircuit c;
    bool loaded = true;
    try {
        c.LoadFromBytes(std::vector<std::uint8_t>(data, data + size));
    } catch (const CircuitFileError& e) {
        loaded = false;
        const std::string_view m = e.what();
        // Comparing string views compares the text, not the pointers.
        if (m != fileerr::kFormat && m != fileerr::kRead && m != fileerr::kProperty) {
            return "unexpected error text: " + std::string(m);
        }
    }
    if (std::string why = c.CheckInvariants(); !why.empty()) {
        return "after " + std::string(loaded ? "a load" : "a failed load") + ": " + why;
    }
    if (loaded) {
        const std::vector<std::uint8_t> saved = c.SaveToBytes();
        LCircuit again;
        try {
            again.LoadFromBytes(saved);
        } catch (const CircuitFileError& e) {
            return std::string("a saved copy does not load: ") + e.what();
        }
        // The second save is compared with the first, not with data, so a loadable input may
        // differ from what SaveToBytes writes.
        if (again.SaveToBytes() != saved) {
            return "a saved copy does not load back to the same bytes";
        }
    }
    c.PropagateFromSwitches();
    c.PropagateFromClocks();
    c.AdvanceClocks();
    c.PropagateFromClocks();
    RasterImage img(64, 64);
    c.DrawAll(img.Canvas(), 0, 0, true);
    if (std::string why = c.CheckInvariants(); !why.empty()) {
        return "after propagation: " + why;
    }
    return {};
}

}  // namespace ww::fuzz
