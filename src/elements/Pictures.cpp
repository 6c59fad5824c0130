// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Assert.h"
#include "model/Picture.h"
#include "model/PixelFont.h"

namespace {

using ww::font::Size;

constexpr std::uint32_t kLit = 0xFFFFFF;

// Draws in light on one picture; every shape includes both of its end points.
class Pen {
  public:
    explicit Pen(Picture& p) : p_(p) {}

    int Width() const { return p_.Width; }
    int Height() const { return p_.Height; }
    bool Lit(int x, int y) const {
        return x >= 0 && y >= 0 && x < p_.Width && y < p_.Height && p_.At(x, y) == kLit;
    }
    void Dot(int x, int y) {
        p_.Set(x, y, kLit);
        if (mirrorRow_ >= 0) {
            p_.Set(x, 2 * mirrorRow_ - y, kLit);
        }
    }
    // While set, everything drawn is also drawn mirrored about the row, so symmetric shapes
    // come out exactly symmetric.
    void MirrorAbout(int row) { mirrorRow_ = row; }

    void Line(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Dot(x0, y0);
            if (x0 == x1 && y0 == y1) {
                return;
            }
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    // A rectangle outline whose corners are cut by a diagonal of `corner` pixels.
    void Box(int x0, int y0, int x1, int y1, int corner = 0) {
        Line(x0 + corner, y0, x1 - corner, y0);
        Line(x0 + corner, y1, x1 - corner, y1);
        Line(x0, y0 + corner, x0, y1 - corner);
        Line(x1, y0 + corner, x1, y1 - corner);
        if (corner > 0) {
            Line(x0, y0 + corner, x0 + corner, y0);
            Line(x1 - corner, y0, x1, y0 + corner);
            Line(x0, y1 - corner, x0 + corner, y1);
            Line(x1 - corner, y1, x1, y1 - corner);
        }
    }

    // A quadratic Bézier curve, drawn as short connected lines.
    void Curve(double x0, double y0, double cx, double cy, double x1, double y1) {
        constexpr int kSteps = 16;
        int px = static_cast<int>(std::lround(x0));
        int py = static_cast<int>(std::lround(y0));
        for (int i = 1; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const double u = 1.0 - t;
            const int x = static_cast<int>(std::lround(u * u * x0 + 2 * u * t * cx + t * t * x1));
            const int y = static_cast<int>(std::lround(u * u * y0 + 2 * u * t * cy + t * t * y1));
            Line(px, py, x, y);
            px = x;
            py = y;
        }
    }

    // The upper right quarter of a circle, from its top to its rightmost point.
    void QuarterArc(int cx, int cy, int r) {
        int px = cx;
        int py = cy - r;
        for (int dy = -r + 1; dy <= 0; ++dy) {
            const int x = cx + static_cast<int>(std::lround(std::sqrt(r * r - dy * dy)));
            Line(px, py, x, cy + dy);
            px = x;
            py = cy + dy;
        }
    }

    // A small bitmap, '#' lit, top-left corner at (x, y).
    void Stamp(int x, int y, std::initializer_list<const char*> rows) {
        for (const char* row : rows) {
            for (int i = 0; row[i] != '\0'; ++i) {
                if (row[i] == '#') {
                    Dot(x + i, y);
                }
            }
            ++y;
        }
    }

    // The small circle that marks an active-low pin or a negated output, centred on (cx, cy).
    void Bubble(int cx, int cy) { Stamp(cx - 1, cy - 1, {"###", "#.#", "###"}); }

    void Text(int x, int y, std::string_view text, Size size) {
        ww::font::DrawText(text, x, y, size, [this](int px, int py) { Dot(px, py); });
    }

    // A pin stub: from (x, y) on the edge inwards along (dx, dy) until it meets the figure.
    void Stub(int x, int y, int dx, int dy) {
        Dot(x, y);
        while (x + dx >= 0 && y + dy >= 0 && x + dx < p_.Width && y + dy < p_.Height &&
               !Lit(x + dx, y + dy)) {
            x += dx;
            y += dy;
            Dot(x, y);
        }
    }

  private:
    Picture& p_;
    int mirrorRow_ = -1;
};

// ---- Basic gates, 20 × 15 ----

// The same rows as the gates' pin layout.
std::vector<int> InputRows(int n) {
    if (n == 1) {
        return {7};
    }
    const int step = 8 - n + (n == 2 ? 2 : 0);
    std::vector<int> rows;
    for (int i = 0; i < n; ++i) {
        rows.push_back((5 - n) + i * step);
    }
    return rows;
}

enum class Body { And, Or, Xor, Not };

constexpr int kGateBack = 3;
constexpr int kGateTip = 13;
constexpr int kGateMid = 7;  // the output row; the bodies are symmetric about it

// The upper half of an OR outline; the gate mirrors it. The back bulges 3 pixels at the middle.
void OrOutline(Pen& pen, int back) {
    pen.Curve(back, 0, back + 3, kGateMid / 2.0, back + 3, kGateMid);
    pen.Curve(back, 0, back + 6, 0, kGateTip, kGateMid);
}

void DrawGate(Picture& p, Body body, bool negated, int inputs) {
    Pen pen(p);
    pen.MirrorAbout(kGateMid);
    switch (body) {
        case Body::And: {
            constexpr int r = kGateMid;
            pen.Line(kGateBack, 0, kGateBack, kGateMid);
            pen.Line(kGateBack, 0, kGateTip - r, 0);
            pen.QuarterArc(kGateTip - r, kGateMid, r);
            break;
        }
        case Body::Or:
            OrOutline(pen, kGateBack);
            break;
        case Body::Xor:
            // The body moves right to open a gap for the extra back line behind it.
            OrOutline(pen, kGateBack + 2);
            pen.Curve(kGateBack - 1, 0, kGateBack + 2, kGateMid / 2.0, kGateBack + 2, kGateMid);
            break;
        case Body::Not:
            pen.Line(kGateBack, 1, kGateBack, kGateMid);
            pen.Line(kGateBack, 1, kGateTip, kGateMid);
            break;
    }
    pen.MirrorAbout(-1);
    if (negated) {
        pen.Bubble(kGateTip + 2, kGateMid);
    }
    for (int row : InputRows(inputs)) {
        pen.Stub(0, row, 1, 0);
    }
    pen.Stub(p.Width - 1, kGateMid, -1, 0);
}

template <Body B, bool Negated, int Inputs>
void Gate(Picture& p) {
    DrawGate(p, B, Negated, Inputs);
}

// ---- Sources and indicators, 20 × 15 ----

// A digit of the normal font centred in the box.
void CentredDigit(Pen& pen, int x0, int y0, int x1, int y1, const char* digit) {
    const int w = ww::font::TextWidth(digit, Size::Normal);
    const int h = ww::font::TextHeight(Size::Normal);
    pen.Text((x0 + x1 + 1 - w) / 2, (y0 + y1 + 1 - h) / 2, digit, Size::Normal);
}

// A wall switch seen from the front: the lever sits in the upper or the lower half of its slot.
void DrawSwitch(Picture& p, bool on) {
    Pen pen(p);
    pen.Box(1, 0, 13, 14, 1);
    pen.Box(5, 2, 9, 12);
    const int top = on ? 3 : 8;
    for (int y = top; y < top + 4; ++y) {
        pen.Line(6, y, 8, y);
    }
    pen.Stub(p.Width - 1, 7, -1, 0);
}

template <bool On>
void Switch(Picture& p) {
    DrawSwitch(p, On);
}

template <int Digit>
void Clock(Picture& p) {
    Pen pen(p);
    pen.Box(1, 1, 14, 13, 2);
    CentredDigit(pen, 1, 1, 14, 13, Digit == 0 ? "0" : "1");
    pen.Stub(p.Width - 1, 7, -1, 0);
}

// Digit -1 is the empty box of an undriven input.
template <int Digit>
void Output(Picture& p) {
    Pen pen(p);
    pen.Box(5, 1, 17, 13);
    if (Digit >= 0) {
        CentredDigit(pen, 5, 1, 17, 13, Digit == 0 ? "0" : "1");
    }
    pen.Stub(0, 7, 1, 0);
}

// ---- Rectangular elements: flip-flops, coders, adders, counter, registers, memories ----

enum Mark : unsigned {
    kPlain = 0,
    kBubble = 1,  // active low
    kClock = 2,   // clock triangle inside the body
    kBar = 4,     // overbar on the label
};

// A body rectangle with labelled pins; each pin gets its marks, its label inside the body and a
// stub out to the picture's edge.
class Chip {
  public:
    Chip(Picture& p, int left, int top, int right, int bottom)
        : pen_(p), left_(left), top_(top), right_(right), bottom_(bottom) {
        pen_.Box(left, top, right, bottom);
    }

