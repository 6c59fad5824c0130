// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/Picture.h"
#include "model/RasterCanvas.h"

namespace {

// Lit (non-white) pixels of a row, as a string of '#' and '.'.
std::string Row(const RasterCanvas& c, int y, int x0, int x1) {
    // The range is half-open, so Row(c, 1, 0, 10) gives ten characters, and with x0 = 0 the index
    // of a character is its x. Red and black pixels both read as '#', so colours need a check of
    // their own.
    std::string s;
    for (int x = x0; x < x1; ++x) {
        s += c.Pixel(x, y) == rgb::White ? '.' : '#';
    }
    return s;
}

// Tells whether a second inverting pass has undone the first. Using it this way relies on a new
// RasterImage starting out white.
bool AllWhite(const RasterImage& img) {
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            if (img.Canvas().Pixel(x, y) != rgb::White) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

TEST(RasterCanvas, LineExcludesItsEndPoint) {
    RasterImage img(10, 3);
    RasterCanvas& c = img.Canvas();
    c.MoveTo(2, 1);
    c.LineTo(6, 1);
    // The line from x = 2 to x = 6 lights 2, 3, 4 and 5. The pen still moves on to (6, 1), which
    // stays dark until the next LineTo starts there.
    EXPECT_EQ(Row(c, 1, 0, 10), "..####....");
    c.LineTo(6, 0);  // one pixel up: lights (6, 1) only
    EXPECT_EQ(Row(c, 0, 0, 10), "..........");
}

// Under an inverting pen a pixel touched twice goes back to its old colour, so a corner drawn by
// both of its segments would show as a gap. Leaving out each end point gives every corner to the
// segment that starts there.
TEST(RasterCanvas, RouteOfThreeSegmentsTouchesNoPixelTwice) {
    RasterImage img(12, 12);
    RasterCanvas& c = img.Canvas();
    c.SetPenMode(PenMode::NotXor);
    for (int pass = 0; pass < 2; ++pass) {
        c.MoveTo(1, 1);
        c.LineTo(5, 1);
        c.LineTo(5, 8);
        c.LineTo(10, 8);
        if (pass == 0) {
            // Pixels 1 to 4 come from the first segment and pixel 5 is the first one of the
            // vertical segment. In row 8 the corner at x = 5 belongs to the last segment in the
            // same way.
            EXPECT_EQ(Row(c, 1, 0, 12), ".#####......");
            EXPECT_EQ(Row(c, 8, 0, 12), ".....#####..");
        }
    }
    // NOT(black XOR white) is black and NOT(black XOR black) is white, so the second pass takes
    // back exactly the pixels the first one lit.
    EXPECT_TRUE(AllWhite(img));
}

TEST(RasterCanvas, DottedPenCountsFromTheLineStart) {
    RasterImage img(10, 2);
    RasterCanvas& c = img.Canvas();
    c.SetPenStyle(PenStyle::Dotted);
    c.MoveTo(1, 0);
    c.LineTo(8, 0);
    // Counted from x = 1, the even steps fall on 1, 3, 5 and 7. If the dots followed the parity of
    // x instead, this line and the backward one below could not both match.
    EXPECT_EQ(Row(c, 0, 0, 10), ".#.#.#.#..");
    c.MoveTo(8, 1);
    c.LineTo(1, 1);  // backwards: the dots start at x = 8
    EXPECT_EQ(Row(c, 1, 0, 10), "..#.#.#.#.");
}

TEST(RasterCanvas, PenMixes) {
    RasterImage img(3, 1);
    RasterCanvas& c = img.Canvas();
    c.SetPenColor(rgb::Red);
    c.MoveTo(0, 0);
    c.LineTo(3, 0);
    EXPECT_EQ(c.Pixel(1, 0), rgb::Red);
    c.SetPenMode(PenMode::NotXor);
    c.SetPenColor(rgb::Black);
    c.MoveTo(0, 0);
    c.LineTo(2, 0);
    // With a black pen the mix is the plain complement of what is there: 0xFF0000 turns into
    // 0x00FFFF.
    EXPECT_EQ(c.Pixel(0, 0), 0x00FFFFu);  // NOT(black XOR red) = cyan
    c.SetPenMode(PenMode::White);
    c.MoveTo(0, 0);
    c.LineTo(1, 0);
    EXPECT_EQ(c.Pixel(0, 0), rgb::White);
    // Pixel 2 is still red because the inverting line ended at x = 2, which it leaves out, and the
    // white line covered x = 0 alone.
    EXPECT_EQ(c.Pixel(2, 0), rgb::Red);
}

// Each line is about two thousand million pixels long with four of them on the canvas, so a loop
// that stepped through the hidden part would make this test crawl. The lengths, at most
// 2000000001, still fit a 32-bit int.
TEST(RasterCanvas, LinesFarOutsideAreClippedCheaply) {
    RasterImage img(4, 4);
    RasterCanvas& c = img.Canvas();
    c.MoveTo(-1000000000, 2);
    c.LineTo(1000000000, 2);
    EXPECT_EQ(Row(c, 2, 0, 4), "####");
    c.SetPenStyle(PenStyle::Dotted);
    // Starting one pixel further left than the solid line makes the count at x = 0 odd. Clipping
    // therefore has to carry the phase of the dots along; restarting the count at the edge would
    // light x = 0 instead of x = 1.
    c.MoveTo(-1000000001, 1);
    c.LineTo(1000000000, 1);  // pixel k = 1000000001 lands on x = 0: odd, dark
    EXPECT_EQ(Row(c, 1, 0, 4), ".#.#");
}

// Horizontal and vertical lines against the rule pixel by pixel: pixel k of the line (k = 0 at
// its start, the end excluded) is lit when the pen is solid or k is even, and lit means
// pixel := mix(pen, pixel); nothing outside the canvas changes, not even in the buffer's
// padding beyond its width.
TEST(RasterCanvas, StraightLinesFollowTheRulePixelByPixel) {
    constexpr int kWidth = 9;
    constexpr int kHeight = 7;
    // Four more than the width, so each row ends in four padding pixels that a line running past
    // the right edge would overwrite if it were not clipped.
    constexpr int kStride = 13;
    struct Segment {
        const char* name;
        int x0, y0, x1, y1;
    };
    // Each segment is horizontal or vertical, since the expected picture below is worked out along
    // one axis only. Starts outside the canvas test the dot phase: from x = -3 the edge pixel x =
    // 0 is step 3 and dark, from x = -4 it is step 4 and lit.
    const Segment segments[] = {
        {"rightwards inside", 1, 3, 7, 3},
        {"leftwards inside", 7, 2, 1, 2},
        {"downwards inside", 4, 1, 4, 6},
        {"upwards inside", 5, 6, 5, 0},
        {"rightwards from outside, odd clip", -3, 4, 6, 4},
        {"rightwards from outside, even clip", -4, 5, 6, 5},
        {"leftwards past the left edge", 5, 1, -6, 1},
        {"leftwards from beyond the right edge", 14, 0, 2, 0},
        {"rightwards past the right edge", 3, 6, 20, 6},
        {"downwards from above, odd clip", 2, -5, 2, 5},
        {"upwards from below, odd clip", 6, 12, 6, 2},
        {"upwards past the top", 8, 3, 8, -9},
        {"across the whole canvas both ways", -10, 3, 30, 3},
        {"one pixel", 0, 0, 1, 0},
        {"left of the canvas", -8, 2, -1, 2},
        {"below the canvas", 3, 7, 3, 12},
        {"on the row past the bottom", 0, 7, 9, 7},
    };
    const std::uint32_t pens[] = {rgb::Black, rgb::Red};
    for (const Segment& seg : segments) {
        for (PenMode mode : {PenMode::Copy, PenMode::White, PenMode::NotXor}) {
            for (PenStyle style : {PenStyle::Solid, PenStyle::Dotted}) {
                for (std::uint32_t pen : pens) {
                    SCOPED_TRACE(std::string(seg.name) + " mode " +
                                 std::to_string(static_cast<int>(mode)) + " style " +
                                 std::to_string(static_cast<int>(style)) + " pen " +
                                 std::to_string(pen));
                    // A background of different colours, so that every mix shows.
                    std::vector<std::uint32_t> buffer(kStride * kHeight);
                    for (std::size_t i = 0; i < buffer.size(); ++i) {
                        // The factor is odd, so all 91 pixels differ in their low 24 bits. The
                        // products outgrow 24 bits, and the OR sets the top byte to 0xFF whatever
                        // spills into it.
                        buffer[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x1F3D5Bu);
                    }
                    std::vector<std::uint32_t> expected = buffer;
                    const bool horizontal = seg.y0 == seg.y1;
                    const int from = horizontal ? seg.x0 : seg.y0;
                    const int to = horizontal ? seg.x1 : seg.y1;
                    const int step = to > from ? 1 : -1;
                    // The count runs over hidden pixels too, which keeps the phase of the dots
                    // tied to the start of the line. The loop stops before reaching the end, so
                    // the end point is never mixed.
                    for (int k = 0; from + step * k != to; ++k) {
                        const int x = horizontal ? from + step * k : seg.x0;
                        const int y = horizontal ? seg.y0 : from + step * k;
                        if ((style == PenStyle::Dotted && k % 2 != 0) || x < 0 || y < 0 ||
                            x >= kWidth || y >= kHeight) {
                            continue;
                        }
                        // Rows are kStride apart, not kWidth: pixel (2, 1) is at index 15.
                        std::uint32_t& px = expected[static_cast<std::size_t>(y * kStride + x)];
                        const std::uint32_t mixed = mode == PenMode::Copy    ? pen
                                                    : mode == PenMode::White ? rgb::White
                                                                             : ~(pen ^ px);
                        // The inversion also flips the top byte, so only the low 24 bits of the
                        // mix are kept and the top byte is set to 0xFF again.
                        px = 0xFF000000u | (mixed & 0xFFFFFFu);
                    }
                    RasterCanvas c(buffer.data(), kWidth, kHeight, kStride);
                    c.SetPenMode(mode);
                    c.SetPenStyle(style);
                    c.SetPenColor(pen);
                    c.MoveTo(seg.x0, seg.y0);
                    c.LineTo(seg.x1, seg.y1);
                    // Comparing whole buffers covers the padding columns 9 to 12 as well as the
                    // visible pixels.
                    EXPECT_EQ(buffer, expected);
                }
            }
        }
    }
}

TEST(RasterCanvas, EllipseBoxExcludesRightAndBottom) {
    RasterImage img(8, 8);
    RasterCanvas& c = img.Canvas();
    c.Ellipse(2, 2, 6, 6);
    EXPECT_EQ(Row(c, 1, 0, 8), "........");
    // The box 2 to 6 holds the pixels 2 to 5. The top row of this small circle is the pair 3 and
    // 4, and the next row has its outline at 2 and 5.
    EXPECT_EQ(Row(c, 2, 0, 8), "...##...");
    EXPECT_EQ(Row(c, 3, 0, 8), "..#..#..");  // white brush inside
    EXPECT_EQ(Row(c, 5, 0, 8), "...##...");
    EXPECT_EQ(Row(c, 6, 0, 8), "........");
}

// The brush goes through the pen's mix as well: NOT(white XOR p) is p, so a white brush leaves the
// inside as it was and only the black outline inverts.
TEST(RasterCanvas, NotXorEllipseWithWhiteBrushInvertsOnlyTheOutline) {
    RasterImage img(8, 8);
    RasterCanvas& c = img.Canvas();
    c.SetPenMode(PenMode::NotXor);
    c.Ellipse(2, 2, 6, 6);
    EXPECT_EQ(Row(c, 3, 0, 8), "..#..#..");
    c.Ellipse(2, 2, 6, 6);
    EXPECT_TRUE(AllWhite(img));
}

TEST(RasterCanvas, FocusRectTwiceRestores) {
    RasterImage img(10, 10);
    RasterCanvas& c = img.Canvas();
    c.DrawFocusRect({1, 1, 9, 7});
    // The right edge of the rectangle is exclusive, so the dots on its top row stop at x = 7.
    EXPECT_EQ(Row(c, 1, 0, 10), ".#.#.#.#..");
    c.DrawFocusRect({1, 1, 9, 7});
    EXPECT_TRUE(AllWhite(img));
}

TEST(RasterCanvas, PictureCopyModes) {
    Picture p("p", 2, 1);
    p.Set(0, 0, rgb::White);  // figure pixel; (1, 0) is black ground
    RasterImage img(4, 1);
    RasterCanvas& c = img.Canvas();
    // This mode writes the complement of the picture, so the white figure pixel becomes black and
    // the black ground becomes white.
    c.SetCopyMode(CopyMode::NotSrcCopy);
    c.Draw(1, 0, p);
    EXPECT_EQ(c.Pixel(1, 0), rgb::Black);
    EXPECT_EQ(c.Pixel(2, 0), rgb::White);
    c.SetCopyMode(CopyMode::SrcInvert);
    c.Draw(1, 0, p);  // picture over its own negative: white
    EXPECT_TRUE(AllWhite(img));
    // Only the picture's column 1 falls on the canvas, at x = 0. It is black ground, and XOR with
    // black changes nothing.
    c.Draw(-1, 0, p);  // clipped at the left edge
    EXPECT_TRUE(AllWhite(img));
    c.Draw(2, 0, p);
    // The figure pixel is white, and white XOR white is black: over an empty sheet this mode shows
    // the figure alone.
    EXPECT_EQ(c.Pixel(2, 0), rgb::Black);
}

TEST(RasterCanvas, TextUsesThePenColourAndTheHook) {
    RasterImage img(40, 10);
    RasterCanvas& c = img.Canvas();
    std::vector<std::string> seen;
    c.SetTextHook([&seen](int x, int y, const std::string& t, std::uint32_t color) {
        seen.push_back(std::to_string(x) + "," + std::to_string(y) + " " + t + " " +
                       std::to_string(color));
        return Rect{x, y, x + 10, y + 8};
    });
    c.TextOut(3, 4, "AB");
    // The hook gets the position and text unchanged, and the trailing 0 is the colour of a pen
    // that nobody has set, which is black.
    EXPECT_EQ(seen, std::vector<std::string>{"3,4 AB 0"});
}

// With tracking on, every pixel a drawing call changes lies in a box it notes; a picture notes
// only the pixels it changed, so a lamp drawn again as it was notes nothing.
TEST(RasterCanvas, DamageCoversEveryChangedPixel) {
    Picture picture("p", 5, 4);
    picture.Set(1, 1, rgb::White);
    picture.Set(3, 2, rgb::White);
    struct Case {
        const char* name;
        std::function<void(RasterCanvas&)> draw;
    };
    const Case cases[] = {
        {"horizontal line, clipped",
         [](RasterCanvas& c) {
             c.MoveTo(-4, 3);
             c.LineTo(9, 3);
         }},
        {"vertical line upwards",
         [](RasterCanvas& c) {
             c.MoveTo(6, 9);
             c.LineTo(6, 1);
         }},
        {"dotted under inversion",
         [](RasterCanvas& c) {
             c.SetPenStyle(PenStyle::Dotted);
             c.SetPenMode(PenMode::NotXor);
             c.MoveTo(11, 2);
             c.LineTo(2, 2);
         }},
        {"slanted line",
         [](RasterCanvas& c) {
             c.MoveTo(1, 1);
             c.LineTo(9, 7);
         }},
        {"ellipse", [](RasterCanvas& c) { c.Ellipse(2, 2, 9, 8); }},
        {"focus rectangle",
         [](RasterCanvas& c) {
             c.DrawFocusRect({1, 1, 8, 6});
         }},
        {"text", [](RasterCanvas& c) { c.TextOut(1, 0, "Q"); }},
        {"picture, clipped",
         [&picture](RasterCanvas& c) {
             c.SetCopyMode(CopyMode::NotSrcCopy);
             // The picture covers x = 9 to 13 and y = -1 to 2. Of its two figure pixels only (1,
             // 1) is visible, at (10, 0), because (3, 2) falls on x = 12, just past the edge.
             c.Draw(9, -1, picture);
         }},
        {"ghost picture",
         [&picture](RasterCanvas& c) {
             c.SetCopyMode(CopyMode::SrcInvert);
             c.Draw(2, 3, picture);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RasterImage img(12, 10);
        RasterCanvas& c = img.Canvas();
        c.SetPenColor(rgb::Red);
        c.SetDamageTracking(true);
        // Taken after the pen is set up but before the drawing, so each difference found below was
        // made by the case itself.
        const std::vector<std::uint32_t> before = img.Pixels();
        k.draw(c);
        const std::vector<Rect> damage = c.TakeDamage();
        bool changed = false;
        for (int y = 0; y < img.Height(); ++y) {
            for (int x = 0; x < img.Width(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y * img.Width() + x);
                if (img.Pixels()[i] == before[i]) {
                    continue;
                }
                changed = true;
                const bool covered = std::any_of(damage.begin(), damage.end(), [&](const Rect& r) {
                    // Boxes are half-open like the drawing rectangles, so a box ending at Right =
                    // 9 does not cover x = 9.
                    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                });
                EXPECT_TRUE(covered) << "(" << x << ", " << y << ")";
            }
        }
        // Without this a case that drew nothing would pass, as it has no changed pixel that needs
        // covering.
        EXPECT_TRUE(changed);
        for (const Rect& r : damage) {
            EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 12 && r.Bottom <= 10);
        }
    }

    RasterImage img(12, 10);
    RasterCanvas& c = img.Canvas();
    c.SetCopyMode(CopyMode::NotSrcCopy);
    c.Draw(3, 3, picture);
    // Tracking starts only after the first drawing. The second one writes the same values over
    // them and so has nothing to note.
    c.SetDamageTracking(true);
    c.Draw(3, 3, picture);
    EXPECT_TRUE(c.TakeDamage().empty());
    c.SetDamageTracking(false);
    c.MoveTo(0, 0);
    c.LineTo(5, 0);
    // This line does change pixels, but with tracking off none of them is noted.
    EXPECT_TRUE(c.TakeDamage().empty());
}

// Lines drawn in a batch end as the same pixels as drawn one by one, whatever the pens, the
// overlaps, the clipping and the other drawing between them: short batches between pictures and
// long ones that cross many bands of rows.
TEST(RasterCanvas, BatchLeavesThePixelsOfDrawingOneByOne) {
    constexpr int kHeight = 300;
    Picture picture("p", 6, 5);
    picture.Set(2, 1, rgb::White);
    picture.Set(4, 3, rgb::White);
    // Narrower than a word of the masks of pixels taken, and across several words.
    for (const int width : {37, 203}) {
        // How rarely something other than a copy or white line comes between the lines.
        for (const int otherOneIn : {6, 1000}) {
            for (std::uint32_t seed = 1; seed <= 20; ++seed) {
                SCOPED_TRACE("width " + std::to_string(width) + ", other drawing one in " +
                             std::to_string(otherOneIn) + ", seed " + std::to_string(seed));
                RasterImage oneByOne(width, kHeight);
                RasterImage batched(width, kHeight);
                for (RasterImage* img : {&oneByOne, &batched}) {
                    // Both images get a generator with the same seed and run the same code, so
                    // they receive the same 400 steps. Some draws are made only under a condition,
                    // but that condition depends on earlier draws and so agrees in both runs.
                    std::mt19937 rng(seed);
                    auto below = [&rng](int n) {
                        return static_cast<int>(rng() % static_cast<unsigned>(n));
                    };
                    RasterCanvas& c = img->Canvas();
                    if (img == &batched) {
                        c.BeginBatch();
                    }
                    for (int i = 0; i < 400; ++i) {
                        // One step in otherOneIn is special: 0 is an inverting line, 1 a picture,
                        // 2 an ellipse and 3 a slanted line. The rest, marked -1, are horizontal
                        // or vertical lines in copy or white mode.
                        const int other = below(otherOneIn) == 0 ? below(4) : -1;
                        c.SetPenColor(below(2) == 0 ? rgb::Black : rgb::Red);
                        c.SetPenStyle(below(2) == 0 ? PenStyle::Solid : PenStyle::Dotted);
                        c.SetPenMode(other == 0      ? PenMode::NotXor
                                     : below(3) == 0 ? PenMode::White
                                                     : PenMode::Copy);
                        if (other == 1) {
                            c.SetCopyMode(below(2) == 0 ? CopyMode::NotSrcCopy
                                                        : CopyMode::SrcInvert);
                            c.Draw(below(width) - 3, below(kHeight) - 3, picture);
                            continue;
                        }
                        if (other == 2) {
                            const int x = below(width) - 4;
                            const int y = below(kHeight) - 4;
                            c.Ellipse(x, y, x + 2 + below(9), y + 2 + below(9));
                            continue;
                        }
                        // Ends lie up to ten pixels outside on every side, so many lines are
                        // clipped and some miss the canvas altogether.
                        const int x = below(width + 20) - 10;
                        const int y = below(kHeight + 20) - 10;
                        c.MoveTo(x, y);
                        if (other == 3) {
                            c.LineTo(x + 1 + below(9), y + 1 + below(30));
                        } else if (below(2) == 0) {
                            c.LineTo(below(width + 20) - 10, y);
                        } else {
                            c.LineTo(x, below(kHeight + 20) - 10);
                        }
                    }
                    if (img == &batched) {
                        // The batch has to be closed before the images are compared, as its lines
                        // are only promised to be in the pixels once it ends.
                        c.EndBatch();
                    }
                }
                ASSERT_EQ(batched.Pixels(), oneByOne.Pixels());
            }
        }
    }
}
