// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "elements/Kinds.h"
#include "elements/Pictures.h"
#include "model/CirObj.h"
#include "model/Picture.h"
#include "model/PixelFont.h"
#include "model/RasterCanvas.h"

namespace {

constexpr std::uint32_t kLit = 0xFFFFFF;

bool Lit(const Picture& p, int x, int y) {
    return x >= 0 && y >= 0 && x < p.Width && y < p.Height && p.At(x, y) == kLit;
}

struct Expected {
    const char* name;
    int width;
    int height;
};

const Expected kSet[] = {
    {"Switch0", 20, 15},       {"Switch1", 20, 15},   {"Clock0", 20, 15},
    {"Clock1", 20, 15},        {"OutputZ", 20, 15},   {"Output0", 20, 15},
    {"Output1", 20, 15},       {"And2", 20, 15},      {"And3", 20, 15},
    {"And4", 20, 15},          {"Nand2", 20, 15},     {"Nand3", 20, 15},
    {"Nand4", 20, 15},         {"Or2", 20, 15},       {"Or3", 20, 15},
    {"Or4", 20, 15},           {"Nor2", 20, 15},      {"Nor3", 20, 15},
    {"Nor4", 20, 15},          {"Xor2", 20, 15},      {"Xor3", 20, 15},
    {"Xor4", 20, 15},          {"Xnor2", 20, 15},     {"Xnor3", 20, 15},
    {"Xnor4", 20, 15},         {"Not0", 20, 15},      {"RS", 35, 40},
    {"ClockedRS", 35, 40},     {"D", 35, 40},         {"JK", 35, 40},
    {"Encoder", 35, 55},       {"Decoder", 35, 61},   {"Multiplexer", 40, 62},
    {"Demultiplexer", 40, 62}, {"HalfAdder", 35, 30}, {"FullAdder", 35, 30},
    {"ParallelAdder", 35, 55}, {"Counter", 40, 41},   {"ShiftRegister", 40, 70},
    {"RAM", 40, 71},           {"PROM", 40, 42},
};

TEST(PictureSet, FortyOnePairsInOrderWithTheirSizes) {
    const std::vector<Picture>& all = ww::pictures::All();
    ASSERT_EQ(all.size(), 2 * std::size(kSet));
    for (std::size_t i = 0; i < std::size(kSet); ++i) {
        const Expected& e = kSet[i];
        const Picture& normal = all[2 * i];
        const Picture& ghost = all[2 * i + 1];
        EXPECT_EQ(normal.Name, e.name);
        EXPECT_EQ(normal.Width, e.width) << e.name;
        EXPECT_EQ(normal.Height, e.height) << e.name;
        EXPECT_EQ(ghost.Name, std::string(e.name) + "g");
        EXPECT_EQ(ghost.Width, e.width) << ghost.Name;
        EXPECT_EQ(ghost.Height, e.height) << ghost.Name;
        EXPECT_EQ(&ww::pictures::Get(e.name), &normal);
        EXPECT_EQ(&ww::pictures::Get(ghost.Name), &ghost);
    }
}

TEST(PictureSet, GhostIsItsPictureUnderACheckerboardMask) {
    const std::vector<Picture>& all = ww::pictures::All();
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
        const Picture& normal = all[i];
        const Picture& ghost = all[i + 1];
        ASSERT_EQ(ghost.Pixels.size(), normal.Pixels.size()) << ghost.Name;
        int wrong = 0;
        for (int y = 0; y < normal.Height; ++y) {
            for (int x = 0; x < normal.Width; ++x) {
                const std::uint32_t expected = (x + y) % 2 == 0 ? normal.At(x, y) : 0;
                wrong += ghost.At(x, y) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << ghost.Name;
    }
}

// The sheet draws pictures by inversion and exclusive-or, so anything but pure black and pure
// white would leave coloured traces.
TEST(PictureSet, PixelsAreBlackOrWhite) {
    for (const Picture& p : ww::pictures::All()) {
        const auto odd = std::count_if(p.Pixels.begin(), p.Pixels.end(),
                                       [](std::uint32_t px) { return px != 0 && px != kLit; });
        EXPECT_EQ(odd, 0) << p.Name;
    }
}

// ---- Pin stubs, checked against the pins each kind's Place lays out ----

struct PinSpot {
    std::string what;  // for messages: "LAndGate in 1"
    int x;             // relative to the element's corner, clamped into the picture
    int y;
    int inX;  // one step inwards from the edge
    int inY;
};

// Where the pins of a freshly placed element of this kind meet its picture. Fails the test
// when a pin is off the picture's edge.
std::vector<PinSpot> PinSpots(const LGate& g, const char* className) {
    std::vector<PinSpot> spots;
    auto add = [&](const LConnection* pin, const std::string& what) {
        const int dx = pin->X - g.X;
        const int dy = pin->Y - g.Y;
        EXPECT_TRUE(dx >= 0 && dx <= g.Width && dy >= 0 && dy <= g.Height)
            << what << " at " << dx << "," << dy;
        PinSpot s{what, std::min(dx, g.Width - 1), std::min(dy, g.Height - 1), 0, 0};
        if (dx == 0) {
            s.inX = 1;
        } else if (s.x == g.Width - 1) {
            s.inX = -1;
        } else if (dy == 0) {
            s.inY = 1;
        } else if (s.y == g.Height - 1) {
            s.inY = -1;
        } else {
            ADD_FAILURE() << what << " at " << dx << "," << dy << " is not on an edge";
            return;
        }
        spots.push_back(s);
    };
    for (int i = 0; i < g.InputCount; ++i) {
        add(g.Input(i), std::string(className) + " in " + std::to_string(i));
    }
    for (int j = 0; j < g.OutputCount; ++j) {
        add(g.Output(j), std::string(className) + " out " + std::to_string(j));
    }
    return spots;
}

// Calls check(gate, className) for a placed element of every kind that can be created.
template <typename Check>
void ForEveryPlacedKind(Check&& check) {
    for (const ElementKind& kind : ww::kinds::All()) {
        if (kind.Create == nullptr) {
            continue;
        }
        LCircuit circuit;
        LGate* g = kind.Create(circuit);
        ASSERT_NE(g, nullptr) << kind.Code;
        g->Place(0, 0, false);
        check(*g, kind.ClassName);
    }
}

TEST(PinStubs, EveryPinEndsALitStubOnThePictureEdge) {
    ForEveryPlacedKind([](const LGate& g, const char* className) {
        const std::vector<PinSpot> spots = PinSpots(g, className);
        for (const Picture* p : g.Pictures()) {
            EXPECT_EQ(p->Width, g.Width) << p->Name;
            EXPECT_EQ(p->Height, g.Height) << p->Name;
            for (const PinSpot& s : spots) {
                for (int k = 0; k < 3; ++k) {
                    const int x = s.x + k * s.inX;
                    const int y = s.y + k * s.inY;
                    EXPECT_TRUE(Lit(*p, x, y))
                        << p->Name << ": " << s.what << " stub pixel " << x << "," << y;
                }
            }
        }
    });
}

// The converse: a lit pixel in the first or last column is always the end of a pin stub, so a
// stub drawn on the wrong row cannot hide behind a correct one.
TEST(PinStubs, SideColumnsAreLitOnlyWherePinsAre) {
    ForEveryPlacedKind([](const LGate& g, const char* className) {
        std::set<std::pair<int, int>> pinEnds;
        for (const PinSpot& s : PinSpots(g, className)) {
            if (s.inX != 0) {
                pinEnds.insert({s.x, s.y});
            }
        }
        for (const Picture* p : g.Pictures()) {
            for (int y = 0; y < p->Height; ++y) {
                for (int x : {0, p->Width - 1}) {
                    if (Lit(*p, x, y)) {
                        EXPECT_EQ(pinEnds.count({x, y}), 1u)
                            << p->Name << ": stray pixel at " << x << "," << y;
                    }
                }
            }
        }
    });
}

// ---- Marks: circles on active-low pins and negated outputs, clock triangles, overbars ----

struct Mark {
    enum Kind { Circle, Plain, Clock, Bar } kind;
    int x;
    int y;
    int x1 = 0;  // Bar: its last column
};

// A circle is a lit ring round a dark centre; Plain is a horizontal stub passing the same spot
// without one; a clock triangle points right from the body's left edge at x; a bar runs from
// x to x1 with dark pixels at both ends.
std::string MarkFault(const Picture& p, const Mark& m) {
    const auto lit = [&](int x, int y) { return Lit(p, x, y); };
    switch (m.kind) {
        case Mark::Circle:
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (lit(m.x + dx, m.y + dy) != (dx != 0 || dy != 0)) {
                        return "no circle";
                    }
                }
            }
            return {};
        case Mark::Plain:
            return lit(m.x, m.y) && !lit(m.x, m.y - 1) && !lit(m.x, m.y + 1) ? "" : "not plain";
        case Mark::Clock:
            for (int i = 0; i <= 3; ++i) {
                if (!lit(m.x + i, m.y - 3 + i) || !lit(m.x + i, m.y + 3 - i)) {
                    return "no clock triangle";
                }
            }
            return lit(m.x + 1, m.y) ? "clock triangle filled" : "";
        case Mark::Bar:
            for (int x = m.x; x <= m.x1; ++x) {
                if (!lit(x, m.y)) {
                    return "bar broken";
                }
            }
            return !lit(m.x - 1, m.y) && !lit(m.x1 + 1, m.y) ? "" : "bar too long";
    }
    return "unknown mark";
}

