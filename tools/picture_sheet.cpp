// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the element picture set as one binary PPM image so a person can check the pixels:
// each picture as the sheet shows it (black on white) with its ghost beside it, followed by
// both pixel fonts, every pixel enlarged to a square.
//
//   picture_sheet OUT.ppm [SCALE]

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "elements/Pictures.h"
#include "model/Picture.h"
#include "model/PixelFont.h"
#include "model/RasterCanvas.h"

namespace {

// Lays out the pictures first and draws them afterwards, because the image height must be known
// before the RasterImage is made. The list is read in pairs, normal then ghost, and each pair
// becomes a Cell on a shelf. The font lines go below the last shelf, and WritePpm enlarges the
// finished image while writing it. The exit status is 2 for bad arguments and 1 for a failed
// write.
constexpr int kMargin = 6;
constexpr int kGap = 6;
constexpr int kRowWidth = 420;
constexpr int kNameHeight = 10;
constexpr std::uint32_t kFrame = 0xB0B0B0;

// Points into the list from All(), which must outlive the cells. The position is that of the name;
// the pictures start kNameHeight below it.
struct Cell {
    const Picture* normal;
    const Picture* ghost;
    int x;
    int y;
};

// Both ends are included. The last character must be below the largest char value, or the loop
// condition would stay true.
std::string PrintableAscii(char first, char last) {
    std::string s;
    for (char c = first; c <= last; ++c) {
        s += c;
    }
    return s;
}

const std::vector<std::string> kFontLines = {
    PrintableAscii(' ', '?'),
    PrintableAscii('@', '_'),
    PrintableAscii('`', '~'),
    "\u03A3",
};

// A grey frame just outside the picture, so its edges show.
void Frame(RasterCanvas& c, int x, int y, const Picture& p) {
    c.SetPenMode(PenMode::Copy);
    c.SetPenColor(kFrame);
    c.MoveTo(x - 1, y - 1);
    // The frame runs one pixel outside: a picture 32 wide at x = 6 covers columns 6 to 37, and its
    // frame stands in columns 5 and 38.
    c.LineTo(x + p.Width, y - 1);
    c.LineTo(x + p.Width, y + p.Height);
    c.LineTo(x - 1, y + p.Height);
    c.LineTo(x - 1, y - 1);
}

bool WritePpm(const std::string& path, const RasterImage& img, int scale) {
    // Binary mode keeps bytes equal to a newline from being translated on Windows. If opening
    // fails, the later writes do nothing and the final test returns false.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img.Width() * scale << ' ' << img.Height() * scale << "\n255\n";
    std::vector<char> row(static_cast<std::size_t>(img.Width() * scale) * 3);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const std::uint32_t px = img.Canvas().Pixel(x, y);
            for (int k = 0; k < scale; ++k) {
                // At scale 6, pixel x = 2 fills output columns 12 to 17, which are bytes 36 to 53
                // of the row. Writing the row scale times makes the pixel square.
                char* rgb = &row[(static_cast<std::size_t>(x * scale + k)) * 3];
                rgb[0] = static_cast<char>((px >> 16) & 0xFF);
                rgb[1] = static_cast<char>((px >> 8) & 0xFF);
                rgb[2] = static_cast<char>(px & 0xFF);
            }
        }
        for (int k = 0; k < scale; ++k) {
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: picture_sheet OUT.ppm [SCALE]\n";
        return 2;
    }
    // Text that is not a number gives 0 here, so the check below rejects it as well.
    const int scale = argc == 3 ? std::atoi(argv[2]) : 6;
    if (scale < 1) {
        std::cerr << "picture_sheet: SCALE must be a positive integer\n";
        return 2;
    }

    // Shelf layout: pairs left to right, a new shelf when the row is full.
    const std::vector<Picture>& all = ww::pictures::All();
    std::vector<Cell> cells;
    int x = kMargin;
    int y = kMargin;
    int shelf = 0;
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
        const Picture& p = all[i];
        const int w = 2 * p.Width + kGap;
        // Pairs of width 32 take 70 and advance by 82, so they start at 6, 88, 170, 252 and 334; a
        // sixth at 416 would end at 486 and opens a new shelf. The second condition lets a pair
        // wider than the row stay at the left margin instead of leaving an empty shelf.
        if (x + w > kRowWidth && x > kMargin) {
            x = kMargin;
            y += shelf + kGap;
            shelf = 0;
        }
        cells.push_back({&p, &all[i + 1], x, y});
        x += w + 2 * kGap;
        shelf = std::max(shelf, kNameHeight + p.Height);
    }
    y += shelf + 2 * kGap;
    const int fontTop = y;
    // The 6 is the sum of the 2 and 4 added after each text in the font loop; they must change
    // together.
    const int lineHeight = ww::font::TextHeight(ww::font::Size::Normal) +
                           ww::font::TextHeight(ww::font::Size::Small) + 6;
    const int height = fontTop + static_cast<int>(kFontLines.size()) * lineHeight + kMargin;

    RasterImage img(kRowWidth + kMargin, height);
    RasterCanvas& c = img.Canvas();
    for (const Cell& cell : cells) {
        const int top = cell.y + kNameHeight;
        const int ghostX = cell.x + cell.normal->Width + kGap;
        // Frame leaves the pen grey, so black is set again for each name.
        c.SetPenMode(PenMode::Copy);
        c.SetPenColor(rgb::Black);
        c.TextOut(cell.x, cell.y, cell.normal->Name);
        Frame(c, cell.x, top, *cell.normal);
        Frame(c, ghostX, top, *cell.ghost);
        c.SetCopyMode(CopyMode::NotSrcCopy);
        c.Draw(cell.x, top, *cell.normal);
        c.SetCopyMode(CopyMode::SrcInvert);
        c.Draw(ghostX, top, *cell.ghost);
    }
    c.SetPenMode(PenMode::Copy);
    c.SetPenColor(rgb::Black);
    y = fontTop;
    for (const std::string& line : kFontLines) {
        c.TextOut(kMargin, y, line);
        y += ww::font::TextHeight(ww::font::Size::Normal) + 2;
        // DrawText passes coordinates to the lambda, which marks each with a short line on the
        // canvas.
        ww::font::DrawText(line, kMargin, y, ww::font::Size::Small, [&c](int px, int py) {
            c.MoveTo(px, py);
            c.LineTo(px + 1, py);
        });
        y += ww::font::TextHeight(ww::font::Size::Small) + 4;
    }

    if (!WritePpm(argv[1], img, scale)) {
        std::cerr << "picture_sheet: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
