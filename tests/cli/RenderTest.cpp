// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Support.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "export/Png.h"
#include "model/CirObj.h"
#include "model/RasterCanvas.h"

using namespace ww::test;

namespace {
// Colours are 0xRRGGBB without an alpha byte, the form in which decoded pixels are compared.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;

// The span only borrows the string's bytes. A temporary made in the call lives until the full
// expression ends, which is long enough for Crc32 to read it.
std::span<const std::uint8_t> Text(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Switch at (100, 100), its output (120, 107) wired to a lamp at (300, 200), input (300, 207).
// The route runs along y = 107 from x = 120 to 210.
void SwitchToLamp(LCircuit& c, bool on) {
    LSwitchGate* s = c.NewSwitch();
    s->Place(100, 100, false);
    if (on) {
        s->Flip();
    }
    LOutputGate* l = c.NewOutputGate();
    l->Place(300, 200, false);
    c.NewWire(s->Output(0), l->Input(0));
}

class Render : public CliTempDir {
  protected:
    template <class Build>
    DecodedPng Rendered(Build build, std::vector<std::string> options = {}) {
        // Takes the same way as a user: the circuit is saved to a file, the command line program
        // renders it and the PNG is read back. A second call in one test overwrites both files.
        LCircuit c;
        build(c);
        c.SaveToFile(Path("c.cir"));
        std::vector<std::string> args = {"render", Path("c.cir"), Path("c.png")};
        args.insert(args.end(), options.begin(), options.end());
        const CliResult r = RunCli(args);
        // An ASSERT here would not compile, since it returns without a value and this function has
        // to return a picture.
        EXPECT_EQ(r.Status, 0) << r.Err;
        return DecodePng(ReadBytes(Path("c.png")));
    }
};
}  // namespace

TEST(Png, CrcMatchesItsReferenceValues) {
    // 0xCBF43926 is the well-known check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(ww::Crc32(Text("123456789")), 0xCBF43926u);
    EXPECT_EQ(ww::Crc32(Text("")), 0u);
}

TEST(Png, PixelsSurviveTheRoundTrip) {
    // 3 x 2 inside a buffer of stride 4: the fourth column must not leak in; 300 x 100 of noise
    // does not compress.
    const struct { int width, height, stride; } cases[] = {{3, 2, 4}, {300, 100, 300}, {1, 1, 1}};
    for (const auto& c : cases) {
        // The stride counts pixels, not bytes: the 3 x 2 case has a buffer of 4 * 2 = 8 pixels, of
        // which 6 belong to the picture.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.stride * c.height));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The multiplication scatters the bits of i to give noise that is the same in every
            // run. The top byte is set to FF, and the comparison below masks it away.
            pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        }
        const DecodedPng png = DecodePng(ww::EncodePng(c.width, c.height, pixels.data(), c.stride));
        // The size has to be right before the loops below use it to index the decoded pixels.
        ASSERT_EQ(png.Width, c.width);
        ASSERT_EQ(png.Height, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(png.At(x, y),
                          pixels[static_cast<std::size_t>(y * c.stride + x)] & 0xFFFFFFu)
                    << x << ',' << y;
            }
        }
    }
}

TEST_F(Render, CropsToTheDrawingWithAMarginAndShowsTheSheetsPixels) {
    for (bool values : {false, true}) {
        SCOPED_TRACE(values);
        const DecodedPng png =
            Rendered([](LCircuit& c) { SwitchToLamp(c, true); },
                     values ? std::vector<std::string>{"--values"} : std::vector<std::string>{});
        // Box (100, 100) .. (319, 214), grown by 8.
        ASSERT_EQ(png.Width, 236);
        ASSERT_EQ(png.Height, 131);

        LCircuit c;
        SwitchToLamp(c, true);
        // The switch's value has to reach the wire before the drawing, because the wire's colour
        // depends on it when values are shown.
        c.PropagateFromSwitches();
        RasterImage sheet(2500, 2500);
        c.DrawAll(sheet.Canvas(), 0, 0, values);
        int differing = 0;
        for (int y = 0; y < png.Height; ++y) {
            for (int x = 0; x < png.Width; ++x) {
                // The crop begins at 100 - 8 = 92 in both directions, so pixel (0, 0) of the
                // picture is (92, 92) on the sheet.
                differing += png.At(x, y) != sheet.Canvas().Pixel(92 + x, 92 + y);
            }
        }
        EXPECT_EQ(differing, 0);
        // Checks the eight margin pixels along the top and bottom, and the next loop those at the
        // left and right.
        for (int i = 0; i < png.Width; ++i) {
            for (int m = 0; m < 8; ++m) {
                ASSERT_EQ(png.At(i, m), kWhite);
                ASSERT_EQ(png.At(i, png.Height - 1 - m), kWhite);
            }
        }
        for (int i = 0; i < png.Height; ++i) {
            for (int m = 0; m < 8; ++m) {
                ASSERT_EQ(png.At(m, i), kWhite);
                ASSERT_EQ(png.At(png.Width - 1 - m, i), kWhite);
            }
        }
    }
}

