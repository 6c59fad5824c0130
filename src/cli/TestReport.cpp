// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestReport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace ww::cli {
namespace {
// "IN1=0 IN2=1 @3 ~", what a row sets and runs.
std::string RowLabel(const VectorFile& v, const VectorStep& s) {
    // The add helper puts a space only between parts, so a row without inputs gives "@3 ~" with no
    // leading blank.
    std::string label = Assignments(v.Inputs, s.Inputs);
    auto add = [&](const std::string& part) {
        if (!label.empty()) {
            label += ' ';
        }
        label += part;
    };
    if (s.Ticks > 0) {
        // Appended, not prefixed: GCC 12 warns falsely about "@" + std::string at -O3.
        std::string ticks = "@";
        ticks += std::to_string(s.Ticks);
        add(ticks);
    }
    if (s.MayOscillate) {
        add("~");
    }
    return label;
}

std::string CaseName(const VectorFile& v, const VectorStep& s) {
    const std::string label = RowLabel(v, s);
    std::string name = "line " + std::to_string(s.Line);
    if (!label.empty()) {
        name += ": ";
        name += label;
    }
    return name;
}

// Passed and Failed count rows, while Unread counts files.
struct Totals {
    std::size_t Passed = 0;
    std::size_t Failed = 0;
    std::size_t Unread = 0;
};

Totals TotalsOf(std::span<const FileResult> files) {
    Totals t;
    for (const FileResult& f : files) {
        t.Passed += f.Passed();
        t.Failed += f.Failed();
        t.Unread += f.Error.empty() ? 0 : 1;
    }
    return t;
}

// Lists only the rows that failed, then one line of counts per file. A file with an Error gets a
// single line and no counts.
void WriteText(std::ostream& out, const VectorFile& v, std::span<const FileResult> files) {
    for (const FileResult& f : files) {
        if (!f.Error.empty()) {
            out << f.Path << ": cannot be read: " << f.Error << '\n';
            continue;
        }
        // Each row carries this same reason, so it is printed once here instead of once per row.
        if (!f.NameError.empty()) {
            out << f.Path << ": " << f.NameError << '\n';
        } else {
            for (const RowResult& r : f.Rows) {
                if (!r.Reason.empty()) {
                    out << f.Path << ": " << CaseName(v, *r.Step) << ": " << r.Reason << '\n';
                }
            }
        }
        out << f.Path << ": " << f.Passed() << " passed, " << f.Failed() << " failed\n";
    }
    // With a single file the total would only repeat its own line.
    if (files.size() > 1) {
        const Totals t = TotalsOf(files);
        out << "total: " << files.size() << " files, " << t.Passed << " passed, " << t.Failed
            << " failed";
        if (t.Unread > 0) {
            out << ", " << t.Unread << " not read";
        }
        out << '\n';
    }
}

// The character at s[at] when it is well-formed UTF-8: its code point and length in bytes;
// length 0 for a byte that starts none (a file name in another encoding).
struct Utf8Char {
    char32_t Code = 0;
    std::size_t Length = 0;
};

// Needs at < s.size(), as the lead byte is read at once. Every malformed case returns the default
// value, whose Length is 0.
Utf8Char Utf8At(const std::string& s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The lead byte gives the length and its own bits of the code point; a code point below
    // least has a shorter form, so this one is overlong.
    static constexpr struct {
        unsigned char Mask, Lead;
        std::size_t Length;
        char32_t Least;
    } kLeads[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    // For the lead byte 0xE2 the second entry fits, as 0xE2 & 0xF0 is 0xE0, so the length is 3. A
    // continuation byte such as 0x82 fits none.
    const auto* kind = std::find_if(std::begin(kLeads), std::end(kLeads),
                                    [&](const auto& k) { return (lead & k.Mask) == k.Lead; });
    if (kind == std::end(kLeads)) {
        return {};
    }
    const std::size_t length = kind->Length;
    const char32_t least = kind->Least;
    // Inverting the mask keeps the lead byte's own bits: 0xE2 & 0x0F leaves 0x02.
    char32_t code = lead & static_cast<unsigned char>(~kind->Mask);
    // A sequence cut off by the end of the string is malformed; without this test the loop would
    // read past it.
    if (at + length > s.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[at + k]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        // Each continuation byte adds six bits. E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, values above the Unicode range and surrogates. The bytes C0 80
    // decode to 0, which is below 0x80, and so are refused.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    return {code, length};
}

// Both reports are UTF-8: each(code, bytes) for every character of s, a byte that starts none
// given as U+FFFD.
template <class Each>
void ForEachUtf8(const std::string& s, Each each) {
    for (std::size_t at = 0; at < s.size();) {
        const Utf8Char c = Utf8At(s, at);
        if (c.Length == 0) {
            each(U'\uFFFD', std::string_view("\xEF\xBF\xBD"));
            // Moves on by one byte only, so a valid character right after a bad byte is still
            // found. The cut-off sequence E2 82 gives two replacement characters.
            ++at;
            continue;
        }
        each(c.Code, std::string_view(s).substr(at, c.Length));
        at += c.Length;
    }
}

// Text for an XML attribute; control characters, U+FFFE and U+FFFF, which XML 1.0 cannot hold,
// become '?'.
std::string Xml(const std::string& s) {
    std::string x;
    ForEachUtf8(s, [&x](char32_t code, std::string_view bytes) {
        switch (code) {
            case '&':
                x += "&amp;";
                break;
            case '<':
                x += "&lt;";
                break;
            case '>':
                x += "&gt;";
                break;
            case '"':
                x += "&quot;";
                break;
            default:
                // Tab is the only character below 0x20 that is kept; a line feed becomes '?' as
                // well.
                if ((code < 0x20 && code != '\t') || code == 0xFFFE || code == 0xFFFF) {
                    x += '?';
                } else {
                    x += bytes;
                }
        }
    });
    return x;
}

// Writes one testsuite per file and one testcase per row. Each file with an Error adds one to the
// overall test count, matching the single "load" case written for it in place of rows.
void WriteJunit(std::ostream& out, const VectorFile& v, std::span<const FileResult> files) {
    const Totals t = TotalsOf(files);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites tests=\"" << t.Passed + t.Failed + t.Unread << "\" failures=\"" << t.Failed
        << "\" errors=\"" << t.Unread << "\">\n";
    for (const FileResult& f : files) {
        // Escaped once, then used both as the suite name and as the class name of its cases.
        const std::string name = Xml(f.Path);
        if (!f.Error.empty()) {
            out << "  <testsuite name=\"" << name << "\" tests=\"1\" failures=\"0\" errors=\"1\">\n"
                << "    <testcase classname=\"" << name << "\" name=\"load\">\n"
                << "      <error message=\"" << Xml(f.Error) << "\"/>\n"
                << "    </testcase>\n"
                << "  </testsuite>\n";
            continue;
        }
        out << "  <testsuite name=\"" << name << "\" tests=\"" << f.Rows.size() << "\" failures=\""
            << f.Failed() << "\" errors=\"0\">\n";
        for (const RowResult& r : f.Rows) {
            out << "    <testcase classname=\"" << name << "\" name=\"" << Xml(CaseName(v, *r.Step))
                << '"';
            if (r.Reason.empty()) {
                out << "/>\n";
            } else {
                out << ">\n      <failure message=\"" << Xml(r.Reason) << "\"/>\n"
                    << "    </testcase>\n";
            }
        }
        out << "  </testsuite>\n";
    }
    out << "</testsuites>\n";
}

std::string Json(const std::string& s) {
    std::string j = "\"";
    ForEachUtf8(s, [&j](char32_t code, std::string_view bytes) {
        if (code == '"' || code == '\\') {
            j += '\\';
            j += bytes;
        } else if (code < 0x20) {
            // The escape takes six characters and a terminating zero, which fits because the code
            // is below 0x20 here.
            char text[8];
            std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(code));
            j += text;
        } else {
            j += bytes;
        }
    });
    return j + '"';
}

// {"IN1":"0","IN2":"-"}
std::string JsonCells(const std::vector<VectorName>& names, const std::string& cells) {
    std::string j = "{";
    // Cells are paired with names by index, so cells needs at least one character per name.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            j += ',';
        }
        j += Json(names[i].Text);
        j += ':';
        j += Json(std::string(1, cells[i]));
    }
    return j + "}";
}

