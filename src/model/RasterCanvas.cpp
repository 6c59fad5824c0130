// SPDX-License-Identifier: GPL-3.0-or-later
#include "RasterCanvas.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "Assert.h"
#include "Picture.h"
#include "PixelFont.h"

namespace {
// Draws lines, ellipses, text, focus frames and pictures into a pixel buffer supplied by the
// caller, clipping its own drawing to the bounds and storing pixels as opaque. While batching is
// on, horizontal and vertical lines may be queued in waiting_, and FlushBands writes them later,
// band by band. Drawing that writes pixels at once calls Flush first, so that earlier lines do not
// land on top of it; Fill drops the queue instead. Drawing calls report the box they touched to
// Damage, which records it only while tracking is on. RasterImage pairs a canvas with a buffer of
// its own.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// The result is raw: NotXor also turns the high byte over, so Plot masks it and sets the opaque
// byte. NotXor undoes itself: pen 0x0000FF on 0xFFFFFF gives 0x0000FF, and the same pen again
// gives 0xFFFFFF.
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

// Keeps only the pointer, so the buffer must outlive the canvas and stay where it is. The stride
// from row to row counts pixels, not bytes.
RasterCanvas::RasterCanvas(std::uint32_t* pixels, int width, int height, int stride)
    : pixels_(pixels), width_(width), height_(height), stride_(stride) {}

// Outside the canvas reads as white. Lines still waiting are not in the buffer yet, so a read
// before they are flushed would give a stale colour; the assertion demands an empty queue.
std::uint32_t RasterCanvas::Pixel(int x, int y) const {
    WW_ASSERT(waiting_.empty());
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return rgb::White;
    }
    return pixels_[static_cast<std::ptrdiff_t>(y) * stride_ + x] & kRgb;
}

void RasterCanvas::Fill(std::uint32_t color) {
    // What waits would be covered anyway.
    waiting_.clear();
    // Goes row by row because stride_ may exceed width_; the pixels between the two are left
    // alone. The pen mode plays no part.
    for (int y = 0; y < height_; ++y) {
        std::fill_n(At(0, y), width_, (color & kRgb) | kOpaque);
    }
    Damage(0, 0, width_, height_);
}

// Right and bottom are exclusive. Callers may pass boxes that stick out: on a canvas 100 wide and
// high, (-5, 10, 3, 11) is stored as (0, 10, 3, 11), and a box wholly outside is dropped.
void RasterCanvas::Damage(int left, int top, int right, int bottom) {
    if (!tracking_) {
        return;
    }
    const Rect r{std::max(left, 0), std::max(top, 0), std::min(right, width_),
                 std::min(bottom, height_)};
    if (r.Left < r.Right && r.Top < r.Bottom) {
        damage_.push_back(r);
    }
}

// Clips and applies the pen mode, but neither flushes nor reports damage; callers do both once for
// the whole shape.
void RasterCanvas::Plot(int x, int y, std::uint32_t color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint32_t* p = At(x, y);
    *p = (Mix(GetPenMode(), color, *p) & kRgb) | kOpaque;
}

// The same as plotting each of the count pixels from p on, delta apart, but with the mix chosen
// once for the whole run.
void RasterCanvas::Run(std::uint32_t* p, std::ptrdiff_t delta, long long count,
                       std::uint32_t color) {
    // Nothing is clipped here: the caller must make sure that all count pixels lie in the buffer.
    switch (GetPenMode()) {
        case PenMode::Copy:
        case PenMode::White: {
            const std::uint32_t v =
                ((GetPenMode() == PenMode::Copy ? color : rgb::White) & kRgb) | kOpaque;
            if (delta == 1 || delta == -1) {
                // A run to the left is filled from its lowest address, count - 1 pixels before p;
                // the order is free because the pixels all get the same value.
                std::fill_n(delta == 1 ? p : p - (count - 1), count, v);
                return;
            }
            for (long long i = 0; i < count; ++i, p += delta) {
                *p = v;
            }
            return;
        }
        case PenMode::NotXor:
            for (long long i = 0; i < count; ++i, p += delta) {
                *p = (~(color ^ *p) & kRgb) | kOpaque;
            }
            return;
    }
}