TEST(PictureSet, EachKindCarriesItsMarks) {
    constexpr Mark kOutputCircle{Mark::Circle, 15, 7};
    constexpr Mark kPlainOutput{Mark::Plain, 15, 7};
    constexpr Mark kQBar{Mark::Bar, 26, 25, 28};
    const struct {
        const char* picture;
        std::vector<Mark> marks;
    } cases[] = {
        {"And2", {kPlainOutput}},
        {"Nand3", {kOutputCircle}},
        {"Or4", {kPlainOutput}},
        {"Nor2", {kOutputCircle}},
        {"Xor3", {kPlainOutput}},
        {"Xnor4", {kOutputCircle}},
        {"Not0", {kOutputCircle}},
        {"RS", {{Mark::Circle, 4, 10}, {Mark::Circle, 4, 29}, kQBar}},
        {"ClockedRS",
         {{Mark::Circle, 4, 10},
          {Mark::Clock, 6, 19},
          {Mark::Plain, 4, 19},
          {Mark::Circle, 4, 29},
          kQBar}},
        {"D",
         {{Mark::Plain, 4, 10},
          {Mark::Clock, 6, 19},
          {Mark::Plain, 4, 19},
          {Mark::Circle, 18, 4},
          {Mark::Circle, 18, 35},
          kQBar}},
        {"JK",
         {{Mark::Plain, 4, 10},
          {Mark::Clock, 6, 19},
          {Mark::Circle, 4, 19},
          {Mark::Plain, 4, 29},
          {Mark::Circle, 18, 4},
          {Mark::Circle, 18, 35},
          kQBar}},
        {"Counter", {{Mark::Plain, 4, 4}, {Mark::Clock, 6, 20}, {Mark::Clock, 6, 36}}},
        {"ShiftRegister", {{Mark::Clock, 6, 45}, {Mark::Plain, 4, 45}, {Mark::Circle, 4, 52}}},
        {"RAM", {{Mark::Circle, 4, 31}, {Mark::Circle, 4, 38}, {Mark::Plain, 4, 45}}},
        {"PROM", {{Mark::Plain, 4, 24}, {Mark::Circle, 4, 31}}},
    };
    for (const auto& k : cases) {
        const Picture& p = ww::pictures::Get(k.picture);
        for (const Mark& m : k.marks) {
            EXPECT_EQ(MarkFault(p, m), "") << k.picture << " at " << m.x << "," << m.y;
        }
    }
}

