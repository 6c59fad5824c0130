// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class LCircuit;
class RasterImage;

namespace ww {
inline constexpr int kSheetSize = 2500;
// White space left around the drawing when the picture is cropped.
inline constexpr int kCropMargin = 8;

// The part of the sheet a picture shows, in sheet pixels.
struct SheetBox {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The whole sheet, or the box around every element, junction and wire end grown by the margin
// and cut to the sheet. With nothing on the sheet it is the margin alone, at the origin.
SheetBox PictureBox(const LCircuit& circuit, bool full);

// The box as the sheet shows it at scroll position (0, 0): white, then everything drawn.
std::unique_ptr<RasterImage> Render(const LCircuit& circuit, const SheetBox& box, bool values);

// The picture of the circuit as a PNG file's bytes: the drawing's box, or the whole sheet.
std::vector<std::uint8_t> PicturePng(const LCircuit& circuit, bool values, bool full);
}  // namespace ww
