// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

#include "SheetEditor.h"

namespace ww {

// A dropped item stays on the sheet: past its edge no scrolling would reach it again.
inline int OnSheet(int at, int size) {
    return std::clamp(at, 0, std::max(0, SheetEditor::kSheetSize - size));
}

inline void KeepOnSheet(LGate& gate) {
    const int x = OnSheet(gate.X, gate.Width);
    const int y = OnSheet(gate.Y, gate.Height);
    if (x != gate.X || y != gate.Y) {
        gate.Place(x, y, false);
    }
}

// A junction's dot reaches two pixels around its point.
inline constexpr int kDotRadius = 2;

inline void KeepOnSheet(LConnection& junction) {
    const int x = OnSheet(junction.X - kDotRadius, 2 * kDotRadius + 1) + kDotRadius;
    const int y = OnSheet(junction.Y - kDotRadius, 2 * kDotRadius + 1) + kDotRadius;
    if (x != junction.X || y != junction.Y) {
        junction.SetPosition(x, y);
    }
}

}  // namespace ww
