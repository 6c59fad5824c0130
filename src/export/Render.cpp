// SPDX-License-Identifier: GPL-3.0-or-later
#include "Render.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Png.h"
#include "model/CirObj.h"
#include "model/RasterCanvas.h"

namespace ww {
namespace {
// Inclusive pixel bounds; 64-bit so far-off items cannot overflow.
struct Bounds {
    // Inverted extremes let the first Add set all four sides, and keep Empty() true until then.
    std::int64_t Left = std::numeric_limits<std::int64_t>::max();
    std::int64_t Top = std::numeric_limits<std::int64_t>::max();
    std::int64_t Right = std::numeric_limits<std::int64_t>::min();
    std::int64_t Bottom = std::numeric_limits<std::int64_t>::min();

    void Add(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        Left = std::min(Left, left);
        Top = std::min(Top, top);
        Right = std::max(Right, right);
        Bottom = std::max(Bottom, bottom);
    }
    bool Empty() const { return Left > Right || Top > Bottom; }
};
}  // namespace

SheetBox PictureBox(const LCircuit& circuit, bool full) {
    if (full) {
        return {0, 0, kSheetSize, kSheetSize};
    }
    Bounds b;
    for (const LGate* g : circuit.Gates()) {
        // The far edge is inclusive: X 5 with Width 20 covers 5 to 24. Widening X first keeps the
        // sum in 64 bits.
        b.Add(g->X, g->Y, std::int64_t{g->X} + g->Width - 1, std::int64_t{g->Y} + g->Height - 1);
    }
    for (const LConnection* c : circuit.Connections()) {
        // Other connections count only as wire ends, in the next loop.
        if (c->IsJunction) {
            b.Add(c->X, c->Y, c->X, c->Y);
        }
    }
    for (const LWire* w : circuit.Wires()) {
        for (const LConnection* end : {w->First, w->Second}) {
            b.Add(end->X, end->Y, end->X, end->Y);
        }
    }
    if (!b.Empty()) {
        b = {b.Left - kCropMargin, b.Top - kCropMargin, b.Right + kCropMargin,
             b.Bottom + kCropMargin};
        // Clamping keeps the box on the sheet. Items wholly outside make the sides cross: a Right
        // of -50 stays below the clamped Left of 0, so the box becomes empty.
        b = {std::max<std::int64_t>(b.Left, 0), std::max<std::int64_t>(b.Top, 0),
             std::min<std::int64_t>(b.Right, kSheetSize - 1),
             std::min<std::int64_t>(b.Bottom, kSheetSize - 1)};
    }
    // Reached with nothing to draw or nothing on the sheet; a small blank area still gives the
    // image a positive size.
    if (b.Empty()) {
        return {0, 0, 2 * kCropMargin, 2 * kCropMargin};
    }
    // Both ends are included, hence the + 1: 10 to 19 is 10 pixels wide.
    return {static_cast<int>(b.Left), static_cast<int>(b.Top),
            static_cast<int>(b.Right - b.Left + 1), static_cast<int>(b.Bottom - b.Top + 1)};
}

// The image has exactly the size of the box, and the caller owns it.
std::unique_ptr<RasterImage> Render(const LCircuit& circuit, const SheetBox& box, bool values) {
    auto image = std::make_unique<RasterImage>(box.Width, box.Height);
    // Drawing with the box's corner as the scroll offset gives the sheet's own pixels: every
    // route and picture is laid out in sheet coordinates before the offset is taken off.
    circuit.DrawAll(image->Canvas(), box.Left, box.Top, values);
    return image;
}

std::vector<std::uint8_t> PicturePng(const LCircuit& circuit, bool values, bool full) {
    const std::unique_ptr<RasterImage> image = Render(circuit, PictureBox(circuit, full), values);
    // The stride equals the image width, as rows follow each other without padding.
    return EncodePng(image->Width(), image->Height(), image->Pixels().data(), image->Width());
}
}  // namespace ww
