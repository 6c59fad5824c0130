// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

struct Picture;

namespace rgb {
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Red = 0xFF0000;
}  // namespace rgb

// How the pen combines with what is already there.
enum class PenMode {
    Copy,    // pixel := pen colour
    White,   // pixel := white
    NotXor,  // pixel := NOT(pen XOR pixel); with a black pen this inverts
};

enum class PenStyle { Solid, Dotted };

// How a picture combines with what is already there.
enum class CopyMode {
    NotSrcCopy,  // pixel := NOT source
    SrcInvert,   // pixel := source XOR pixel
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The drawing surface every item draws on: the sheet, a printed page, a rendered file, a test.
// Pens are always one pixel wide. The state setters are plain; the primitives are the
// implementation's.
class Canvas {
  public:
    virtual ~Canvas() = default;

    void SetPenColor(std::uint32_t c) { penColor_ = c; }
    std::uint32_t PenColor() const { return penColor_; }
    void SetPenStyle(PenStyle s) { penStyle_ = s; }
    PenStyle GetPenStyle() const { return penStyle_; }
    void SetPenMode(PenMode m) { penMode_ = m; }
    PenMode GetPenMode() const { return penMode_; }
    void SetBrushColor(std::uint32_t c) { brushColor_ = c; }
    std::uint32_t BrushColor() const { return brushColor_; }
    void SetCopyMode(CopyMode m) { copyMode_ = m; }
    CopyMode GetCopyMode() const { return copyMode_; }

    void MoveTo(int x, int y) {
        penX_ = x;
        penY_ = y;
    }
    // Draws from the current point up to, not including, (x, y), which becomes the current point.
    void LineTo(int x, int y) {
        Line(penX_, penY_, x, y);
        penX_ = x;
        penY_ = y;
    }

    // Ellipse inside the box: left and top inclusive, right and bottom exclusive; outline with
    // the pen, inside with the brush, both under the pen mode.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Text with its top-left corner at (x, y), in the pen colour, transparent background.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // A dotted frame drawn by inversion; drawing it twice restores the surface.
    virtual void DrawFocusRect(const Rect& r) = 0;
    // A picture with its top-left corner at (x, y) under the copy mode.
    virtual void Draw(int x, int y, const Picture& picture) = 0;

    // The pixels drawing can reach (right and bottom exclusive), when the canvas has bounds:
    // what lies wholly outside may be left undrawn.
    virtual std::optional<Rect> Extent() const { return std::nullopt; }

    // Between these an implementation may put pixels in place in another order where the
    // outcome is the same; every pixel is in place at EndBatch.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

  protected:
    virtual void Line(int x0, int y0, int x1, int y1) = 0;

  private:
    std::uint32_t penColor_ = rgb::Black;
    PenStyle penStyle_ = PenStyle::Solid;
    PenMode penMode_ = PenMode::Copy;
    std::uint32_t brushColor_ = rgb::White;
    CopyMode copyMode_ = CopyMode::NotSrcCopy;
    int penX_ = 0;
    int penY_ = 0;
};

// The part of the sheet a canvas shows at a scroll offset, asked of the canvas once for the many
// items of one repaint. A canvas without bounds shows everything.
class Sight {
  public:
    Sight(const Canvas& canvas, int offX, int offY) {
        if (const std::optional<Rect> seen = canvas.Extent()) {
            left_ = static_cast<long long>(seen->Left) + offX;
            top_ = static_cast<long long>(seen->Top) + offY;
            right_ = static_cast<long long>(seen->Right) + offX;
            bottom_ = static_cast<long long>(seen->Bottom) + offY;
        }
    }
    // The box (right and bottom exclusive, sheet coordinates) lies wholly outside.
    bool Hides(long long left, long long top, long long right, long long bottom) const {
        return right <= left_ || left >= right_ || bottom <= top_ || top >= bottom_;
    }

  private:
    // Beyond any coordinate an item can have when there are no bounds.
    long long left_ = std::numeric_limits<long long>::min();
    long long top_ = std::numeric_limits<long long>::min();
    long long right_ = std::numeric_limits<long long>::max();
    long long bottom_ = std::numeric_limits<long long>::max();
};

// The box (right and bottom exclusive, canvas coordinates) lies wholly outside the canvas.
inline bool OutOfSight(const Canvas& canvas, long long left, long long top, long long right,
                       long long bottom) {
    return Sight(canvas, 0, 0).Hides(left, top, right, bottom);
}