// ---- Pixel font ----

using ww::font::Size;

// The text as rows of '#' and '.', its cell being TextWidth × TextHeight; pixels drawn
// outside the cell show as '!' on an extra row so they fail any comparison.
std::string Render(std::string_view text, Size size) {
    const int w = ww::font::TextWidth(text, size);
    const int h = ww::font::TextHeight(size);
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(w, '.'));
    bool outside = false;
    ww::font::DrawText(text, 10, 20, size, [&](int x, int y) {
        const int cx = x - 10;
        const int cy = y - 20;
        if (cx < 0 || cy < 0 || cx >= w || cy >= h) {
            outside = true;
        } else {
            rows[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)] = '#';
        }
    });
    std::string out;
    for (const std::string& r : rows) {
        out += r + "\n";
    }
    return outside ? out + "!\n" : out;
}

bool Blank(const std::string& art) {
    return art.find('#') == std::string::npos;
}

TEST(PixelFont, GlyphsArePlacedTheRightWayUp) {
    EXPECT_EQ(Render("F", Size::Small),
              "###\n"
              "#..\n"
              "##.\n"
              "#..\n"
              "#..\n");
    EXPECT_EQ(Render("F", Size::Normal),
              "#####\n"
              "#....\n"
              "#....\n"
              "####.\n"
              "#....\n"
              "#....\n"
              "#....\n");
    EXPECT_EQ(Render("1.", Size::Small),
              ".#.....\n"
              "##.....\n"
              ".#.....\n"
              ".#.....\n"
              "###..#.\n");
}

