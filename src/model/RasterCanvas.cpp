// SPDX-License-Identifier: GPL-3.0-or-later
#include "RasterCanvas.h"

#include <algorithm>
#include <cstdlib>

#include "Picture.h"
#include "PixelFont.h"

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

std::uint32_t Mix(PenMode mode, std::uint32_t pen, std::uint32_t pixel) {
    switch (mode) {
        case PenMode::Copy:
            return pen;
        case PenMode::White:
            return rgb::White;
        case PenMode::NotXor:
            return ~(pen ^ pixel);
    }
    return pixel;
}
}  // namespace

RasterCanvas::RasterCanvas(std::uint32_t* pixels, int width, int height, int stride)
    : pixels_(pixels), width_(width), height_(height), stride_(stride) {}

std::uint32_t RasterCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return rgb::White;
    }
    return pixels_[static_cast<std::ptrdiff_t>(y) * stride_ + x] & kRgb;
}

void RasterCanvas::Fill(std::uint32_t color) {
    for (int y = 0; y < height_; ++y) {
        std::fill_n(At(0, y), width_, (color & kRgb) | kOpaque);
    }
}

void RasterCanvas::Plot(int x, int y, std::uint32_t color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint32_t* p = At(x, y);
    *p = (Mix(GetPenMode(), color, *p) & kRgb) | kOpaque;
}

void RasterCanvas::Line(int x0, int y0, int x1, int y1) {
    const bool dotted = GetPenStyle() == PenStyle::Dotted;
    const std::uint32_t color = PenColor();
    // Pixel k of the line (k = 0 at the start) is lit when the pen is solid or k is even.
    if (y0 == y1 || x0 == x1) {
        const bool horizontal = y0 == y1;
        const long long from = horizontal ? x0 : y0;
        const long long to = horizontal ? x1 : y1;
        const long long fixed = horizontal ? y0 : x0;
        const long long limit = horizontal ? width_ : height_;
        if (fixed < 0 || fixed >= (horizontal ? height_ : width_) || from == to) {
            return;
        }
        const long long step = to > from ? 1 : -1;
        const long long count = std::llabs(to - from);
        // Clip k to the part of the line inside the buffer.
        long long kFirst = 0;
        long long kLast = count - 1;
        if (step > 0) {
            kFirst = std::max(kFirst, -from);
            kLast = std::min(kLast, limit - 1 - from);
        } else {
            kFirst = std::max(kFirst, from - (limit - 1));
            kLast = std::min(kLast, from);
        }
        for (long long k = kFirst; k <= kLast; ++k) {
            if (dotted && (k & 1) != 0) {
                continue;
            }
            const int pos = static_cast<int>(from + step * k);
            if (horizontal) {
                Plot(pos, static_cast<int>(fixed), color);
            } else {
                Plot(static_cast<int>(fixed), pos, color);
            }
        }
        return;
    }
    // Any other slope: Bresenham, end point excluded.
    long long dx = std::llabs(static_cast<long long>(x1) - x0);
    long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    long long x = x0;
    long long y = y0;
    for (long long k = 0; x != x1 || y != y1; ++k) {
        if (!dotted || (k & 1) == 0) {
            Plot(static_cast<int>(x), static_cast<int>(y), color);
        }
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void RasterCanvas::Ellipse(int left, int top, int right, int bottom) {
    const long long w = static_cast<long long>(right) - left;
    const long long h = static_cast<long long>(bottom) - top;
    if (w <= 0 || h <= 0) {
        return;
    }
    // Pixel (i, j) of the box is inside when its centre lies in the ellipse inscribed in the box;
    // an inside pixel with a 4-neighbour outside belongs to the outline.
    auto inside = [w, h](long long i, long long j) {
        if (i < 0 || j < 0 || i >= w || j >= h) {
            return false;
        }
        const double u =
            (2.0 * static_cast<double>(i) + 1.0 - static_cast<double>(w)) / static_cast<double>(w);
        const double v =
            (2.0 * static_cast<double>(j) + 1.0 - static_cast<double>(h)) / static_cast<double>(h);
        return u * u + v * v <= 1.0;
    };
    const long long iFirst = std::max(0LL, -static_cast<long long>(left));
    const long long iLast = std::min(w - 1, static_cast<long long>(width_) - 1 - left);
    const long long jFirst = std::max(0LL, -static_cast<long long>(top));
    const long long jLast = std::min(h - 1, static_cast<long long>(height_) - 1 - top);
    for (long long j = jFirst; j <= jLast; ++j) {
        for (long long i = iFirst; i <= iLast; ++i) {
            if (!inside(i, j)) {
                continue;
            }
            const bool outline =
                !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1);
            Plot(static_cast<int>(left + i), static_cast<int>(top + j),
                 outline ? PenColor() : BrushColor());
        }
    }
}

void RasterCanvas::TextOut(int x, int y, const std::string& text) {
    if (textHook_) {
        textHook_(x, y, text, PenColor());
        return;
    }
    const PenMode saved = GetPenMode();
    SetPenMode(PenMode::Copy);
    const std::uint32_t color = PenColor();
    ww::font::DrawText(text, x, y, ww::font::Size::Label,
                       [this, color](int px, int py) { Plot(px, py, color); });
    SetPenMode(saved);
}

void RasterCanvas::DrawFocusRect(const Rect& r) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) {
        return;
    }
    // Every other pixel of the frame, by position, so the same frame always gets the same dots.
    auto flip = [this](int x, int y) {
        if (((x + y) & 1) != 0 || x < 0 || y < 0 || x >= width_ || y >= height_) {
            return;
        }
        std::uint32_t* p = At(x, y);
        *p = ((*p ^ kRgb) & kRgb) | kOpaque;
    };
    const int x0 = std::max(r.Left, -1);
    const int x1 = std::min(r.Right - 1, width_);
    const int y0 = std::max(r.Top, -1);
    const int y1 = std::min(r.Bottom - 1, height_);
    for (int x = x0; x <= x1; ++x) {
        flip(x, r.Top);
        if (r.Bottom - 1 != r.Top) {
            flip(x, r.Bottom - 1);
        }
    }
    for (int y = std::max(y0, r.Top + 1); y <= std::min(y1, r.Bottom - 2); ++y) {
        flip(r.Left, y);
        if (r.Right - 1 != r.Left) {
            flip(r.Right - 1, y);
        }
    }
}

void RasterCanvas::Draw(int x, int y, const Picture& picture) {
    const bool invert = GetCopyMode() == CopyMode::SrcInvert;
    const int i0 = std::max(0, -x);
    const int j0 = std::max(0, -y);
    const int i1 = std::min(picture.Width, width_ - x);
    const int j1 = std::min(picture.Height, height_ - y);
    for (int j = j0; j < j1; ++j) {
        std::uint32_t* row = At(x, y + j);
        for (int i = i0; i < i1; ++i) {
            const std::uint32_t src = picture.At(i, j);
            row[i] = ((invert ? (src ^ row[i]) : ~src) & kRgb) | kOpaque;
        }
    }
}

RasterImage::RasterImage(int width, int height)
    : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              rgb::White | kOpaque),
      canvas_(pixels_.data(), width, height, width) {}
