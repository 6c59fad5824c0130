// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The vector files of "wirewright-cli test": a header of names, then rows of input and expected
// cells, "reset" and "ticks N" lines.
namespace ww::cli {
// A malformed vector file; what() is "PATH:LINE: reason".
class VectorFileError : public std::runtime_error {
  public:
    explicit VectorFileError(const std::string& message) : std::runtime_error(message) {}
};

// A name of the header: what it stands for is resolved per circuit.
struct VectorName {
    enum class Kind {
        Position,    // IN<k> (a switch) or OUT<k> (a lamp), k from 1
        Switch,      // S<ID>
        Clock,       // C<ID>
        Lamp,        // L<ID>
        Connection,  // N<ID>, a pin or a junction
        Any,         // a bare ID: a switch as an input; a lamp, clock, switch or connection else
    };
    std::string Text;  // as written
    Kind What = Kind::Any;
    std::int32_t Number = 0;  // the ID, or k of a position name
};

struct VectorStep {
    enum class Kind { Row, Reset, Ticks };
    Kind What = Kind::Row;
    int Line = 0;
    std::string Inputs;         // one of 0, 1, - per input name
    std::string Expected;       // one of 0, 1, Z, x per output name
    std::uint64_t Ticks = 0;    // @N of a row, N of a ticks line
    bool MayOscillate = false;  // the row ends with ~
};

struct VectorFile {
    std::vector<VectorName> Inputs;
    std::vector<VectorName> Outputs;
    std::vector<VectorStep> Steps;
    bool HasReset = false;
};

// Parses the text; path only names the file in the messages.
VectorFile ParseVectorFile(std::string_view text, const std::string& path);
}  // namespace ww::cli
