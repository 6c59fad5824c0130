// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/RecordingCanvas.h"
#include "elements/AndGate.h"
#include "elements/DFlipFlop.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/RAMChip.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/RasterCanvas.h"

namespace {

// Compares the pixels only and not the dimensions, so callers give both images the same width and
// height.
bool SamePixels(const RasterImage& a, const RasterImage& b) {
    return a.Pixels() == b.Pixels();
}

// The first end is fx, fy and the second sx, sy. The log is the expected list of segments, left
// empty by the hit test, which compares with drawn pixels instead.
struct RouteCase {
    const char* name;
    int fx, fy, sx, sy;
    const char* log;
};

}  // namespace

TEST(WireRoute, ShapesAndTruncatedMidpoints) {
    // If the second end is not to the left, the route runs across, down and across, with its
    // corner at the middle x; otherwise it starts at the second end and turns at the middle y.
    // Halves are cut toward zero: (0 + 5) / 2 gives 2 and (-5000 + 3) / 2 gives -2498, where
    // rounding down would give -2499. Equal x gives two segments of no length around the vertical
    // one.
    const RouteCase cases[] = {
        {"second right: horizontal-vertical-horizontal", 0, 0, 10, 6,
         "line 0,0-5,0|line 5,0-5,6|line 5,6-10,6|"},
        {"second left: vertical-horizontal-vertical", 10, 6, 0, 0,
         "line 0,0-0,3|line 0,3-10,3|line 10,3-10,6|"},
        {"same x: a single vertical line", 4, 0, 4, 9, "line 4,0-4,0|line 4,0-4,9|line 4,9-4,9|"},
        {"midpoint truncates toward zero", 0, 0, 5, 1, "line 0,0-2,0|line 2,0-2,1|line 2,1-5,1|"},
        {"negative midpoint truncates toward zero", -5000, 0, 3, 0,
         "line -5000,0--2498,0|line -2498,0--2498,0|line -2498,0-3,0|"},
    };
    for (const RouteCase& k : cases) {
        LCircuit c;
        LConnection* f = c.NewConnection();
        LConnection* s = c.NewConnection();
        f->SetPosition(k.fx, k.fy);
        s->SetPosition(k.sx, k.sy);
        LWire* w = c.NewWire(f, s);
        RecordingCanvas rec;
        w->Draw(rec, 0, 0, false, false);
        std::string got;
        std::string log = rec.Log();
        // Keeps only "line x,y-x,y" of each entry, up to the next space, so that the pen details
        // after it do not matter here. The 5 skips the word "line" and its space, which would
        // otherwise end the search at once.
        for (std::size_t at = 0; (at = log.find("line ", at)) != std::string::npos;) {
            const std::size_t end = log.find(' ', at + 5);
            got += log.substr(at, end - at) + "|";
            at = end;
        }
        EXPECT_EQ(got, k.log) << k.name;
    }
}

TEST(WireRoute, ScrollShiftsTheWholeRoute) {
    LCircuit c;
    LConnection* f = c.NewConnection();
    LConnection* s = c.NewConnection();
    f->SetPosition(0, 0);
    s->SetPosition(5, 4);
    LWire* w = c.NewWire(f, s);
    RecordingCanvas rec;
    w->Draw(rec, 1, 1, false, false);
    // The corner lies at (0 + 5) / 2 = 2 on the sheet and so at 1 in the window, and the start (0,
    // 0) goes to (-1, -1).
    EXPECT_NE(rec.Log().find("line -1,-1-1,-1 "), std::string::npos) << rec.Log();
}