    void Left(int row, std::string_view label, unsigned marks = kPlain) {
        int x = left_ + 2;
        if ((marks & kBubble) != 0) {
            pen_.Bubble(left_ - 2, row);
        }
        if ((marks & kClock) != 0) {
            pen_.Line(left_, row - 3, left_ + 3, row);
            pen_.Line(left_ + 3, row, left_, row + 3);
            x += 3;
        }
        pen_.Stub(0, row, 1, 0);
        Label(x, row - 2, label, marks);
    }

    void Right(int row, std::string_view label, unsigned marks = kPlain) {
        pen_.Stub(pen_.Width() - 1, row, -1, 0);
        Label(right_ - 1 - ww::font::TextWidth(label, Size::Small), row - 2, label, marks);
    }

    void Top(int column, std::string_view label, unsigned marks = kPlain) {
        if ((marks & kBubble) != 0) {
            pen_.Bubble(column, top_ - 2);
        }
        pen_.Stub(column, 0, 0, 1);
        Label(column - ww::font::TextWidth(label, Size::Small) / 2, top_ + 2, label, marks);
    }

    void Bottom(int column, std::string_view label, unsigned marks = kPlain) {
        if ((marks & kBubble) != 0) {
            pen_.Bubble(column, bottom_ + 2);
        }
        pen_.Stub(column, pen_.Height() - 1, 0, -1);
        Label(column - ww::font::TextWidth(label, Size::Small) / 2,
              bottom_ - 1 - ww::font::TextHeight(Size::Small), label, marks);
    }

