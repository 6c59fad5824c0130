// SPDX-License-Identifier: GPL-3.0-or-later
#include "SourceState.h"

#include "model/CirStream.h"
#include "model/CircuitFileError.h"

namespace ww {
// Saves and loads a source's state as one integer, rejecting bad values on load.
void WriteSourceState(CirWriter& w, std::uint8_t state) {
    w.WriteInteger(state);
}

std::uint8_t ReadSourceState(CirReader& r) {
    const std::int32_t v = r.ReadInteger();
    // Checked before narrowing, since 256 would otherwise become 0.
    if (v != 0 && v != 1) {
        throw CircuitFileError(fileerr::kProperty);
    }
    return static_cast<std::uint8_t>(v);
}
}  // namespace ww
