// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vcd.h"

#include "model/Assert.h"

namespace ww {
namespace {
// Identifier codes are strings over the printable characters '!' to '~'.
std::string Code(std::size_t n) {
    // The base is 126 - 33 + 1 = 94, with the lowest digit first. The loop body runs before the
    // test, so 0 gives "!" and not an empty code; 94 gives '!' and then '"'.
    constexpr std::size_t kBase = '~' - '!' + 1;
    std::string s;
    do {
        s += static_cast<char>('!' + n % kBase);
        n /= kBase;
    } while (n != 0);
    return s;
}

char Level(std::uint8_t v) {
    switch (v) {
        case 0:
            return '0';
        case 1:
            return '1';
        case 255:
            return 'z';
        default:
            return 'x';
    }
}

void WriteTick(std::ostream& out, std::uint64_t tick, const std::string& code) {
    std::string bits;
    // Each bit goes in at the front, so the highest ends up first: 5 becomes 101. Tick 0 still
    // gets one digit.
    do {
        bits.insert(bits.begin(), (tick & 1) != 0 ? '1' : '0');
        tick >>= 1;
    } while (tick != 0);
    out << 'b' << bits << ' ' << code << '\n';
}
}  // namespace

VcdWriter::VcdWriter(std::ostream& out, const std::string& version,
                     std::span<const std::string> names)
    : out_(out) {
    out_ << "$version " << version << " $end\n";
    // A tick has no physical length; a millisecond is one tick of the desktop program at full
    // speed.
    out_ << "$timescale 1 ms $end\n";
    out_ << "$scope module circuit $end\n";
    codes_.push_back(Code(0));
    out_ << "$var integer 64 " << codes_[0] << " tick $end\n";
    for (const std::string& name : names) {
        // The size is read before the push, so the first name gets Code(1) and signal i owns
        // codes_[i + 1].
        codes_.push_back(Code(codes_.size()));
        out_ << "$var wire 1 " << codes_.back() << ' ' << name << " $end\n";
    }
    out_ << "$upscope $end\n$enddefinitions $end\n";
}

void VcdWriter::Sample(std::uint64_t tick, std::span<const std::uint8_t> values) {
    // A shorter or longer sample would pair values with the wrong codes or run past them.
    WW_ASSERT(values.size() + 1 == codes_.size());
    out_ << '#' << tick << '\n';
    if (first_) {
        out_ << "$dumpvars\n";
    }
    WriteTick(out_, tick, codes_[0]);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // first_ must be tested first, as last_ is still empty at the first sample.
        if (first_ || values[i] != last_[i]) {
            out_ << Level(values[i]) << codes_[i + 1] << '\n';
        }
    }
    if (first_) {
        out_ << "$end\n";
        first_ = false;
    }
    last_.assign(values.begin(), values.end());
}
}  // namespace ww