// A click picks a wire within two pixels of a pixel its line shows, or of one of its ends (the
// line leaves out the point it ends at); nowhere else.
TEST(WireRoute, HitTestReachesTwoPixelsAroundWhatIsDrawn) {
    const RouteCase cases[] = {
        {"second right", 10, 12, 40, 30, ""},
        {"second left", 40, 30, 10, 12, ""},
        {"one row", 8, 20, 44, 20, ""},
        {"one column", 25, 5, 25, 40, ""},
        {"both ends at one point", 20, 20, 20, 20, ""},
    };
    // Large enough to hold every route with more than two pixels to spare, so no wire is cut off
    // by the image's edge.
    constexpr int kSize = 52;
    for (const RouteCase& k : cases) {
        LCircuit c;
        LConnection* f = c.NewConnection();
        LConnection* s = c.NewConnection();
        f->SetPosition(k.fx, k.fy);
        s->SetPosition(k.sx, k.sy);
        const LWire* w = c.NewWire(f, s);
        RasterImage image(kSize, kSize);
        image.Canvas().Fill(rgb::White);
        w->Draw(image.Canvas(), 0, 0, false, false);
        // Points outside the image count as unlit, since the search below looks up to two pixels
        // past its edges. The two ends are added by hand because the drawing may leave them white.
        const auto lit = [&image, &k](int x, int y) {
            const bool inside = x >= 0 && y >= 0 && x < kSize && y < kSize;
            return (inside &&
                    (image.Pixels()[std::size_t(y * kSize + x)] & 0xFFFFFFu) != rgb::White) ||
                   (x == k.sx && y == k.sy) || (x == k.fx && y == k.fy);
        };
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                bool near = false;
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        near = near || lit(x + dx, y + dy);
                    }
                }
                // Checks each pixel against a search of the 25 around it, so both a reach that is
                // too short and one that is too long are found. With no scroll offset, image and
                // sheet coordinates are the same.
                ASSERT_EQ(w->HitTest(x, y), near) << k.name << " at " << x << ',' << y;
            }
        }
    }
}

TEST(HitTestsOfWires, FirstCreatedWins) {
    LCircuit c;
    LConnection* a = c.NewConnection();
    LConnection* b = c.NewConnection();
    LConnection* d = c.NewConnection();
    a->SetPosition(0, 10);
    b->SetPosition(50, 10);
    d->SetPosition(50, 40);
    LWire* first = c.NewWire(a, b);
    LWire* second = c.NewWire(a, d);
    // Both wires leave a along row 10, the second as far as its corner at x = 25, so (5, 11) is
    // within reach of both and the order of creation decides.
    EXPECT_EQ(c.WireAt(5, 11), first);
    // Only the second wire goes down the column x = 25, one pixel away from this point.
    EXPECT_EQ(c.WireAt(26, 30), second);
    EXPECT_EQ(c.WireAt(5, 20), nullptr);
}

TEST(WireColour, RedOnlyWhenValuesShownAndAnEndIsOne) {
    struct Case {
        std::uint8_t a, b;
        bool show, ghost;
        // The value 255 is an undriven end and does not count as one. The last case shows that a
        // ghost stays black even with values shown and both ends at one.
        const char* colour;
    } cases[] = {
        {1, 0, true, false, "#ff0000"}, {0, 1, true, false, "#ff0000"}, {1, 1, false, false, "#0"},
        {255, 0, true, false, "#0"},    {1, 1, true, true, "#0"},
    };
    for (const Case& k : cases) {
        LCircuit c;
        LConnection* f = c.NewConnection();
        LConnection* s = c.NewConnection();
        f->Value = k.a;
        s->Value = k.b;
        LWire* w = c.NewWire(f, s);
        RecordingCanvas rec;
        w->Draw(rec, 0, 0, k.ghost, k.show);
        const std::string log = rec.Log();
        // The line break ties the colour to the end of a log entry, so it has to be the whole last
        // field.
        EXPECT_NE(log.find(std::string(k.colour) + "\n"), std::string::npos) << log;
        // A ghost must not be drawn in copy mode and an ordinary wire must not be dotted.
        EXPECT_EQ(log.find(k.ghost ? "copy" : "dotted"), std::string::npos) << log;
        // Whatever colour the wire used, the pen is black again afterwards, so later items do not
        // come out red.
        EXPECT_EQ(rec.PenColor(), rgb::Black);
    }
}