// Every character the sheet or the pin labels use has its own, non-empty glyph that stays
// inside its cell.
TEST(PixelFont, CharactersHaveDistinctGlyphsInsideTheirCells) {
    struct Case {
        Size size;
        std::vector<std::string> chars;
    };
    std::vector<std::string> ascii;
    for (char c = '!'; c <= '~'; ++c) {
        ascii.emplace_back(1, c);
    }
    std::vector<std::string> labels;
    for (char c = 'A'; c <= 'Z'; ++c) {
        labels.emplace_back(1, c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        labels.emplace_back(1, c);
    }
    for (const char* extra : {"o", "i", "\u03A3"}) {
        labels.emplace_back(extra);
    }
    ascii.emplace_back("\u03A3");
    for (const Case& k : {Case{Size::Small, labels}, Case{Size::Normal, ascii}}) {
        std::map<std::string, std::string> seen;  // glyph -> character
        for (const std::string& ch : k.chars) {
            const std::string art = Render(ch, k.size);
            EXPECT_FALSE(Blank(art)) << ch;
            EXPECT_EQ(art.find('!'), std::string::npos) << ch << "\n" << art;
            const auto [it, fresh] = seen.emplace(art, ch);
            EXPECT_TRUE(fresh) << ch << " looks like " << it->second;
        }
    }
}

TEST(PixelFont, WidthCountsCharactersNotBytes) {
    struct Case {
        const char* text;
        Size size;
        int width;
    };
    const Case cases[] = {
        {"", Size::Small, 0},
        {"Q", Size::Small, 3},
        {"CLR", Size::Small, 11},
        {"\u03A3"
         "1",
         Size::Small, 7},
        {"\u03A3"
         "1",
         Size::Normal, 11},
        {"adder", Size::Normal, 29},
        {"\xCE", Size::Small, 3},  // cut-off sequence: one empty cell
        {"\xCE"
         "1",
         Size::Small, 7},                // the cut-off byte does not swallow the digit
        {"\xFF\xFE", Size::Normal, 11},  // stray bytes: an empty cell each
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ww::font::TextWidth(k.text, k.size), k.width) << k.text;
    }
    EXPECT_EQ(ww::font::TextHeight(Size::Small), 5);
    EXPECT_EQ(ww::font::TextHeight(Size::Normal), 7);
}