void RasterCanvas::Line(int x0, int y0, int x1, int y1) {
    const bool dotted = GetPenStyle() == PenStyle::Dotted;
    const std::uint32_t color = PenColor();
    // Pixel k of the line (k = 0 at the start) is lit when the pen is solid or k is even.
    if (y0 == y1 || x0 == x1) {
        // From here on, from, to and limit run along the line and fixed is the other coordinate,
        // so one calculation serves both directions.
        const bool horizontal = y0 == y1;
        const long long from = horizontal ? x0 : y0;
        const long long to = horizontal ? x1 : y1;
        const long long fixed = horizontal ? y0 : x0;
        const long long limit = horizontal ? width_ : height_;
        // A line wholly off the canvas, or one with equal ends, draws nothing.
        if (fixed < 0 || fixed >= (horizontal ? height_ : width_) || from == to) {
            return;
        }
        const long long step = to > from ? 1 : -1;
        // The end point is not counted: from 2 to 7 gives the five pixels 2 to 6.
        const long long count = std::llabs(to - from);
        // Clip k to the part of the line inside the buffer.
        long long kFirst = 0;
        long long kLast = count - 1;
        if (step > 0) {
            kFirst = std::max(kFirst, -from);
            kLast = std::min(kLast, limit - 1 - from);
        } else {
            // Going backwards, pixel k is at from - k. From 120 to 90 with limit 100, k runs from
            // 21 to 29, which are the pixels 99 to 91.
            kFirst = std::max(kFirst, from - (limit - 1));
            kLast = std::min(kLast, from);
        }
        // Clipping must not shift the dots: a dotted line from -3 enters at k = 3, which is unlit,
        // so it starts at k = 4, pixel 1.
        if (dotted && (kFirst & 1) != 0) {
            ++kFirst;
        }
        if (kFirst > kLast) {
            return;
        }
        const long long first = from + step * kFirst;
        const int every = dotted ? 2 : 1;
        const long long pixels = (kLast - kFirst) / every + 1;
        // The last lit pixel, not the last of the line: dotted from 10 to 18 lights 10, 12, 14 and
        // 16, so high becomes 17.
        const long long last = first + step * every * (pixels - 1);
        const auto low = static_cast<int>(std::min(first, last));
        const auto high = static_cast<int>(std::max(first, last)) + 1;
        const auto at = static_cast<int>(fixed);
        // NotXor depends on the pixel underneath, so it is drawn at once, after the queue has been
        // flushed.
        if (batching_ && GetPenMode() != PenMode::NotXor) {
            // Each pixel of the line is only written, so the order within it does not matter.
            const std::uint32_t v =
                ((GetPenMode() == PenMode::Copy ? color : rgb::White) & kRgb) | kOpaque;
            // Holds the finished colour and clipped coordinates, so later pen changes do not
            // affect it and Put need not clip to the canvas.
            waiting_.push_back({at, low, static_cast<int>(pixels), every, horizontal, v});
        } else {
            Flush();
            std::uint32_t* p =
                horizontal ? At(static_cast<int>(first), at) : At(at, static_cast<int>(first));
            const std::ptrdiff_t unit = horizontal ? 1 : stride_;
            Run(p, static_cast<std::ptrdiff_t>(step) * unit * every, pixels, color);
        }
        if (horizontal) {
            Damage(low, at, high, at + 1);
        } else {
            Damage(at, low, at + 1, high);
        }
        return;
    }
    // Any other slope: Bresenham, end point excluded.
    long long dx = std::llabs(static_cast<long long>(x1) - x0);
    // dy is kept negative, so that err, the sum of both, can be compared with either one to decide
    // the next step.
    long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    long long x = x0;
    long long y = y0;
    Flush();
    Damage(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
    // Walks the whole line, even outside the canvas where Plot drops the pixels, so k and with it
    // the dots keep their phase.
    for (long long k = 0; x != x1 || y != y1; ++k) {
        if (!dotted || (k & 1) == 0) {
            Plot(static_cast<int>(x), static_cast<int>(y), color);
        }
        // Both tests use the error from before this step, so x and y can move together. From (0,
        // 0) to (4, 2) the pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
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

// Right and bottom are exclusive, and an empty or reversed box draws nothing. The pen mode applies
// to the filling as well as the outline, as both go through Plot.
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
        // Centres are scaled to -1..1. In a 4 × 4 box pixel (0, 0) has u = v = -0.75, sum 1.125,
        // and is outside; (1, 0) has 0.0625 + 0.5625 = 0.625 and is inside.
        return u * u + v * v <= 1.0;
    };
    Flush();
    Damage(left, top, right, bottom);
    // Only the visible part is visited, but inside still judges by the full box, so an ellipse cut
    // by the canvas edge gets no outline along the cut.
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
    Flush();
    if (textHook_) {
        // The hook does the drawing and returns the box to report as damaged.
        const Rect r = textHook_(x, y, text, PenColor());
        Damage(r.Left, r.Top, r.Right, r.Bottom);
        return;
    }
    const PenMode saved = GetPenMode();
    // Plot obeys the pen mode, so Copy is set for the duration to give the text the plain pen
    // colour.
    SetPenMode(PenMode::Copy);
    const std::uint32_t color = PenColor();
    // Starts empty at the anchor and grows with each lit pixel; if none is lit it stays empty and
    // Damage drops it.
    Rect r{x, y, x, y};
    ww::font::DrawText(text, x, y, ww::font::Size::Label, [this, color, &r](int px, int py) {
        Plot(px, py, color);
        r = {std::min(r.Left, px), std::min(r.Top, py), std::max(r.Right, px + 1),
             std::max(r.Bottom, py + 1)};
    });
    SetPenMode(saved);
    Damage(r.Left, r.Top, r.Right, r.Bottom);
}

// Inverts pixels, so drawing the same frame twice restores the picture.
void RasterCanvas::DrawFocusRect(const Rect& r) {
    Flush();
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
    Damage(r.Left, r.Top, r.Right, r.Bottom);
    // The ranges are cut to one pixel beyond the canvas, which keeps a huge frame from looping for
    // long; flip rejects what is still outside.
    const int x0 = std::max(r.Left, -1);
    const int x1 = std::min(r.Right - 1, width_);
    const int y0 = std::max(r.Top, -1);
    const int y1 = std::min(r.Bottom - 1, height_);
    for (int x = x0; x <= x1; ++x) {
        flip(x, r.Top);
        // In a frame one row high both edges are the same pixels, and a second flip would cancel
        // the first. The columns below have the same guard.
        if (r.Bottom - 1 != r.Top) {
            flip(x, r.Bottom - 1);
        }
    }
    // Leaves out the top and bottom rows, whose loop has already flipped the corners.
    for (int y = std::max(y0, r.Top + 1); y <= std::min(y1, r.Bottom - 2); ++y) {
        flip(r.Left, y);
        if (r.Right - 1 != r.Left) {
            flip(r.Right - 1, y);
        }
    }
}

void RasterCanvas::Draw(int x, int y, const Picture& picture) {
    Flush();
    const bool invert = GetCopyMode() == CopyMode::SrcInvert;
    // i and j count in picture pixels: a picture 10 wide drawn at x = -3 starts at i0 = 3.
    const int i0 = std::max(0, -x);
    const int j0 = std::max(0, -y);
    const int i1 = std::min(picture.Width, width_ - x);
    const int j1 = std::min(picture.Height, height_ - y);
    if (i0 >= i1 || j0 >= j1) {
        return;
    }
    if (!tracking_) {
        // Each copy mode its own loop, which the compiler can vectorise.
        for (int j = j0; j < j1; ++j) {
            std::uint32_t* row = At(x, y + j);
            const std::uint32_t* src =
                &picture
                     .Pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(picture.Width)];
            if (invert) {
                for (int i = i0; i < i1; ++i) {
                    row[i] = ((src[i] ^ row[i]) & kRgb) | kOpaque;
                }
            } else {
                for (int i = i0; i < i1; ++i) {
                    row[i] = (~src[i] & kRgb) | kOpaque;
                }
            }
        }
        return;
    }
    // The box of the pixels that changed: a picture drawn again over itself changes none.
    int left = i1;
    // The box starts inside out, left at the far end and right at the near one, so it stays empty
    // until a pixel changes.
    int right = i0;
    int top = j1;
    int bottom = j0;
    for (int j = j0; j < j1; ++j) {
        std::uint32_t* row = At(x, y + j);
        int first = i1;
        int last = i0 - 1;
        for (int i = i0; i < i1; ++i) {
            const std::uint32_t src = picture.At(i, j);
            const std::uint32_t v = ((invert ? (src ^ row[i]) : ~src) & kRgb) | kOpaque;
            if (v != row[i]) {
                first = std::min(first, i);
                last = i;
            }
            row[i] = v;
        }
        if (first <= last) {
            left = std::min(left, first);
            right = std::max(right, last + 1);
            top = std::min(top, j);
            // Rows come in rising order, so the latest changed row is the lowest.
            bottom = j + 1;
        }
    }
    if (left < right) {
        // The box was gathered in picture coordinates and is moved to canvas coordinates here.
        Damage(x + left, y + top, x + right, y + bottom);
    }
}