TEST(Drawing, EraseAfterDrawLeavesWhiteAndTheLabel) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(2);
    a->Place(30, 30, false);
    a->SetLabel("adder");
    RasterImage img(120, 80);
    a->Draw(img.Canvas(), 5, 5, false);
    RasterImage labelOnly(120, 80);
    // The label starts 15 above the element's top: y = 30 - 15 - 5 = 10 and x = 30 - 5 = 25 with
    // the scroll offset taken off. Erasing takes away the picture but not this text.
    labelOnly.Canvas().TextOut(25, 10, "adder");
    a->Erase(img.Canvas(), 5, 5, false);
    EXPECT_TRUE(SamePixels(img, labelOnly));
}

TEST(Drawing, GhostTwiceRestoresTheSheet) {
    LCircuit c;
    LOutputGate* lamp = c.NewOutputGate();
    lamp->Place(10, 10, false);
    RasterImage img(60, 40);
    RasterImage blank(60, 40);
    lamp->Draw(img.Canvas(), 0, 0, true);
    // Makes sure the ghost was visible at all, as otherwise the restored sheet below would prove
    // nothing.
    EXPECT_FALSE(SamePixels(img, blank));
    lamp->Erase(img.Canvas(), 0, 0, true);
    EXPECT_TRUE(SamePixels(img, blank));
}

TEST(Drawing, TwoMoveGhostStepsLeaveOneGhostAndOneSetOfWires) {
    LCircuit c;
    LNotGate* n = c.NewNotGate();
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(150, 20);
    c.NewWire(n->Output(0), j);
    n->Place(40, 40, true);
    RasterImage img(200, 120);
    // The ghost and its wires have to be on the sheet before the first move. Each MoveGhost
    // inverts them once at the old place to remove them, and without this drawing that would leave
    // marks instead.
    n->Draw(img.Canvas(), 0, 0, true);
    n->DrawWires(img.Canvas(), 0, 0, true, false);
    n->MoveGhost(img.Canvas(), 60, 50, 0, 0, false);
    n->MoveGhost(img.Canvas(), 80, 70, 0, 0, false);

    RasterImage expected(200, 120);
    // The element is already at its last position here, so this is the single ghost the two moves
    // must leave.
    n->Draw(expected.Canvas(), 0, 0, true);
    n->DrawWires(expected.Canvas(), 0, 0, true, false);
    EXPECT_TRUE(SamePixels(img, expected));
    // The point given to MoveGhost is not the element's corner: (80, 70) puts it at (70, 63), ten
    // to the left and seven up.
    EXPECT_EQ(n->X, 70);
    EXPECT_EQ(n->Y, 63);
}

TEST(Drawing, JunctionGhostDotTwiceRestores) {
    LCircuit c;
    LConnection* j = c.NewConnection();
    j->SetPosition(10, 10);
    RasterImage img(20, 20);
    RasterImage blank(20, 20);
    j->DrawDot(img.Canvas(), 0, 0, false);
    EXPECT_EQ(img.Canvas().Pixel(10, 10), rgb::Black);  // the inner ellipse fills the middle
    j->EraseDot(img.Canvas(), 0, 0, false);
    EXPECT_TRUE(SamePixels(img, blank));
    // The ghost starts on the sheet just restored, and both moves have to undo the one before. The
    // junction's last position then gives the single dot to compare with.
    j->DrawDot(img.Canvas(), 0, 0, true);
    j->MoveGhost(img.Canvas(), 12, 12, 0, 0, false);
    j->MoveGhost(img.Canvas(), 5, 5, 0, 0, false);
    RasterImage one(20, 20);
    j->DrawDot(one.Canvas(), 0, 0, true);
    EXPECT_TRUE(SamePixels(img, one));
}

