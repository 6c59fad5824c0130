// SPDX-License-Identifier: GPL-3.0-or-later
#include "VectorFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace ww::cli {
namespace {
// Words of a line; '|' and '~' stand alone and '@' starts a word even where no space is.
std::vector<std::string> Words(std::string_view line) {
    // Example: "0 1|Z@4 ~" gives 0, 1, |, Z, @4 and ~. Carriage returns count as spaces, so files
    // with CRLF line ends parse the same.
    std::vector<std::string> words;
    std::string word;
    // An empty word is not pushed, so runs of spaces and a '|' next to a space add nothing extra.
    auto flush = [&] {
        if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    };
    for (char ch : line) {
        // The cast is needed because isspace is undefined for a negative char, such as a byte of
        // UTF-8 text where char is signed.
        if (std::isspace(static_cast<unsigned char>(ch)) != 0) {
            flush();
        } else if (ch == '|' || ch == '~') {
            flush();
            words.emplace_back(1, ch);
        } else {
            // Only the word before '@' is closed here; '@' itself then begins the new one, so
            // "1@4" becomes "1" and "@4".
            if (ch == '@') {
                flush();
            }
            word += ch;
        }
    }
    flush();
    return words;
}

// True only when the whole text is decimal digits that fit T. A false result may still have stored
// something: "12a" leaves 12 in value, so callers must drop value on failure.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading '-' for signed types, which the digit check turns down; an
    // overflow shows in ec, and trailing characters show as at != end.
    return !text.empty() && ec == std::errc() && at == end &&
           std::all_of(text.begin(), text.end(),
                       [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; });
}

// The prefix must be given in upper case, as only the text is converted. The strict size test
// means a prefix with nothing after it does not match, so "IN" alone is no position name.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == std::toupper(static_cast<unsigned char>(t));
           });
}

// The name, or Text empty when it is none.
VectorName ParseName(const std::string& text) {
    // The empty prefix matches any text, so it must stay last. The others start with different
    // letters, so their order does not matter.
    static constexpr struct {
        std::string_view Prefix;
        VectorName::Kind What;
    } kPrefixes[] = {
        {"IN", VectorName::Kind::Position}, {"OUT", VectorName::Kind::Position},
        {"S", VectorName::Kind::Switch},    {"C", VectorName::Kind::Clock},
        {"L", VectorName::Kind::Lamp},      {"N", VectorName::Kind::Connection},
        {"", VectorName::Kind::Any},
    };
    for (const auto& p : kPrefixes) {
        if (!p.Prefix.empty() && !StartsWithNoCase(text, p.Prefix)) {
            continue;
        }
        VectorName n{text, p.What, 0};
        // The first matching prefix decides and no other is tried: "S12" is switch 12 and "7" is
        // Any with ID 7, while "S1a", "IN0" and a number too big for 32 bits give the empty name.
        if (!ParseWhole(std::string_view(text).substr(p.Prefix.size()), n.Number) ||
            (p.What == VectorName::Kind::Position && n.Number < 1)) {
            return {};
        }
        return n;
    }
    return {};
}

// IN and OUT names share Kind::Position, so only the text as written tells them apart.
bool IsOutputPosition(const VectorName& n) {
    return n.What == VectorName::Kind::Position && StartsWithNoCase(n.Text, "OUT");
}

class Parser {
  public:
    explicit Parser(const std::string& path) : path_(path) {}

    // Never returns, so the code after a failed check can rely on what was checked. The message
    // takes its line from line_, which must therefore be set before the call.
    [[noreturn]] void Fail(const std::string& reason) const {
        throw VectorFileError(path_ + ":" + std::to_string(line_) + ": " + reason);
    }

    // The first line with any words is the header and each later one is a step. The result is
    // moved out of file_ at the end, so a Parser serves for one Parse.
    VectorFile Parse(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        bool header = false;
        int headerLine = 1;
        while (!text.empty()) {
            // find gives npos on a last line without a newline; both min calls then stop at the
            // end of the text.
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            // Counted before blank and comment lines are skipped, so messages name the line as an
            // editor shows it.
            ++line_;
            line = line.substr(0, line.find('#'));
            const std::vector<std::string> words = Words(line);
            if (words.empty()) {
                continue;
            }
            if (!header) {
                Header(words);
                header = true;
                headerLine = line_;
            } else {
                Step(words);
            }
        }
        if (!header) {
            line_ = 1;
            Fail("no header: name the inputs, then '|', then the expected outputs");
        }
        // Lines of "reset" or "ticks" alone check nothing, so at least one row is required.
        if (file_.Steps.empty() ||
            std::none_of(file_.Steps.begin(), file_.Steps.end(),
                         [](const VectorStep& s) { return s.What == VectorStep::Kind::Row; })) {
            // line_ is at the end of the text by now; going back makes the message point at the
            // header.
            line_ = headerLine;
            Fail("no rows to test after the header");
        }
        return std::move(file_);
    }

