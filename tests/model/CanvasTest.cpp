// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Picture.h"
#include "model/RasterCanvas.h"

namespace {

// Lit (non-white) pixels of a row, as a string of '#' and '.'.
std::string Row(const RasterCanvas& c, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) {
        s += c.Pixel(x, y) == rgb::White ? '.' : '#';
    }
    return s;
}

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
    EXPECT_EQ(Row(c, 1, 0, 10), "..####....");
    c.LineTo(6, 0);  // one pixel up: lights (6, 1) only
    EXPECT_EQ(Row(c, 0, 0, 10), "..........");
}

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
            EXPECT_EQ(Row(c, 1, 0, 12), ".#####......");
            EXPECT_EQ(Row(c, 8, 0, 12), ".....#####..");
        }
    }
    EXPECT_TRUE(AllWhite(img));
}

TEST(RasterCanvas, DottedPenCountsFromTheLineStart) {
    RasterImage img(10, 2);
    RasterCanvas& c = img.Canvas();
    c.SetPenStyle(PenStyle::Dotted);
    c.MoveTo(1, 0);
    c.LineTo(8, 0);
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
    EXPECT_EQ(c.Pixel(0, 0), 0x00FFFFu);  // NOT(black XOR red) = cyan
    c.SetPenMode(PenMode::White);
    c.MoveTo(0, 0);
    c.LineTo(1, 0);
    EXPECT_EQ(c.Pixel(0, 0), rgb::White);
    EXPECT_EQ(c.Pixel(2, 0), rgb::Red);
}

TEST(RasterCanvas, LinesFarOutsideAreClippedCheaply) {
    RasterImage img(4, 4);
    RasterCanvas& c = img.Canvas();
    c.MoveTo(-1000000000, 2);
    c.LineTo(1000000000, 2);
    EXPECT_EQ(Row(c, 2, 0, 4), "####");
    c.SetPenStyle(PenStyle::Dotted);
    c.MoveTo(-1000000001, 1);
    c.LineTo(1000000000, 1);  // pixel k = 1000000001 lands on x = 0: odd, dark
    EXPECT_EQ(Row(c, 1, 0, 4), ".#.#");
}

TEST(RasterCanvas, EllipseBoxExcludesRightAndBottom) {
    RasterImage img(8, 8);
    RasterCanvas& c = img.Canvas();
    c.Ellipse(2, 2, 6, 6);
    EXPECT_EQ(Row(c, 1, 0, 8), "........");
    EXPECT_EQ(Row(c, 2, 0, 8), "...##...");
    EXPECT_EQ(Row(c, 3, 0, 8), "..#..#..");  // white brush inside
    EXPECT_EQ(Row(c, 5, 0, 8), "...##...");
    EXPECT_EQ(Row(c, 6, 0, 8), "........");
}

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
    EXPECT_EQ(Row(c, 1, 0, 10), ".#.#.#.#..");
    c.DrawFocusRect({1, 1, 9, 7});
    EXPECT_TRUE(AllWhite(img));
}

TEST(RasterCanvas, PictureCopyModes) {
    Picture p("p", 2, 1);
    p.Set(0, 0, rgb::White);  // figure pixel; (1, 0) is black ground
    RasterImage img(4, 1);
    RasterCanvas& c = img.Canvas();
    c.SetCopyMode(CopyMode::NotSrcCopy);
    c.Draw(1, 0, p);
    EXPECT_EQ(c.Pixel(1, 0), rgb::Black);
    EXPECT_EQ(c.Pixel(2, 0), rgb::White);
    c.SetCopyMode(CopyMode::SrcInvert);
    c.Draw(1, 0, p);  // picture over its own negative: white
    EXPECT_TRUE(AllWhite(img));
    c.Draw(-1, 0, p);  // clipped at the left edge
    EXPECT_TRUE(AllWhite(img));
    c.Draw(2, 0, p);
    EXPECT_EQ(c.Pixel(2, 0), rgb::Black);
}

TEST(RasterCanvas, TextUsesThePenColourAndTheHook) {
    RasterImage img(40, 10);
    RasterCanvas& c = img.Canvas();
    std::vector<std::string> seen;
    c.SetTextHook([&seen](int x, int y, const std::string& t, std::uint32_t color) {
        seen.push_back(std::to_string(x) + "," + std::to_string(y) + " " + t + " " +
                       std::to_string(color));
    });
    c.TextOut(3, 4, "AB");
    EXPECT_EQ(seen, std::vector<std::string>{"3,4 AB 0"});
}