TEST(Drawing, DrawAllOrderAndEmptyCircuit) {
    LCircuit empty;
    RecordingCanvas rec;
    empty.DrawAll(rec, 0, 0, true);
    // The empty log also lets the same canvas record the second circuit below without leftovers.
    EXPECT_EQ(rec.Log(), "");

    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    s->Place(0, 0, false);
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(50, 7);
    c.NewWire(s->Output(0), j);
    c.NewConnection()->SetPosition(80, 80);  // a loose end gets no dot
    c.DrawAll(rec, 0, 0, false);
    const std::string log = rec.Log();
    const auto pic = log.find("picture Switch0 0,0 notsrc");
    // The switch's output is at (20, 7), so the first segment ends at the middle x, (20 + 50) / 2
    // = 35. The dot's box reaches two pixels to each side of (50, 7).
    const auto line = log.find("line 20,7-35,7");
    const auto dot = log.find("ellipse 48,5,52,9 copy");
    ASSERT_NE(pic, std::string::npos) << log;
    ASSERT_NE(line, std::string::npos) << log;
    ASSERT_NE(dot, std::string::npos) << log;
    // Elements come first, then wires, then dots, so a junction's dot lies on top of the wires
    // that meet in it.
    EXPECT_LT(pic, line);
    EXPECT_LT(line, dot);
    // A dot on the loose end at x = 80 would have a box starting at 78.
    EXPECT_EQ(log.find("ellipse 78"), std::string::npos) << log;
}

namespace {

// The same canvas without bounds, which draws every item and clips pixel by pixel.
class UnboundedCanvas : public RasterCanvas {
  public:
    UnboundedCanvas(std::uint32_t* pixels, int width, int height)
        : RasterCanvas(pixels, width, height, width) {}
    // With no extent reported, the drawing code has no window to compare an item with, while the
    // raster code still clips at the buffer's edges.
    std::optional<Rect> Extent() const override { return std::nullopt; }
};

// The settings that one drawing call leaves for the next. The pen's position is not among them, so
// the tests check it by drawing a line from it.
struct PenState {
    std::uint32_t Color;
    PenStyle Style;
    PenMode Mode;
    CopyMode Copy;
    bool operator==(const PenState&) const = default;
};

PenState StateOf(const Canvas& canvas) {
    return {canvas.PenColor(), canvas.GetPenStyle(), canvas.GetPenMode(), canvas.GetCopyMode()};
}

}  // namespace

// Items wholly outside a window are left out of its drawing: what the window shows, and the
// pen and copy modes and the pen's place left for the next drawing, are as if each were drawn.
TEST(Drawing, ItemsOutsideTheWindowChangeNothingThere) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    s->Place(10, 10, false);
    LGate* labelled = c.NewNotGate();
    labelled->Place(40, 200, false);
    labelled->SetLabel("labelled far off");
    LGate* far = c.NewAndGate(2);
    far->Place(500, 30, false);
    LGate* lamp = c.NewOutputGate();
    lamp->Place(520, 260, false);
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(300, 150);
    c.NewWire(s->Output(0), far->Input(0));  // crosses the windows along the top
    c.NewWire(s->Output(0), j);
    c.NewWire(j, lamp->Input(0));
    LConnection* above = c.NewConnection();
    above->IsJunction = true;
    above->SetPosition(300, 60);
    c.NewWire(above, j);  // straight down
    c.NewWire(labelled->Output(0), far->Input(1));
    c.PropagateFromSwitches();

    struct View {
        const char* Name;
        int OffX, OffY;
    };
    // An offset is the sheet point shown in the window's top left pixel, so the window covers 120
    // columns from OffX and 80 rows from OffY. The last four views leave a single row or column of
    // something in sight, where a comparison that is off by one would drop it.
    const View views[] = {
        {"top left", 0, 0},
        {"middle, ends outside", 200, 100},
        {"right edge", 480, 0},
        {"below everything", 0, 400},
        {"left of the sheet", -300, 0},
        {"only a label in sight", 20, 170},
        // The last column or row of a wire or an element on the window's first one.
        {"a wire's last column on the left edge", 300, 50},
        {"a wire's last row on the top edge", 250, 150},
        {"an element's last column", far->X + far->Width - 1, 0},
        {"an element's last row", 0, s->Y + s->Height - 1},
    };
    constexpr int kWidth = 120;
    constexpr int kHeight = 80;
    for (const View& v : views) {
        for (const bool values : {false, true}) {
            SCOPED_TRACE(std::string(v.Name) + (values ? ", values shown" : ""));
            RasterImage bounded(kWidth, kHeight);
            // Starts as opaque white, the same as a new RasterImage, so that any difference at the
            // end comes from the drawing.
            std::vector<std::uint32_t> pixels(kWidth * kHeight, 0xFFFFFFFFu);
            UnboundedCanvas unbounded(pixels.data(), kWidth, kHeight);
            for (Canvas* canvas :
                 {static_cast<Canvas*>(&bounded.Canvas()), static_cast<Canvas*>(&unbounded)}) {
                c.DrawAll(*canvas, v.OffX, v.OffY, values);
                // Ghosts too, and a line from wherever the last item left the pen.
                far->Draw(*canvas, v.OffX, v.OffY, true);
                (*c.Wires().begin())->Draw(*canvas, v.OffX, v.OffY, true, false);
                // The line starts where the last wire left the pen. If a skipped item did not move
                // the pen as a drawn one does, the two canvases would get different lines.
                canvas->LineTo(60, 40);
            }
            EXPECT_EQ(StateOf(bounded.Canvas()), StateOf(unbounded));
            EXPECT_TRUE(bounded.Pixels() == pixels);
        }
    }
}

