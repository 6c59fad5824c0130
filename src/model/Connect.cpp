// SPDX-License-Identifier: GPL-3.0-or-later
#include "Connect.h"

#include <algorithm>
#include <cstdlib>

#include "Wire.h"

// Draws a connection as a small dot, hit-tests it and moves it with its wires during a drag.
// Drawing and erasing share one routine and differ only in pen mode; for a ghost they are the same
// operation, because a NotXor shape drawn twice over the same pixels restores them.
LConnection::LConnection(LCircuit& circuit, std::uint8_t& value) : LElement(circuit), Value(value) {
    Width = 4;
    Height = 4;
}

void LConnection::DetachWire(LWire* wire) {
    wires_.erase_first(wire);
}

// The 64-bit subtraction cannot overflow for far-apart coordinates. With X = 100, an x from 97 to
// 103 hits.
bool LConnection::HitTest(std::int32_t x, std::int32_t y) const {
    return std::llabs(static_cast<long long>(x) - X) <= 3 &&
           std::llabs(static_cast<long long>(y) - Y) <= 3;
}

void LConnection::Dot(Canvas& canvas, int offX, int offY, bool ghost, PenMode solidMode) const {
    const int sx = X - offX;
    const int sy = Y - offY;
    canvas.SetPenStyle(PenStyle::Solid);
    if (ghost) {
        canvas.SetPenMode(PenMode::NotXor);
        canvas.Ellipse(sx - 2, sy - 2, sx + 2, sy + 2);
        return;
    }
    canvas.SetPenMode(solidMode);
    canvas.Ellipse(sx - 2, sy - 2, sx + 2, sy + 2);
    canvas.Ellipse(sx - 1, sy - 1, sx + 1, sy + 1);
}

void LConnection::DrawDot(Canvas& canvas, int offX, int offY, bool ghost) const {
    Dot(canvas, offX, offY, ghost, PenMode::Copy);
}

void LConnection::EraseDot(Canvas& canvas, int offX, int offY, bool ghost) const {
    Dot(canvas, offX, offY, ghost, PenMode::White);
}

void LConnection::DrawWires(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const {
    for (LWire* w : Wires()) {
        w->Draw(canvas, offX, offY, ghost, showValues);
    }
}

void LConnection::EraseWires(Canvas& canvas, int offX, int offY, bool ghost) const {
    for (LWire* w : Wires()) {
        w->Erase(canvas, offX, offY, ghost);
    }
}

void LConnection::MoveGhost(Canvas& canvas, int x, int y, int offX, int offY, bool showValues) {
    // The ghost must be erased while X and Y still hold the old position, since erasing redraws
    // the same shape there.
    EraseDot(canvas, offX, offY, true);
    EraseWires(canvas, offX, offY, true);
    SetPosition(x + offX, y + offY);
    DrawDot(canvas, offX, offY, true);
    DrawWires(canvas, offX, offY, true, showValues);
}
