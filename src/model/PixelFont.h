// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

// A tiny built-in bitmap font, so that the same build draws the same pixels everywhere.
// Text is UTF-8; characters without a glyph draw as an empty cell.
namespace ww::font {

enum class Size {
    Small,   // pin labels inside element pictures: 3 × 5 cells (Σ and digits included)
    Normal,  // digits inside element pictures: 5 × 7 cells
    Label,   // element labels on the sheet: Normal's glyphs in bold (6 × 7), with descenders
             // (g, j, p, q, y reach two rows below the baseline): 6 × 9 cells
};

// Width in pixels that DrawText covers, including the one-pixel gaps between characters.
int TextWidth(std::string_view text, Size size);
// Height in pixels of a line of text.
int TextHeight(Size size);
// Calls plot(x, y) for every lit pixel of the text, its top-left corner at (x, y).
void DrawText(std::string_view text, int x, int y, Size size,
              const std::function<void(int, int)>& plot);

}  // namespace ww::font