  private:
    void Header(const std::vector<std::string>& words) {
        const auto bars = std::count(words.begin(), words.end(), "|");
        if (bars != 1) {
            Fail(bars == 0 ? "the header needs '|' between the inputs and the expected outputs"
                           : "the header has more than one '|'");
        }
        std::set<std::string> seen;
        bool inputs = true;
        for (const std::string& w : words) {
            if (w == "|") {
                inputs = false;
                continue;
            }
            const VectorName n = ParseName(w);
            if (n.Text.empty()) {
                Fail("'" + w + "' is no name: use IN1, OUT1, S<ID>, L<ID>, C<ID>, N<ID> or an ID");
            }
            // Names are compared in upper case, so "in1" and "IN1" clash. The comparison is of
            // spelling only: "S5" and "5" are different keys.
            std::string key = w;
            std::transform(key.begin(), key.end(), key.begin(),
                           [](char ch) { return static_cast<char>(std::toupper(ch)); });
            if (!seen.insert(key).second) {
                Fail("'" + w + "' is named twice");
            }
            // A bare ID passes as a switch here, since its real kind is not known until it is
            // resolved against a circuit.
            const bool switchName = n.What == VectorName::Kind::Switch ||
                                    n.What == VectorName::Kind::Any ||
                                    (n.What == VectorName::Kind::Position && !IsOutputPosition(n));
            if (inputs && !switchName) {
                Fail("'" + w + "' cannot be an input: the inputs are switches");
            }
            if (!inputs && n.What == VectorName::Kind::Position && !IsOutputPosition(n)) {
                Fail("'" + w + "' is an input name and cannot be an expected output");
            }
            (inputs ? file_.Inputs : file_.Outputs).push_back(n);
        }
        // Only the outputs must be present; a header such as "| OUT1" with no inputs is accepted.
        if (file_.Outputs.empty()) {
            Fail("the header names no expected outputs after '|'");
        }
    }

    void Step(const std::vector<std::string>& words) {
        VectorStep s;
        s.Line = line_;
        // Keywords match in lower case only; "Reset" is read as a row and fails there.
        if (words[0] == "reset") {
            if (words.size() != 1) {
                Fail("'reset' takes nothing after it");
            }
            s.What = VectorStep::Kind::Reset;
            file_.HasReset = true;
        } else if (words[0] == "ticks") {
            if (words.size() != 2 || !ParseWhole(words[1], s.Ticks)) {
                Fail("'ticks' takes one whole number: ticks N");
            }
            s.What = VectorStep::Kind::Ticks;
        } else {
            Row(words, s);
        }
        file_.Steps.push_back(std::move(s));
    }

    // Works in two passes: the first checks the layout and reads '@N' and '~', the second checks
    // and stores the cells. With two inputs and one output, "0 1 | Z @4 ~" gives found = 3, barAt
    // = 2, Ticks = 4 and MayOscillate set.
    void Row(const std::vector<std::string>& words, VectorStep& s) {
        const std::size_t inputs = file_.Inputs.size();
        const std::size_t cells = inputs + file_.Outputs.size();
        std::size_t found = 0;
        std::size_t barAt = 0;
        int bars = 0;
        bool ending = false;  // past @N or ~
        // A separate flag is needed because "@0" is valid and leaves Ticks at the same 0 as a row
        // without '@N'.
        bool ticksGiven = false;
        for (const std::string& w : words) {
            if (w == "~" || w.starts_with('@')) {
                if (w == "~" ? s.MayOscillate : ticksGiven) {
                    Fail("'" + w + "' given twice");
                }
                if (w == "~") {
                    s.MayOscillate = true;
                } else if (!ParseWhole(std::string_view(w).substr(1), s.Ticks)) {
                    Fail("bad tick count '" + w + "': write @N with N a whole number");
                } else {
                    ticksGiven = true;
                }
                ending = true;
            } else if (ending) {
                // This test comes before the one for '|', so a bar after '@N' or '~' is refused as
                // well.
                Fail("'" + w + "' after the end of the row: '@N' and '~' come last");
            } else if (w == "|") {
                ++bars;
                // Holds the number of cells before the bar, which must equal the number of inputs.
                barAt = found;
            } else {
                ++found;
            }
        }
        if (found != cells) {
            Fail("expected " + std::to_string(cells) + " cells, found " + std::to_string(found));
        }
        if (bars != 1 || barAt != inputs) {
            Fail("'|' must stand once, after the " + std::to_string(inputs) + " input cells");
        }
        std::size_t at = 0;
        for (const std::string& w : words) {
            if (w == "|" || w == "~" || w.starts_with('@')) {
                continue;
            }
            // A longer word such as "01" counted as one cell above; '?' is no valid cell, so it is
            // refused below with its full text in the message.
            const char cell = w.size() == 1 ? w[0] : '?';
            if (at < inputs) {
                if (cell != '0' && cell != '1' && cell != '-') {
                    Fail("bad input cell '" + w + "': write 0, 1 or -");
                }
                s.Inputs += cell;
            } else {
                const char upper =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(cell)));
                if (upper != '0' && upper != '1' && upper != 'Z' && upper != 'X') {
                    Fail("bad expected cell '" + w + "': write 0, 1, Z or x");
                }
                // Stored in one form whatever the case typed: 'Z' in upper case, 'x' in lower
                // case.
                s.Expected += upper == 'X' ? 'x' : upper;
            }
            ++at;
        }
    }

    // A reference, so the caller's path must outlive the Parser; ParseVectorFile uses it within a
    // single expression.
    const std::string& path_;
    int line_ = 0;
    VectorFile file_;
};
}  // namespace

VectorFile ParseVectorFile(std::string_view text, const std::string& path) {
    return Parser(path).Parse(text);
}
}  // namespace ww::cli