// Writes an array with one object per file, each on its own line. Unlike the text report, it lists
// passed rows too.
void WriteJson(std::ostream& out, const VectorFile& v, std::span<const FileResult> files) {
    out << "[\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileResult& f = files[i];
        out << "{\"file\":" << Json(f.Path) << ",\"passed\":" << f.Passed()
            << ",\"failed\":" << f.Failed()
            << ",\"error\":" << (f.Error.empty() ? "null" : Json(f.Error)) << ",\"rows\":[";
        // A row that never ran, as after a name error, has an empty Got and shows null for it.
        for (std::size_t k = 0; k < f.Rows.size(); ++k) {
            const RowResult& r = f.Rows[k];
            out << (k > 0 ? "," : "") << "{\"line\":" << r.Step->Line
                << ",\"inputs\":" << JsonCells(v.Inputs, r.Step->Inputs)
                << ",\"ticks\":" << r.Step->Ticks
                << ",\"expected\":" << JsonCells(v.Outputs, r.Step->Expected)
                << ",\"got\":" << (r.Got.empty() ? "null" : JsonCells(v.Outputs, r.Got))
                << ",\"passed\":" << (r.Reason.empty() ? "true" : "false")
                << ",\"reason\":" << (r.Reason.empty() ? "null" : Json(r.Reason)) << "}";
        }
        // JSON allows no comma after the last element, so it is left out there.
        out << "]}" << (i + 1 < files.size() ? "," : "") << '\n';
    }
    out << "]\n";
}
}  // namespace

// An empty Reason is what marks a row as passed; the three report writers apply the same test.
std::size_t FileResult::Passed() const {
    return static_cast<std::size_t>(std::count_if(
        Rows.begin(), Rows.end(), [](const RowResult& r) { return r.Reason.empty(); }));
}

// The names IN1 and IN2 with the cells "01" give "IN1=0 IN2=1". It serves both the row labels and
// the reasons for a mismatch, and cells must be at least as long as names.
std::string Assignments(const std::vector<VectorName>& names, const std::string& cells) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) {
        s += (i > 0 ? " " : "") + names[i].Text + "=" + cells[i];
    }
    return s;
}

// Only writes to out; flushing or committing it is left to the caller.
void WriteReport(std::ostream& out, ReportFormat format, const VectorFile& vectors,
                 std::span<const FileResult> files) {
    switch (format) {
        case ReportFormat::Text:
            WriteText(out, vectors, files);
            break;
        case ReportFormat::Junit:
            WriteJunit(out, vectors, files);
            break;
        case ReportFormat::Json:
            WriteJson(out, vectors, files);
            break;
    }
}
}  // namespace ww::cli
