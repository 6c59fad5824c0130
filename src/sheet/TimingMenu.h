// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TCircuitWindow;

namespace ww {
// "Add to Timing Diagram" at the end of the element pop-up menu, behind a separator, for an
// element with outputs while the sheet's timing diagram is open: each output becomes a trace.
void AddTimingDiagramItem(TCircuitWindow& sheet);
}  // namespace ww