// The pixels of a waiting line in rows top to bottom (exclusive), keeping the line's spacing.
void RasterCanvas::Put(const Waiting& w, int top, int bottom) {
    // top and bottom are not looked at for a horizontal line; the caller must pass only lines
    // whose row lies between them.
    if (w.horizontal) {
        std::uint32_t* p = At(w.low, w.fixed);
        if (w.every == 1) {
            std::fill_n(p, w.count, w.value);
        } else {
            for (int i = 0; i < w.count; ++i, p += w.every) {
                *p = w.value;
            }
        }
        return;
    }
    int y = w.low;
    if (y < top) {
        // Rounds up to the first lit row at or below top: low 5, every 2 and top 64 give 5 + 60 =
        // 65, so the dots continue across bands.
        y += (top - y + w.every - 1) / w.every * w.every;
    }
    const int end = std::min(bottom, w.low + w.every * (w.count - 1) + 1);
    const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(w.every) * stride_;
    for (std::uint32_t* p = At(w.fixed, y); y < end; y += w.every, p += delta) {
        *p = w.value;
    }
}

// Every pixel lies in one band and, within a band, the lines are put in the order they were
// drawn, so each pixel ends as the last line over it left it, as if drawn at once.
void RasterCanvas::FlushBands() {
    constexpr int kBand = 64;  // rows of a wide surface that stay in the nearest caches
    static_assert(kBand <= 64, "a band's rows are the bits of a word");
    // A few lines, as between two pictures, gain nothing from the sorting.
    constexpr std::size_t kFew = 64;
    if (waiting_.size() <= kFew) {
        for (const Waiting& w : waiting_) {
            Put(w, 0, height_);
        }
        waiting_.clear();
        return;
    }
    const auto bands = static_cast<std::size_t>((height_ + kBand - 1) / kBand);
    auto bandsOf = [](const Waiting& w) {
        const int top = w.horizontal ? w.fixed : w.low;
        const int bottom = w.horizontal ? w.fixed : w.low + w.every * (w.count - 1);
        return std::pair{top / kBand, bottom / kBand};
    };
    // The lines of each band, in drawing order, as one array with a start per band.
    bandStarts_.assign(bands + 1, 0);
    for (const Waiting& w : waiting_) {
        const auto [top, bottom] = bandsOf(w);
        for (int b = top; b <= bottom; ++b) {
            ++bandStarts_[static_cast<std::size_t>(b) + 1];
        }
    }
    for (std::size_t b = 0; b < bands; ++b) {
        bandStarts_[b + 1] += bandStarts_[b];
    }
    bandLines_.resize(bandStarts_[bands]);
    bandNext_.assign(bandStarts_.begin(), bandStarts_.end() - 1);
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        const auto [top, bottom] = bandsOf(waiting_[i]);
        for (int b = top; b <= bottom; ++b) {
            bandLines_[bandNext_[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
        }
    }
    takenWords_ = (static_cast<std::size_t>(width_) + 63) / 64;
    rowTaken_.resize(kBand * takenWords_);
    columnTaken_.resize(static_cast<std::size_t>(width_));
    for (std::size_t b = 0; b < bands; ++b) {
        const int top = static_cast<int>(b) * kBand;
        const int bottom = std::min(top + kBand, height_);
        PutBand({bandLines_.data() + bandStarts_[b], bandStarts_[b + 1] - bandStarts_[b]}, top,
                bottom);
    }
    waiting_.clear();
}

// Many lines of a large drawing run over the same pixels (the wires of one output share their
// first run, long wires cross at the middle): each pixel ends as the last line over it left it,
// so going back from that line each pixel is written once, and a line over taken pixels only
// costs a look at the masks.
void RasterCanvas::PutBand(std::span<const std::uint32_t> lines, int top, int bottom) {
    std::fill(rowTaken_.begin(), rowTaken_.end(), 0);
    std::fill(columnTaken_.begin(), columnTaken_.end(), 0);
    for (auto k = lines.size(); k-- > 0;) {
        const Waiting& w = waiting_[lines[k]];
        if (w.horizontal) {
            const int row = w.fixed - top;
            if (w.every != 1) {
                for (int i = 0, x = w.low; i < w.count; ++i, x += w.every) {
                    if ((columnTaken_[static_cast<std::size_t>(x)] >> row & 1) == 0) {
                        Take(x, row, top, w.value);
                    }
                }
                continue;
            }
            // A word of the row's mask at a time: 64 pixels looked at by one operation.
            std::uint64_t* taken = &rowTaken_[static_cast<std::size_t>(row) * takenWords_];
            const int end = w.low + w.count;
            for (int x = w.low; x < end;) {
                const int word = x / 64;
                const int last = std::min(end, (word + 1) * 64);
                const int from = x % 64;
                const int span = last - x;
                const std::uint64_t range =
                    (span == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << span) - 1)) << from;
                std::uint64_t fresh = range & ~taken[word];
                if (fresh == range) {
                    std::fill_n(At(x, w.fixed), span, w.value);
                    taken[word] |= range;
                    for (int c = x; c < last; ++c) {
                        columnTaken_[static_cast<std::size_t>(c)] |= std::uint64_t{1} << row;
                    }
                } else {
                    for (; fresh != 0; fresh &= fresh - 1) {
                        Take(word * 64 + std::countr_zero(fresh), row, top, w.value);
                    }
                }
                x = last;
            }
            continue;
        }
        // The rows of the band it lights, as a mask of the column.
        int y = w.low;
        if (y < top) {
            y += (top - y + w.every - 1) / w.every * w.every;
        }
        const int end = std::min(bottom, w.low + w.every * (w.count - 1) + 1);
        std::uint64_t rows = 0;
        if (w.every == 1 && y < end) {
            const int n = end - y;
            rows = (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1) << (y - top);
        } else {
            for (; y < end; y += w.every) {
                rows |= std::uint64_t{1} << (y - top);
            }
        }
        for (std::uint64_t fresh = rows & ~columnTaken_[static_cast<std::size_t>(w.fixed)];
             fresh != 0; fresh &= fresh - 1) {
            Take(w.fixed, std::countr_zero(fresh), top, w.value);
        }
    }
}

// The canvas points into pixels_, which must therefore be built first and not be resized later.
// Rows are packed, so the stride equals the width.
RasterImage::RasterImage(int width, int height)
    : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              rgb::White | kOpaque),
      canvas_(pixels_.data(), width, height, width) {}