namespace {

// A raster canvas with or without bounds that notes where its last line started, which is
// where a LineTo finds the pen.
class ProbeCanvas : public RasterCanvas {
  public:
    ProbeCanvas(std::vector<std::uint32_t>& pixels, int width, int height, bool bounded)
        : RasterCanvas(pixels.data(), width, height, width), bounded_(bounded) {}
    std::optional<Rect> Extent() const override {
        // Only the reported extent changes between the two kinds, so both draw and clip with the
        // same code.
        return bounded_ ? RasterCanvas::Extent() : std::nullopt;
    }
    std::pair<int, int> LastLineStart{};

  protected:
    void Line(int x0, int y0, int x1, int y1) override {
        // Noted before the line is drawn and in unclipped coordinates, so a start far outside the
        // window can be compared as well.
        LastLineStart = {x0, y0};
        RasterCanvas::Line(x0, y0, x1, y1);
    }

  private:
    bool bounded_;
};

// Turns the boxes into plain arrays, which compare edge by edge and which the test framework can
// print when they differ.
std::vector<std::array<int, 4>> Corners(const std::vector<Rect>& boxes) {
    std::vector<std::array<int, 4>> corners;
    for (const Rect& r : boxes) {
        corners.push_back({r.Left, r.Top, r.Right, r.Bottom});
    }
    return corners;
}

// Each item by itself in list order, as a repaint draws them.
void DrawEach(const LCircuit& c, Canvas& canvas, int offX, int offY, bool values) {
    // The reference drawing never asks whether an item is in sight. It goes through elements,
    // wires and dots in the order that DrawAll has to match.
    canvas.BeginBatch();
    for (const LGate* g : c.Gates()) {
        g->Draw(canvas, offX, offY, false);
    }
    for (const LWire* w : c.Wires()) {
        w->Draw(canvas, offX, offY, false, values);
    }
    for (const LConnection* j : c.Connections()) {
        if (j->IsJunction) {
            j->DrawDot(canvas, offX, offY, false);
        }
    }
    canvas.EndBatch();
}

// Elements of every picture size and look, some labelled if asked for, junctions, loose ends
// and, if asked for, wires with corners between them, strewn over an area several windows wide.
struct StrewnSheet {
    LCircuit c;
    std::vector<LGate*> gates;
    std::vector<LConnection*> junctions;