// Labels on the sheet: bold, and the letters that hang below the line do.
TEST(PixelFont, LabelsAreBoldWithDescenders) {
    EXPECT_EQ(Render("Ip", Size::Label),
              ".####........\n"
              "..##.........\n"
              "..##...#####.\n"
              "..##...##..##\n"
              "..##...##..##\n"
              "..##...##..##\n"
              ".####..#####.\n"
              ".......##....\n"
              ".......##....\n");
    EXPECT_EQ(ww::font::TextWidth("Input", Size::Label), 5 * 7 - 1);
    EXPECT_EQ(ww::font::TextHeight(Size::Label), 9);

    // Below the baseline exactly g, j, p, q and y reach; every other character stays above it
    // and is its picture glyph made bold.
    for (char c = ' '; c < 0x7F; ++c) {
        const std::string ch(1, c);
        const std::string label = Render(ch, Size::Label);
        const bool descends = label.substr(7 * 7) != "......\n......\n";
        EXPECT_EQ(descends, std::string("gjpqy").find(c) != std::string::npos) << ch << "\n"
                                                                               << label;
        if (descends) {
            continue;
        }
        const std::string normal = Render(ch, Size::Normal);
        std::string bold;
        for (std::size_t row = 0; row < 7; ++row) {
            const std::string r = normal.substr(row * 6, 5) + ".";
            std::string b = r;
            for (std::size_t col = 1; col < b.size(); ++col) {
                if (r[col - 1] == '#') {
                    b[col] = '#';
                }
            }
            bold += b + "\n";
        }
        EXPECT_EQ(label.substr(0, 7 * 7), bold) << ch;
    }
}

TEST(PixelFont, SigmaIsDecodedFromUtf8) {
    const std::string sigma1 = Render(
        "\u03A3"
        "1",
        Size::Small);
    const std::string one = Render("1", Size::Small);
    // The digit follows in the second cell, unchanged.
    std::string secondCell;
    for (std::size_t row = 0; row < 5; ++row) {
        secondCell += sigma1.substr(row * 8 + 4, 3) + "\n";
    }
    EXPECT_EQ(secondCell, one);
    EXPECT_FALSE(Blank(Render("\u03A3", Size::Small)));
    EXPECT_NE(Render("\u03A3", Size::Small), Render("E", Size::Small));
    EXPECT_NE(Render("\u03A3", Size::Normal), Render("E", Size::Normal));
    EXPECT_TRUE(Blank(Render("\xCE", Size::Small)));
    EXPECT_TRUE(Blank(Render("\xA3", Size::Normal)));
}

}  // namespace

// Marking an element as selected turns its picture into its ghost in one inverting copy. Over
// a sheet full of other pictures, and cut off at each edge of the window, it must leave what
// erasing the picture and drawing the ghost leave.
TEST(PictureSet, TurningToTheGhostInOneCopyLeavesWhatErasingAndDrawingTheGhostDo) {
    constexpr int kWidth = 90;
    constexpr int kHeight = 80;
    const auto background = [](RasterImage& image) {
        image.Canvas().Fill(rgb::White);
        image.Canvas().SetCopyMode(CopyMode::NotSrcCopy);
        const std::vector<Picture>& all = ww::pictures::All();
        for (std::size_t i = 0; i < all.size(); ++i) {
            image.Canvas().Draw(static_cast<int>(i * 7 % kWidth) - 20,
                                static_cast<int>(i * 13 % kHeight) - 20, all[i]);
        }
    };
    LCircuit circuit;
    const std::pair<int, int> places[] = {
        {25, 20}, {-12, 30}, {30, -9}, {kWidth - 8, 10}, {10, kHeight - 5}};
    for (const ElementKind& kind : ww::kinds::All()) {
        if (kind.Create == nullptr) {
            continue;  // a wire or a junction
        }
        LGate* gate = kind.Create(circuit);
        for (const auto& [x, y] : places) {
            gate->Place(x, y, false);
            RasterImage twice(kWidth, kHeight);
            RasterImage once(kWidth, kHeight);
            background(twice);
            background(once);
            gate->Erase(twice.Canvas(), 0, 0, false);
            gate->Draw(twice.Canvas(), 0, 0, true);
            gate->TurnToGhost(once.Canvas(), 0, 0);
            EXPECT_TRUE(once.Pixels() == twice.Pixels())
                << gate->ClassName() << " at " << x << ", " << y;
            EXPECT_EQ(once.Canvas().GetCopyMode(), twice.Canvas().GetCopyMode());
        }
    }
}