TEST_F(Render, WireIsRedWithValuesOnlyWhenItCarriesOne) {
    const struct {
        bool on;
        bool values;
        std::uint32_t color;
    } cases[] = {
        {true, true, kRed}, {true, false, kBlack}, {false, true, kBlack}, {false, false, kBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + " " + std::to_string(c.values));
        const DecodedPng png =
            Rendered([&](LCircuit& circuit) { SwitchToLamp(circuit, c.on); },
                     c.values ? std::vector<std::string>{"--values"} : std::vector<std::string>{});
        // The coordinates below subtract the crop's origin of 92, which holds only if the crop has
        // its expected size.
        ASSERT_EQ(png.Width, 236);
        // The sheet point (150, 107) lies on the wire's first stretch and is (58, 15) in the
        // picture. The pixel above it must be white, so the colour comes from the line and not
        // from a filled area.
        EXPECT_EQ(png.At(150 - 92, 107 - 92), c.color);
        EXPECT_EQ(png.At(150 - 92, 106 - 92), kWhite);
    }
}

TEST_F(Render, FullGivesTheWholeSheet) {
    const DecodedPng png =
        Rendered([](LCircuit& c) { SwitchToLamp(c, true); }, {"--full", "--values"});
    // The whole sheet is not shifted, so the points below are sheet coordinates and (2499, 2499)
    // is the last pixel.
    ASSERT_EQ(png.Width, 2500);
    ASSERT_EQ(png.Height, 2500);
    EXPECT_EQ(png.At(150, 107), kRed);
    EXPECT_EQ(png.At(0, 0), kWhite);
    EXPECT_EQ(png.At(2499, 2499), kWhite);
}

TEST_F(Render, PicturesAreCompressed) {
    // 18.75 MB of pixels; mostly white, they shrink to a few tens of kilobytes.
    LCircuit c;
    c.SaveToFile(Path("empty.cir"));
    // Runs the program directly because Rendered() returns only the decoded picture, and this test
    // needs the size of the file.
    ASSERT_EQ(RunCli({"render", Path("empty.cir"), Path("full.png"), "--full"}).Status, 0);
    const Bytes png = ReadBytes(Path("full.png"));
    EXPECT_LT(png.size(), 100'000u);
    const DecodedPng decoded = DecodePng(png);
    ASSERT_EQ(decoded.Width, 2500);
    // All 6,250,000 pixels must be white, so the small file is not the result of lost content.
    EXPECT_EQ(std::count(decoded.Pixels.begin(), decoded.Pixels.end(), kWhite), 2500 * 2500);
}

TEST_F(Render, CropStopsAtTheSheetsEdges) {
    const struct {
        const char* what;
        int x, y;
        int width, height;
    } cases[] = {
        {"at the origin: no margin above or left", 0, 0, 28, 23},
        {"one pixel in", 1, 2, 29, 25},
        {"past the far corner", 2490, 2488, 18, 20},
        {"off the sheet entirely", -100, -100, 16, 16},
    };
    // A switch covers 20 x 15 pixels. At (1, 2) it ends at (20, 16) and the margin at (28, 24),
    // while the other side is cut at 0, which gives 29 x 25. At (2490, 2488) the crop runs from
    // (2482, 2480) to the last pixel 2499, which gives 18 x 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPng png =
            Rendered([&](LCircuit& circuit) { circuit.NewSwitch()->Place(c.x, c.y, false); });
        EXPECT_EQ(png.Width, c.width);
        EXPECT_EQ(png.Height, c.height);
    }
    // With nothing to draw there is no box to grow, and the result is a blank 16 x 16 picture, the
    // same size as for an element off the sheet.
    const DecodedPng empty = Rendered([](LCircuit&) {});
    EXPECT_EQ(empty.Width, 16);
    EXPECT_EQ(empty.Height, 16);
    EXPECT_EQ(empty.At(8, 8), kWhite);
}

TEST_F(Render, CropTakesInAnOutputPinPastItsElementsEdge) {
    // The switch's output pin (120, 107) lies one pixel right of its picture (100 .. 119).
    const DecodedPng png = Rendered([](LCircuit& c) {
        LSwitchGate* s = c.NewSwitch();
        s->Place(100, 100, false);
        LOutputGate* l = c.NewOutputGate();
        // The lamp stands to the left of the switch, so the wire's start at the output pin is the
        // rightmost point of the drawing.
        l->Place(40, 100, false);
        c.NewWire(s->Output(0), l->Input(0));
    });
    // From 40 - 8 = 32 to 120 + 8 = 128 makes 97 pixels; a box that ended at the switch's own
    // edge, 119, would give 96.
    EXPECT_EQ(png.Width, 120 + 8 - (40 - 8) + 1);
    EXPECT_EQ(png.Height, 15 + 16);
}