    StrewnSheet(bool labels, bool wires) {
        std::uint32_t seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            // Uses the upper half of the state, because the low bits of such a generator repeat
            // after a few steps. The result is from 0 to n - 1.
            return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
        };
        std::vector<LConnection*> outputs;
        std::vector<LConnection*> inputs;
        for (int i = 0; i < 48; ++i) {
            LGate* g = nullptr;
            // Forty-eight elements over six kinds make eight of each. The AND gates get two to
            // four inputs, and the switches a random state so that some wires carry a one.
            switch (i % 6) {
                case 0: {
                    LSwitchGate* s = c.NewSwitch();
                    s->State = static_cast<std::uint8_t>(next(2));
                    g = s;
                    break;
                }
                case 1:
                    g = c.NewAndGate(2 + next(3));
                    break;
                case 2:
                    g = c.NewNotGate();
                    break;
                case 3:
                    g = c.NewOutputGate();
                    break;
                case 4:
                    g = c.NewDFlipFlop();
                    break;
                default:
                    g = c.NewRAMChip();
                    break;
            }
            // Places x from -120 to 299 and y from -100 to 229, so part of the sheet lies left of
            // and above the origin. C++ leaves open which of the two arguments is evaluated first,
            // so the layout can differ between compilers; nothing here may depend on exact places.
            g->Place(next(420) - 120, next(330) - 100, false);
            // Ten elements get a label: 2, 7, 12 and so on up to 47. Labelling draws no random
            // number, so sheets with and without labels have their elements in the same places.
            if (labels && i % 5 == 2) {
                g->SetLabel("label " + std::to_string(i));
            }
            for (LConnection* pin : g->Outputs()) {
                outputs.push_back(pin);
            }
            for (LConnection* pin : g->Inputs()) {
                inputs.push_back(pin);
            }
            gates.push_back(g);
        }
        for (int i = 0; i < 10; ++i) {
            LConnection* j = c.NewConnection();
            j->IsJunction = true;
            j->SetPosition(next(420) - 120, next(330) - 100);
            junctions.push_back(j);
            // A junction can begin or end a wire, so it joins both lists. That is why the two ends
            // picked below can be the same connection and have to be compared first.
            outputs.push_back(j);
            inputs.push_back(j);
        }
        c.NewConnection()->SetPosition(40, 30);  // a loose end, which has no dot
        for (int i = 0; wires && i < 70; ++i) {
            LConnection* from =
                outputs[static_cast<std::size_t>(next(static_cast<int>(outputs.size())))];
            LConnection* to =
                inputs[static_cast<std::size_t>(next(static_cast<int>(inputs.size())))];
            if (from != to) {
                c.NewWire(from, to);
            }
        }
        // Sets the values that decide which wires are red when a repaint shows values.
        c.PropagateFromSwitches();
    }
};

