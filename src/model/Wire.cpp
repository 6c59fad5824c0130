// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wire.h"

#include <algorithm>

#include "Connect.h"

// Wires join two connections and draw themselves as a three-segment route. The constructor
// registers the wire with both ends and Detach undoes that. Corners works out the route afresh
// from the ends' current positions, and drawing, erasing and hit testing all use it, so they agree
// on its shape.
LWire::LWire(LCircuit& circuit, LConnection* first, LConnection* second)
    : LElement(circuit), First(first), Second(second) {
    First->AddWire(this);
    Second->AddWire(this);
}

// First and Second keep their pointers; the defaulted destructor does not call this.
void LWire::Detach() {
    First->DetachWire(this);
    Second->DetachWire(this);
}

std::array<std::pair<std::int32_t, std::int32_t>, 4> LWire::Corners() const {
    // Midpoints on sheet coordinates, so the route does not depend on the scroll position.
    const std::int32_t fx = First->X;
    const std::int32_t fy = First->Y;
    const std::int32_t sx = Second->X;
    const std::int32_t sy = Second->Y;
    // Second lies to the left, so the route starts there and runs vertically first: First (30,10)
    // and Second (10,50) give midY 30 and corners (10,50), (10,30), (30,30), (30,10).
    if (sx < fx) {
        const std::int32_t midY = (sy + fy) / 2;
        return {{{sx, sy}, {sx, midY}, {fx, midY}, {fx, fy}}};
    }
    const std::int32_t midX = (fx + sx) / 2;
    return {{{fx, fy}, {midX, fy}, {midX, sy}, {sx, sy}}};
}

void LWire::Route(Canvas& canvas, int offX, int offY) const {
    const auto corners = Corners();
    canvas.MoveTo(corners[0].first - offX, corners[0].second - offY);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        canvas.LineTo(corners[i].first - offX, corners[i].second - offY);
    }
}

bool LWire::HitTest(std::int32_t x, std::int32_t y) const {
    // The segments are axis-aligned, so a box widened by the reach is enough; long long keeps the
    // widening from overflowing near the 32-bit limits.
    constexpr long long kReach = 2;
    const auto corners = Corners();
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i - 1];
        const auto [bx, by] = corners[i];
        if (std::min<long long>(ax, bx) - kReach <= x &&
            x <= std::max<long long>(ax, bx) + kReach &&
            std::min<long long>(ay, by) - kReach <= y &&
            y <= std::max<long long>(ay, by) + kReach) {
            return true;
        }
    }
    return false;
}

void LWire::Draw(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const {
    // One high end is enough, as the two values can differ until Transfer copies one across.
    const bool high = First->Value == kHigh || Second->Value == kHigh;
    canvas.SetPenColor(showValues && !ghost && high ? rgb::Red : rgb::Black);
    canvas.SetPenStyle(ghost ? PenStyle::Dotted : PenStyle::Solid);
    canvas.SetPenMode(ghost ? PenMode::NotXor : PenMode::Copy);
    // On a large sheet most wires lie outside the window; the pen is left where the route would
    // have left it.
    if (Unseen(Sight(canvas, offX, offY))) {
        const auto end = Corners().back();
        canvas.MoveTo(end.first - offX, end.second - offY);
    } else {
        Route(canvas, offX, offY);
    }
    canvas.SetPenColor(rgb::Black);
}

void LWire::Erase(Canvas& canvas, int offX, int offY, bool ghost) const {
    canvas.SetPenStyle(ghost ? PenStyle::Dotted : PenStyle::Solid);
    // A ghost is drawn again in the same inverting mode, which undoes the first pass.
    canvas.SetPenMode(ghost ? PenMode::NotXor : PenMode::White);
    Route(canvas, offX, offY);
}