    // Pins spaced `step` rows apart, the first at `first`.
    void LeftRun(int first, int step, std::initializer_list<std::string_view> labels) {
        for (std::string_view label : labels) {
            Left(first, label);
            first += step;
        }
    }
    void RightRun(int first, int step, std::initializer_list<std::string_view> labels) {
        for (std::string_view label : labels) {
            Right(first, label);
            first += step;
        }
    }

  private:
    void Label(int x, int y, std::string_view text, unsigned marks) {
        pen_.Text(x, y, text, Size::Small);
        if ((marks & kBar) != 0) {
            pen_.Line(x, y - 2, x + ww::font::TextWidth(text, Size::Small) - 1, y - 2);
        }
    }

    Pen pen_;
    int left_;
    int top_;
    int right_;
    int bottom_;
};

// The four flip-flops share one body and their outputs.
Chip FlipFlop(Picture& p) {
    Chip c(p, 6, 6, 30, 33);
    c.Right(10, "Q");
    c.Right(29, "Q", kBar);
    return c;
}

void RS(Picture& p) {
    Chip c = FlipFlop(p);
    c.Left(10, "S", kBubble);
    c.Left(29, "R", kBubble);
}

void ClockedRS(Picture& p) {
    Chip c = FlipFlop(p);
    c.Left(10, "S", kBubble);
    c.Left(19, "CLK", kClock);
    c.Left(29, "R", kBubble);
}

void D(Picture& p) {
    Chip c = FlipFlop(p);
    c.Left(10, "D");
    c.Left(19, "CLK", kClock);
    c.Top(18, "PR", kBubble);
    c.Bottom(18, "CLR", kBubble);
}

void JK(Picture& p) {
    Chip c = FlipFlop(p);
    c.Left(10, "J");
    c.Left(19, "CLK", kClock | kBubble);
    c.Left(29, "K");
    c.Top(18, "PR", kBubble);
    c.Bottom(18, "CLR", kBubble);
}

void Encoder(Picture& p) {
    Chip c(p, 6, 0, 28, 54);
    c.LeftRun(3, 6, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    c.RightRun(10, 11, {"D", "C", "B", "A"});
}

void Decoder(Picture& p) {
    Chip c(p, 6, 0, 28, 60);
    c.LeftRun(12, 11, {"A", "B", "C", "D"});
    c.RightRun(3, 6, {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"});
}

void Multiplexer(Picture& p) {
    Chip c(p, 4, 0, 35, 58);
    c.LeftRun(3, 6, {"1", "2", "3", "4", "5", "6", "7", "8"});
    c.Bottom(9, "S0");
    c.Bottom(19, "S1");
    c.Bottom(30, "S2");
    c.Right(7, "");
}

void Demultiplexer(Picture& p) {
    Chip c(p, 4, 0, 35, 58);
    c.Left(7, "I");
    c.Bottom(9, "S0");
    c.Bottom(20, "S1");
    c.Bottom(30, "S2");
    c.RightRun(3, 6, {"1", "2", "3", "4", "5", "6", "7", "8"});
}

void HalfAdder(Picture& p) {
    Chip c(p, 6, 1, 28, 28);
    c.Left(5, "A");
    c.Left(24, "B");
    c.Right(5, "S");
    c.Right(24, "Co");
}

void FullAdder(Picture& p) {
    Chip c(p, 6, 1, 28, 28);
    c.LeftRun(5, 9, {"Ci", "A"});
    c.Left(24, "B");
    c.Right(5, "S");
    c.Right(24, "Co");
}

void ParallelAdder(Picture& p) {
    Chip c(p, 6, 0, 28, 54);
    c.LeftRun(3, 6, {"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "Ci"});
    c.RightRun(8, 10,
               {"\u03A3"
                "1",
                "\u03A3"
                "2",
                "\u03A3"
                "3",
                "\u03A3"
                "4"});
    c.Right(47, "Co");
}

void Counter(Picture& p) {
    Chip c(p, 6, 0, 34, 40);
    c.Left(4, "CLR");
    c.Left(20, "CUP", kClock);
    c.Left(36, "CDN", kClock);
    c.RightRun(3, 11, {"Q4", "Q3", "Q2", "Q1"});
}

void ShiftRegister(Picture& p) {
    Chip c(p, 6, 0, 34, 66);
    c.LeftRun(3, 7, {"A", "B", "C", "D", "DSR", "DSL"});
    c.Left(45, "CLK", kClock);
    c.Left(52, "CLR", kBubble);
    c.Bottom(12, "S0");
    c.Bottom(30, "S1");
    c.RightRun(3, 11, {"Q1", "Q2", "Q3", "Q4"});
}

// Both memories start with the address pins and the chip select and end with the data outputs.
Chip Memory(Picture& p, int bottom) {
    Chip c(p, 6, 0, 34, bottom);
    c.LeftRun(3, 7, {"A0", "A1", "A2", "A3"});
    c.Left(31, "CS", kBubble);
    c.RightRun(3, 11, {"O3", "O2", "O1", "O0"});
    return c;
}

void RAM(Picture& p) {
    Chip c = Memory(p, 70);
    c.Left(38, "WE", kBubble);
    c.LeftRun(45, 7, {"D3", "D2", "D1", "D0"});
}

void PROM(Picture& p) {
    Memory(p, 41);
}

// ---- The set ----

struct Recipe {
    const char* name;
    int width;
    int height;
    void (*draw)(Picture&);
};

const Recipe kRecipes[] = {
    {"Switch0", 20, 15, &Switch<false>},
    {"Switch1", 20, 15, &Switch<true>},
    {"Clock0", 20, 15, &Clock<0>},
    {"Clock1", 20, 15, &Clock<1>},
    {"OutputZ", 20, 15, &Output<-1>},
    {"Output0", 20, 15, &Output<0>},
    {"Output1", 20, 15, &Output<1>},
    {"And2", 20, 15, &Gate<Body::And, false, 2>},
    {"And3", 20, 15, &Gate<Body::And, false, 3>},
    {"And4", 20, 15, &Gate<Body::And, false, 4>},
    {"Nand2", 20, 15, &Gate<Body::And, true, 2>},
    {"Nand3", 20, 15, &Gate<Body::And, true, 3>},
    {"Nand4", 20, 15, &Gate<Body::And, true, 4>},
    {"Or2", 20, 15, &Gate<Body::Or, false, 2>},
    {"Or3", 20, 15, &Gate<Body::Or, false, 3>},
    {"Or4", 20, 15, &Gate<Body::Or, false, 4>},
    {"Nor2", 20, 15, &Gate<Body::Or, true, 2>},
    {"Nor3", 20, 15, &Gate<Body::Or, true, 3>},
    {"Nor4", 20, 15, &Gate<Body::Or, true, 4>},
    {"Xor2", 20, 15, &Gate<Body::Xor, false, 2>},
    {"Xor3", 20, 15, &Gate<Body::Xor, false, 3>},
    {"Xor4", 20, 15, &Gate<Body::Xor, false, 4>},
    {"Xnor2", 20, 15, &Gate<Body::Xor, true, 2>},
    {"Xnor3", 20, 15, &Gate<Body::Xor, true, 3>},
    {"Xnor4", 20, 15, &Gate<Body::Xor, true, 4>},
    {"Not0", 20, 15, &Gate<Body::Not, true, 1>},
    {"RS", 35, 40, &RS},
    {"ClockedRS", 35, 40, &ClockedRS},
    {"D", 35, 40, &D},
    {"JK", 35, 40, &JK},
    {"Encoder", 35, 55, &Encoder},
    {"Decoder", 35, 61, &Decoder},
    {"Multiplexer", 40, 62, &Multiplexer},
    {"Demultiplexer", 40, 62, &Demultiplexer},
    {"HalfAdder", 35, 30, &HalfAdder},
    {"FullAdder", 35, 30, &FullAdder},
    {"ParallelAdder", 35, 55, &ParallelAdder},
    {"Counter", 40, 41, &Counter},
    {"ShiftRegister", 40, 70, &ShiftRegister},
    {"RAM", 40, 71, &RAM},
    {"PROM", 40, 42, &PROM},
};

// The same drawing, every other pixel kept: drawn twice by exclusive-or it leaves no trace.
Picture Ghost(const Picture& normal) {
    Picture g(normal.Name + "g", normal.Width, normal.Height);
    for (int y = 0; y < normal.Height; ++y) {
        for (int x = 0; x < normal.Width; ++x) {
            if ((x + y) % 2 == 0) {
                g.Set(x, y, normal.At(x, y));
            }
        }
    }
    return g;
}

// Looked up by any string, so that a name need not be copied into a string first.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

struct Set {
    std::vector<Picture> all;
    // For each pair of all, the pixels of the picture that its ghost leaves out.
    std::vector<Picture> differences;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index;
};

const Set& TheSet() {
    static const Set set = [] {
        Set s;
        for (const Recipe& r : kRecipes) {
            Picture p(r.name, r.width, r.height);
            r.draw(p);
            Picture g = Ghost(p);
            Picture d(r.name, r.width, r.height);
            for (std::size_t i = 0; i < d.Pixels.size(); ++i) {
                d.Pixels[i] = p.Pixels[i] ^ g.Pixels[i];
            }
            s.differences.push_back(std::move(d));
            s.all.push_back(std::move(p));
            s.all.push_back(std::move(g));
        }
        for (std::size_t i = 0; i < s.all.size(); ++i) {
            s.index.emplace(s.all[i].Name, i);
        }
        return s;
    }();
    return set;
}

}  // namespace

namespace ww::pictures {

const Picture& Get(std::string_view name) {
    const Set& s = TheSet();
    const auto it = s.index.find(name);
    WW_ASSERT(it != s.index.end());
    return s.all[it->second];
}

const Picture& GhostOf(const Picture& normal) {
    const std::vector<Picture>& all = TheSet().all;
    const auto index = static_cast<std::size_t>(&normal - all.data());
    WW_ASSERT(index % 2 == 0 && index + 1 < all.size());
    return all[index + 1];
}

const Picture& DifferenceOf(const Picture& normal) {
    const Set& s = TheSet();
    const auto index = static_cast<std::size_t>(&normal - s.all.data());
    WW_ASSERT(index % 2 == 0 && index / 2 < s.differences.size());
    return s.differences[index / 2];
}

const std::vector<Picture>& All() {
    return TheSet().all;
}

}  // namespace ww::pictures