// A repaint of a window onto a larger sheet leaves out what lies outside: for windows whose
// edges fall on the first and last row and column of each element, dot and wire box, and one
// past them, the pixels, the damage noted, the canvas state left and where the pen is left are
// those of drawing every item with no bounds. A selection's ghosts drawn over it agree as well.
void CheckRepaintsOf(const StrewnSheet& sheet) {
    constexpr int kWidth = 96;
    constexpr int kHeight = 72;

    std::vector<Rect> boxes;
    for (const LGate* g : sheet.gates) {
        boxes.push_back({g->X, g->Y, g->X + g->Width, g->Y + g->Height});
        if (g->HasLabel()) {
            // A rough box around the label text. It only chooses where windows are placed, so it
            // does not have to fit the text exactly.
            boxes.push_back({g->X, g->Y - 15, g->X + 40, g->Y - 7});
        }
    }
    for (const LConnection* j : sheet.junctions) {
        boxes.push_back({j->X - 2, j->Y - 2, j->X + 2, j->Y + 2});
    }
    for (const LWire* w : sheet.c.Wires()) {
        // A wire also covers the column and row of its furthest end, so one is added to make the
        // right and bottom edges exclusive like those of the other boxes.
        boxes.push_back({std::min(w->First->X, w->Second->X), std::min(w->First->Y, w->Second->Y),
                         std::max(w->First->X, w->Second->X) + 1,
                         std::max(w->First->Y, w->Second->Y) + 1});
    }
    struct View {
        int OffX, OffY;
    };
    std::vector<View> views = {{-200, -200}, {0, 0}, {-60, -40}, {100, 80}, {400, 300}};
    for (const Rect& b : boxes) {
        // For a box from x = 10 to 20 these offsets are 19, 20, -85 and -86: its last column is on
        // the window's first, then just off it, then its first column is on the window's last,
        // then just off that. The other axis is held so that the box starts a third of the way
        // into the window.
        for (const int offX : {b.Right - 1, b.Right, b.Left - kWidth + 1, b.Left - kWidth}) {
            views.push_back({offX, b.Top - kHeight / 3});
        }
        for (const int offY : {b.Bottom - 1, b.Bottom, b.Top - kHeight + 1, b.Top - kHeight}) {
            views.push_back({b.Left - kWidth / 3, offY});
        }
    }

    for (const View& v : views) {
        for (const bool values : {false, true}) {
            SCOPED_TRACE("view at " + std::to_string(v.OffX) + "," + std::to_string(v.OffY) +
                         (values ? ", values shown" : ""));
            std::vector<std::uint32_t> seen(kWidth * kHeight, 0xFFFFFFFFu);
            std::vector<std::uint32_t> all(kWidth * kHeight, 0xFFFFFFFFu);
            ProbeCanvas window(seen, kWidth, kHeight, true);
            ProbeCanvas everything(all, kWidth, kHeight, false);
            window.SetDamageTracking(true);
            everything.SetDamageTracking(true);
            // A state a repaint must not leave as it finds it.
            for (Canvas* canvas :
                 {static_cast<Canvas*>(&window), static_cast<Canvas*>(&everything)}) {
                canvas->SetPenColor(rgb::Red);
                canvas->SetPenStyle(PenStyle::Dotted);
                canvas->SetPenMode(PenMode::NotXor);
                canvas->SetCopyMode(CopyMode::SrcInvert);
            }
            sheet.c.DrawAll(window, v.OffX, v.OffY, values);
            DrawEach(sheet.c, everything, v.OffX, v.OffY, values);
            EXPECT_EQ(StateOf(window), StateOf(everything));
            window.LineTo(kWidth / 2, kHeight / 2);
            everything.LineTo(kWidth / 2, kHeight / 2);
            // Compares where the pen was left even when both lines look alike in the window or
            // miss it entirely.
            EXPECT_EQ(window.LastLineStart, everything.LastLineStart);

            // Every third element is taken, which by the order of kinds above means the switches
            // and the lamps. Both canvases get the same calls, with ghosts inverting what the
            // repaint left.
            for (std::size_t i = 0; i < sheet.gates.size(); i += 3) {
                sheet.gates[i]->Draw(window, v.OffX, v.OffY, true);
                sheet.gates[i]->Draw(everything, v.OffX, v.OffY, true);
                sheet.gates[i]->DrawWires(window, v.OffX, v.OffY, true, values);
                sheet.gates[i]->DrawWires(everything, v.OffX, v.OffY, true, values);
            }
            EXPECT_EQ(StateOf(window), StateOf(everything));
            EXPECT_TRUE(seen == all);

            // Taken only now, so the boxes cover the repaint, the line from the pen and the ghosts
            // together. They have to agree in order as well as in extent, so an item left out must
            // not note a box that drawing it would not have noted.
            EXPECT_EQ(Corners(window.TakeDamage()), Corners(everything.TakeDamage()));
        }
    }
}

}  // namespace

// A label is drawn wherever its element lies, and every wire leaves the pen as a junction's dot
// does, so sheets without them are tried as well.
TEST(Drawing, RepaintOfAWindowMatchesDrawingEveryItem) {
    struct Case {
        const char* Name;
        bool Labels;
        bool Wires;
    };
    // An item that is always drawn can hide a wrong pen state left by skipped ones. Taking away
    // labels first and then wires leaves sheets where the skipping itself has to put the state
    // right.
    const Case cases[] = {
        {"labels and wires", true, true},
        {"wires, no labels", false, true},
        {"neither labels nor wires", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        CheckRepaintsOf(StrewnSheet(k.Labels, k.Wires));
    }
}
