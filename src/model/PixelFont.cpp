// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelFont.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ww::font {

namespace {

// Turns UTF-8 text into calls of a plot callback, one for each lit pixel, using glyph tables built
// into the program, and measures the same text in pixels. DrawText and TextWidth both walk the
// string through ForEachCodePoint, so they agree on the number of cells even when bytes are
// malformed. For each code point DrawGlyph picks the lookup for the size (SmallRows, NormalColumns
// or LabelColumns), whose tables pack their bits differently. MetricsOf supplies the cell sizes
// for both drawing and measuring. Nothing is clipped and no state is kept between calls, so the
// callback must cope with any coordinate.
constexpr char32_t kSigma = U'\u03A3';
// Returned by NextCodePoint for a byte that starts no complete sequence. No glyph table holds it,
// so such a byte takes up one blank cell instead of vanishing.
constexpr char32_t kInvalid = U'\uFFFD';

// Small glyphs, 3 × 5: one octal digit per row, top row first; 4 is the left column.
struct SmallGlyph {
    char32_t ch;
    // DrawGlyph subtracts '0' from each digit. In "26227" the top digit 2 is binary 010 and lights
    // the middle column; the last digit 7 lights all three.
    const char* rows;
};

// SmallRows searches this from the front, so the order carries no meaning. Each string needs five
// digits from 0 to 7, because DrawGlyph reads five rows without looking for the end.
constexpr SmallGlyph kSmall[] = {
    {U' ', "00000"},   {U'!', "22202"}, {U'"', "55000"},  {U'#', "57575"}, {U'$', "36236"},
    {U'%', "51245"},   {U'&', "25253"}, {U'\'', "22000"}, {U'(', "12221"}, {U')', "42224"},
    {U'*', "05250"},   {U'+', "02720"}, {U',', "00024"},  {U'-', "00700"}, {U'.', "00002"},
    {U'/', "11244"},   {U'0', "75557"}, {U'1', "26227"},  {U'2', "71747"}, {U'3', "71317"},
    {U'4', "55711"},   {U'5', "74717"}, {U'6', "74757"},  {U'7', "71111"}, {U'8', "75757"},
    {U'9', "75717"},   {U':', "02020"}, {U';', "02024"},  {U'<', "12421"}, {U'=', "07070"},
    {U'>', "42124"},   {U'?', "61202"}, {U'@', "25743"},  {U'A', "25755"}, {U'B', "65656"},
    {U'C', "34443"},   {U'D', "65556"}, {U'E', "74647"},  {U'F', "74644"}, {U'G', "34553"},
    {U'H', "55755"},   {U'I', "72227"}, {U'J', "11152"},  {U'K', "55655"}, {U'L', "44447"},
    {U'M', "57755"},   {U'N', "57775"}, {U'O', "25552"},  {U'P', "65644"}, {U'Q', "25521"},
    {U'R', "65655"},   {U'S', "34216"}, {U'T', "72222"},  {U'U', "55557"}, {U'V', "55552"},
    {U'W', "55775"},   {U'X', "55255"}, {U'Y', "55222"},  {U'Z', "71247"}, {U'[', "64446"},
    {U'\\', "44211"},  {U']', "31113"}, {U'^', "25000"},  {U'_', "00007"}, {U'`', "42000"},
    {U'a', "03553"},   {U'b', "46556"}, {U'c', "03443"},  {U'd', "13553"}, {U'e', "03563"},
    {U'f', "12722"},   {U'g', "03536"}, {U'h', "46555"},  {U'i', "20222"}, {U'j', "10152"},
    {U'k', "45665"},   {U'l', "62227"}, {U'm', "07755"},  {U'n', "06555"}, {U'o', "02552"},
    {U'p', "06564"},   {U'q', "03531"}, {U'r', "03444"},  {U's', "03416"}, {U't', "27221"},
    {U'u', "05553"},   {U'v', "05552"}, {U'w', "05577"},  {U'x', "05225"}, {U'y', "05536"},
    {U'z', "07367"},   {U'{', "32623"}, {U'|', "22222"},  {U'}', "62326"}, {U'~', "03600"},
    {kSigma, "74247"},
};

// Normal glyphs, 5 × 7: five column bytes, left column first; bit 0 is the top row.
using NormalGlyph = std::uint8_t[5];

// The position is the key: a character's entry sits at its code less 0x20, so 'A' (0x41) is entry
// 33. An entry added, dropped or moved shifts the characters after it.
constexpr NormalGlyph kNormalAscii[] = {
    {0x00, 0x00, 0x00, 0x00, 0x00},  // space
    {0x00, 0x00, 0x5F, 0x00, 0x00},  // !
    {0x00, 0x07, 0x00, 0x07, 0x00},  // "
    {0x14, 0x7F, 0x14, 0x7F, 0x14},  // #
    {0x24, 0x2A, 0x7F, 0x2A, 0x12},  // $
    {0x23, 0x13, 0x08, 0x64, 0x62},  // %
    {0x36, 0x49, 0x55, 0x22, 0x50},  // &
    {0x00, 0x05, 0x03, 0x00, 0x00},  // '
    {0x00, 0x1C, 0x22, 0x41, 0x00},  // (
    {0x00, 0x41, 0x22, 0x1C, 0x00},  // )
    {0x14, 0x08, 0x3E, 0x08, 0x14},  // *
    {0x08, 0x08, 0x3E, 0x08, 0x08},  // +
    {0x00, 0x50, 0x30, 0x00, 0x00},  // ,
    {0x08, 0x08, 0x08, 0x08, 0x08},  // -
    {0x00, 0x60, 0x60, 0x00, 0x00},  // .
    {0x20, 0x10, 0x08, 0x04, 0x02},  // /
    {0x3E, 0x51, 0x49, 0x45, 0x3E},  // 0
    {0x00, 0x42, 0x7F, 0x40, 0x00},  // 1
    {0x42, 0x61, 0x51, 0x49, 0x46},  // 2
    {0x21, 0x41, 0x45, 0x4B, 0x31},  // 3
    {0x18, 0x14, 0x12, 0x7F, 0x10},  // 4
    {0x27, 0x45, 0x45, 0x45, 0x39},  // 5
    {0x3C, 0x4A, 0x49, 0x49, 0x30},  // 6
    {0x01, 0x71, 0x09, 0x05, 0x03},  // 7
    {0x36, 0x49, 0x49, 0x49, 0x36},  // 8
    {0x06, 0x49, 0x49, 0x29, 0x1E},  // 9
    {0x00, 0x36, 0x36, 0x00, 0x00},  // :
    {0x00, 0x56, 0x36, 0x00, 0x00},  // ;
    {0x08, 0x14, 0x22, 0x41, 0x00},  // <
    {0x14, 0x14, 0x14, 0x14, 0x14},  // =
    {0x00, 0x41, 0x22, 0x14, 0x08},  // >
    {0x02, 0x01, 0x51, 0x09, 0x06},  // ?
    {0x32, 0x49, 0x79, 0x41, 0x3E},  // @
    {0x7E, 0x11, 0x11, 0x11, 0x7E},  // A
    {0x7F, 0x49, 0x49, 0x49, 0x36},  // B
    {0x3E, 0x41, 0x41, 0x41, 0x22},  // C
    {0x7F, 0x41, 0x41, 0x22, 0x1C},  // D
    {0x7F, 0x49, 0x49, 0x49, 0x41},  // E
    {0x7F, 0x09, 0x09, 0x09, 0x01},  // F
    {0x3E, 0x41, 0x49, 0x49, 0x7A},  // G
    {0x7F, 0x08, 0x08, 0x08, 0x7F},  // H
    {0x00, 0x41, 0x7F, 0x41, 0x00},  // I
    {0x20, 0x40, 0x41, 0x3F, 0x01},  // J
    {0x7F, 0x08, 0x14, 0x22, 0x41},  // K
    {0x7F, 0x40, 0x40, 0x40, 0x40},  // L
    {0x7F, 0x02, 0x0C, 0x02, 0x7F},  // M
    {0x7F, 0x04, 0x08, 0x10, 0x7F},  // N
    {0x3E, 0x41, 0x41, 0x41, 0x3E},  // O
    {0x7F, 0x09, 0x09, 0x09, 0x06},  // P
    {0x3E, 0x41, 0x51, 0x21, 0x5E},  // Q
    {0x7F, 0x09, 0x19, 0x29, 0x46},  // R
    {0x46, 0x49, 0x49, 0x49, 0x31},  // S
    {0x01, 0x01, 0x7F, 0x01, 0x01},  // T
    {0x3F, 0x40, 0x40, 0x40, 0x3F},  // U
    {0x1F, 0x20, 0x40, 0x20, 0x1F},  // V
    {0x3F, 0x40, 0x38, 0x40, 0x3F},  // W
    {0x63, 0x14, 0x08, 0x14, 0x63},  // X
    {0x07, 0x08, 0x70, 0x08, 0x07},  // Y
    {0x61, 0x51, 0x49, 0x45, 0x43},  // Z
    {0x00, 0x7F, 0x41, 0x41, 0x00},  // [
    {0x02, 0x04, 0x08, 0x10, 0x20},  // backslash
    {0x00, 0x41, 0x41, 0x7F, 0x00},  // ]
    {0x04, 0x02, 0x01, 0x02, 0x04},  // ^
    {0x40, 0x40, 0x40, 0x40, 0x40},  // _
    {0x00, 0x01, 0x02, 0x04, 0x00},  // `
    {0x20, 0x54, 0x54, 0x54, 0x78},  // a
    {0x7F, 0x48, 0x44, 0x44, 0x38},  // b
    {0x38, 0x44, 0x44, 0x44, 0x20},  // c
    {0x38, 0x44, 0x44, 0x48, 0x7F},  // d
    {0x38, 0x54, 0x54, 0x54, 0x18},  // e
    {0x08, 0x7E, 0x09, 0x01, 0x02},  // f
    {0x0C, 0x52, 0x52, 0x52, 0x3E},  // g
    {0x7F, 0x08, 0x04, 0x04, 0x78},  // h
    {0x00, 0x44, 0x7D, 0x40, 0x00},  // i
    {0x20, 0x40, 0x44, 0x3D, 0x00},  // j
    {0x7F, 0x10, 0x28, 0x44, 0x00},  // k
    {0x00, 0x41, 0x7F, 0x40, 0x00},  // l
    {0x7C, 0x04, 0x18, 0x04, 0x78},  // m
    {0x7C, 0x08, 0x04, 0x04, 0x78},  // n
    {0x38, 0x44, 0x44, 0x44, 0x38},  // o
    {0x7C, 0x14, 0x14, 0x14, 0x08},  // p
    {0x08, 0x14, 0x14, 0x18, 0x7C},  // q
    {0x7C, 0x08, 0x04, 0x04, 0x08},  // r
    {0x48, 0x54, 0x54, 0x54, 0x20},  // s
    {0x04, 0x3F, 0x44, 0x40, 0x20},  // t
    {0x3C, 0x40, 0x40, 0x20, 0x7C},  // u
    {0x1C, 0x20, 0x40, 0x20, 0x1C},  // v
    {0x3C, 0x40, 0x30, 0x40, 0x3C},  // w
    {0x44, 0x28, 0x10, 0x28, 0x44},  // x
    {0x0C, 0x50, 0x50, 0x50, 0x3C},  // y
    {0x44, 0x64, 0x54, 0x4C, 0x44},  // z
    {0x00, 0x08, 0x36, 0x41, 0x00},  // {
    {0x00, 0x00, 0x7F, 0x00, 0x00},  // |
    {0x00, 0x41, 0x36, 0x08, 0x00},  // }
    {0x08, 0x04, 0x08, 0x10, 0x08},  // ~
};
// Its code lies far outside the range that indexes kNormalAscii, so NormalColumns tests for it
// separately.
constexpr NormalGlyph kNormalSigma = {0x41, 0x63, 0x55, 0x49, 0x41};

// The letters that hang below the baseline, nine rows high for labels: five column words,
// bit 0 the top row; the x-height runs from row 2 to the baseline at row 6.
struct DescenderGlyph {
    char32_t ch;
    // Nine rows do not fit a byte: the lowest row is bit 8, 0x100. For 'y' the first column,
    // 0x03C, lights rows 2 to 5 and the last, 0x0FC, rows 2 to 7.
    std::uint16_t columns[5];
};

// These letters are in kNormalAscii too, squeezed into seven rows. LabelColumns must look here
// first, or labels would get the squeezed forms.
constexpr DescenderGlyph kDescenders[] = {
    {U'g', {0x038, 0x144, 0x144, 0x144, 0x0FC}}, {U'j', {0x080, 0x100, 0x100, 0x0FD, 0x000}},
    {U'p', {0x1FC, 0x044, 0x044, 0x044, 0x038}}, {U'q', {0x038, 0x044, 0x044, 0x044, 0x1FC}},
    {U'y', {0x03C, 0x140, 0x140, 0x140, 0x0FC}},
};

// Codes 0x20 to 0x7E make 95 entries. A missing or surplus row stops the build, but two swapped
// rows still pass.
static_assert(sizeof(kNormalAscii) / sizeof(kNormalAscii[0]) == 0x7F - 0x20);

struct Metrics {
    int width;
    int height;
};

// The cell without the one-pixel gap that TextWidth and DrawText add. These numbers also bound the
// loops in DrawGlyph, so they must agree with the tables; Label is 6 wide because bold adds a
// column to the five stored ones.
constexpr Metrics MetricsOf(Size size) {
    switch (size) {
        case Size::Small:
            return {3, 5};
        case Size::Normal:
            return {5, 7};
        case Size::Label:
            return {6, 9};
    }
    return {0, 0};
}

// Decodes one code point and advances i; a malformed sequence yields U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test below;
    // the cast prevents that. The caller must keep i below s.size().
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // Σ arrives as 0xCE 0xA3: the lead leaves 0x0E, the second byte adds 0x23, and (0x0E << 6)
        // | 0x23 is 0x3A3.
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a byte of 0xF8 or more, ends up here.
        ++i;
        return kInvalid;
    }
    // The sequence would run past the end of the text. With two bytes left and extra at 2, three
    // would be needed, so only the lead is consumed.
    if (s.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cont = byte(i + static_cast<std::size_t>(k));
        // This byte may begin a character of its own, so only the lead is skipped: 0xC3 followed
        // by 'A' gives U+FFFD and then 'A'.
        if ((cont & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (cont & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

template <typename F>
void ForEachCodePoint(std::string_view s, F&& f) {
    // NextCodePoint moves i on by at least one byte per call, which is what ends the loop.
    std::size_t i = 0;
    while (i < s.size()) {
        f(NextCodePoint(s, i));
    }
}

const char* SmallRows(char32_t ch) {
    for (const SmallGlyph& g : kSmall) {
        if (g.ch == ch) {
            return g.rows;
        }
    }
    return nullptr;
}

const std::uint8_t* NormalColumns(char32_t ch) {
    // The range test must come before the subtraction, which for a code below 0x20 would wrap
    // round to a huge index.
    if (ch >= 0x20 && ch < 0x7F) {
        return kNormalAscii[ch - 0x20];
    }
    return ch == kSigma ? kNormalSigma : nullptr;
}

// A label glyph's five columns: a descender letter's own, else Normal's.
bool LabelColumns(char32_t ch, std::uint16_t (&columns)[5]) {
    for (const DescenderGlyph& g : kDescenders) {
        if (g.ch == ch) {
            std::copy(std::begin(g.columns), std::end(g.columns), std::begin(columns));
            return true;
        }
    }
    const std::uint8_t* normal = NormalColumns(ch);
    if (normal == nullptr) {
        return false;
    }
    // Widening the bytes leaves rows 7 and 8 unlit, so these glyphs share the baseline at row 6
    // with the descender letters.
    std::copy(normal, normal + 5, std::begin(columns));
    return true;
}

void DrawGlyph(char32_t ch, int x, int y, Size size, const std::function<void(int, int)>& plot) {
    const Metrics m = MetricsOf(size);
    if (size == Size::Label) {
        std::uint16_t columns[5];
        // On failure columns is still unset, so it must not be read.
        if (!LabelColumns(ch, columns)) {
            return;
        }
        // Bold: each column also lights the one to its right.
        for (int col = 0; col < m.width; ++col) {
            // Column 0 has no left neighbour and column 5 no stored column, hence the guards. In
            // 'l' the stored 0x7F of column 2 lights columns 2 and 3 in full. Merging before the
            // loop means a pixel lit by both is plotted once.
            const unsigned lit = (col < 5 ? columns[col] : 0u) | (col > 0 ? columns[col - 1] : 0u);
            for (int row = 0; row < m.height; ++row) {
                if (((lit >> row) & 1u) != 0) {
                    plot(x + col, y + row);
                }
            }
        }
        return;
    }
    // At most one of the two pointers is set, and it tells the loop which packing to read; with
    // both null no pixel is lit.
    const char* rows = size == Size::Small ? SmallRows(ch) : nullptr;
    const std::uint8_t* cols = size == Size::Normal ? NormalColumns(ch) : nullptr;
    for (int row = 0; row < m.height; ++row) {
        for (int col = 0; col < m.width; ++col) {
            // Rows keep the left column in the highest bit, so the shift counts down; columns keep
            // the top row in bit 0, so the shift is the row. In the small '7', row 1 is digit 1
            // and lights only column 2.
            const bool lit = rows != nullptr ? (((rows[row] - '0') >> (m.width - 1 - col)) & 1) != 0
                                             : cols != nullptr && ((cols[col] >> row) & 1) != 0;
            if (lit) {
                plot(x + col, y + row);
            }
        }
    }
}

}  // namespace

int TextWidth(std::string_view text, Size size) {
    int count = 0;
    ForEachCodePoint(text, [&count](char32_t) { ++count; });
    // The gap after the last character is taken off: three Small characters give 3 × 4 - 1 = 11.
    // Without the zero test an empty text would measure -1.
    return count == 0 ? 0 : count * (MetricsOf(size).width + 1) - 1;
}

int TextHeight(Size size) {
    return MetricsOf(size).height;
}

void DrawText(std::string_view text, int x, int y, Size size,
              const std::function<void(int, int)>& plot) {
    const int advance = MetricsOf(size).width + 1;
    ForEachCodePoint(text, [&](char32_t ch) {
        DrawGlyph(ch, x, y, size, plot);
        // Also moves on after a character without a glyph, which keeps the drawing in step with
        // TextWidth.
        x += advance;
    });
}

}  // namespace ww::font
