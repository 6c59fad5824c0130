// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wire.h"

#include "Connect.h"

// Ties a wire to its two connections and draws it as three straight runs. The constructor
// registers the wire at both ends and Detach undoes that. Draw and Erase set the pen and share
// Route, so equal offsets retrace the same path.
LWire::LWire(LCircuit& circuit, LConnection* first, LConnection* second)
    : LElement(circuit), First(first), Second(second) {
    First->AddWire(this);
    Second->AddWire(this);
}

void LWire::Detach() {
    First->DetachWire(this);
    Second->DetachWire(this);
}

void LWire::Route(Canvas& canvas, int offX, int offY) const {
    // Midpoints on sheet coordinates, so the route does not depend on the scroll position.
    const int fx = First->X;
    const int fy = First->Y;
    const int sx = Second->X;
    const int sy = Second->Y;
    // With First at (10, 10) and Second at (30, 20), the else branch turns at x = 20; a Second
    // further left turns at the middle height instead.
    if (sx < fx) {
        const int midY = (sy + fy) / 2;
        canvas.MoveTo(sx - offX, sy - offY);
        canvas.LineTo(sx - offX, midY - offY);
        canvas.LineTo(fx - offX, midY - offY);
        canvas.LineTo(fx - offX, fy - offY);
    } else {
        const int midX = (fx + sx) / 2;
        canvas.MoveTo(fx - offX, fy - offY);
        canvas.LineTo(midX - offX, fy - offY);
        canvas.LineTo(midX - offX, sy - offY);
        canvas.LineTo(sx - offX, sy - offY);
    }
}

void LWire::Draw(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const {
    const bool high = First->Value == kHigh || Second->Value == kHigh;
    canvas.SetPenColor(showValues && !ghost && high ? rgb::Red : rgb::Black);
    canvas.SetPenStyle(ghost ? PenStyle::Dotted : PenStyle::Solid);
    canvas.SetPenMode(ghost ? PenMode::NotXor : PenMode::Copy);
    Route(canvas, offX, offY);
    canvas.SetPenColor(rgb::Black);
}

void LWire::Erase(Canvas& canvas, int offX, int offY, bool ghost) const {
    canvas.SetPenStyle(ghost ? PenStyle::Dotted : PenStyle::Solid);
    // NotXor applied twice restores the pixels, so a ghost is erased by drawing it again.
    canvas.SetPenMode(ghost ? PenMode::NotXor : PenMode::White);
    Route(canvas, offX, offY);
}
