// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "CircuitIo.h"
#include "Cli.h"
#include "Positions.h"
#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/SwitchGate.h"
#include "export/Render.h"
#include "export/Signals.h"
#include "export/Vcd.h"
#include "model/CirObj.h"
#include "model/CircuitFileError.h"

namespace ww::cli {
namespace {
// Carries out the info, run, table, render and resave commands on one circuit each. A command
// loads the circuit, reads or drives it, and writes rows, a picture or a file. Run and Table read
// their options before loading, flip switches, let the engine propagate, and print current values
// through RowPrinter. Wrong options or IDs leave as UsageError, and failed writes as
// CircuitFileError. A pass that does not settle is only warned of, and changes the status just
// under --strict.
constexpr int kMaxTableSwitches = 16;

enum class Format { Text, Csv };

// The last --format given decides, and none means text. Run and Table call this before loading, so
// a wrong format is reported without reading the circuit.
Format FormatOf(const Arguments& a) {
    const std::string* f = a.Last("--format");
    if (f == nullptr || *f == "text") {
        return Format::Text;
    }
    if (*f == "csv") {
        return Format::Csv;
    }
    throw UsageError("--format takes text or csv, not '" + *f + "'");
}

std::string ValueText(std::uint8_t v) {
    switch (v) {
        case kLow:
            return "0";
        case kHigh:
            return "1";
        case kUndriven:
            return "Z";
        default:
            // A value outside the three known ones is shown as its number, so it stays visible in
            // the output.
            return std::to_string(v);
    }
}

// Lines of cells: right-aligned in columns for reading, or comma-separated.
class RowPrinter {
  public:
    RowPrinter(std::ostream& out, Format format, std::vector<std::size_t> widths)
        : out_(out), format_(format), widths_(std::move(widths)) {}

    // In text format widths_ needs an entry for each cell; CSV does not use the widths.
    void Print(std::span<const std::string> cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (format_ == Format::Csv) {
                if (i > 0) {
                    out_ << ',';
                }
            } else {
                if (i > 0) {
                    out_ << ' ';
                }
                // The test also guards the unsigned subtraction below, which would wrap round for
                // a cell wider than its column. Such a cell is printed whole and pushes the rest
                // of its line to the right. In a column of 4, "7" gets three spaces.
                if (cells[i].size() < widths_[i]) {
                    out_ << std::string(widths_[i] - cells[i].size(), ' ');
                }
            }
            out_ << cells[i];
        }
        out_ << '\n';
    }

  private:
    std::ostream& out_;
    Format format_;
    std::vector<std::size_t> widths_;
};

// Header widths, each at least one value wide.
std::vector<std::size_t> WidthsOf(std::span<const std::string> names) {
    std::vector<std::size_t> widths;
    for (const std::string& n : names) {
        widths.push_back(std::max<std::size_t>(n.size(), 1));
    }
    return widths;
}

LSwitchGate* FindSwitch(const LCircuit& c, std::int32_t id) {
    for (LGate* g : c.Switches()) {
        if (g->ID == id) {
            // The cast is unchecked and relies on Switches() holding nothing but switch gates.
            return static_cast<LSwitchGate*>(g);
        }
    }
    return nullptr;
}

// "ID=V" with V 0 or 1.
std::pair<std::int32_t, std::uint8_t> ParseSet(const std::string& text) {
    const std::size_t eq = text.find('=');
    // Text without '=' gives an empty value and is refused by the same test as "3=2". Everything
    // after the first '=' counts, so "3=1=0" is refused as well, while "3=1" becomes ID 3 and
    // value 1.
    const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
    if (value != "0" && value != "1") {
        throw UsageError("--set takes ID=0 or ID=1, not '" + text + "'");
    }
    return {ParseId(text.substr(0, eq), "--set"), static_cast<std::uint8_t>(value == "1")};
}

// Pins are written by ID, separated by commas. A gate without such pins still gets the label, as
// "in=", so the fields keep their places.
void PrintPins(std::ostream& out, const char* label, std::span<LConnection* const> pins) {
    out << ' ' << label << '=';
    for (std::size_t i = 0; i < pins.size(); ++i) {
        out << (i > 0 ? "," : "") << pins[i]->ID;
    }
}

char CellText(std::int16_t cell) {
    // The loader admits only -1, 0 and 1.
    return cell == -1 ? 'x' : cell == 0 ? '0' : '1';
}
}  // namespace

void Info(const Arguments& a, std::ostream& out) {
    LCircuit c;
    // Whether the circuit settled is not looked at: the listing is the same kind of output either
    // way.
    Load(c, a.Positionals[0]);
    const auto positions = PositionNames(c);
    for (const LGate* g : c.Gates()) {
        out << "element " << g->ID << ' ' << g->ClassName() << ' ' << g->X << ' ' << g->Y;
        PrintPins(out, "in", g->Inputs());
        PrintPins(out, "out", g->Outputs());
        if (g->IsSwitch) {
            // A byte would be streamed as a raw character, so the state is widened to an int
            // first.
            out << " state=" << int{static_cast<const LSwitchGate*>(g)->State};
        } else if (g->IsClock) {
            out << " state=" << int{static_cast<const LClockGate*>(g)->State};
        } else if (const auto* prom = dynamic_cast<const LPROMChip*>(g)) {
            out << " storage=";
            for (std::size_t word = 0; word < prom->Storage.size(); ++word) {
                out << (word > 0 ? "," : "");
                // Cells follow each other without a separator and words are split by commas: cells
                // 0, 1, -1, 1 print as 01x1.
                for (std::int16_t cell : prom->Storage[word]) {
                    out << CellText(cell);
                }
            }
        }
        if (const auto it = positions.find(g); it != positions.end()) {
            out << " name=" << it->second;
        }
        out << '\n';
    }
    for (const LConnection* j : c.Connections()) {
        // Connections() holds pins as well, and those were already listed with their elements.
        if (j->IsJunction) {
            out << "junction " << j->ID << ' ' << j->X << ' ' << j->Y << '\n';
        }
    }
    for (const LWire* w : c.Wires()) {
        out << "wire " << w->ID << ' ' << w->First->ID << ' ' << w->Second->ID << '\n';
    }
}

int Run(const Arguments& a, std::ostream& out, std::ostream& err) {
    // The option texts are parsed before the file is opened, so a malformed number or --set ends
    // the command before any loading.
    const std::string* ticksText = a.Last("--ticks");
    const std::uint64_t ticks = ticksText == nullptr ? 0 : ParseCount(*ticksText, "--ticks");
    std::vector<std::pair<std::int32_t, std::uint8_t>> sets;
    for (const std::string& s : a.All("--set")) {
        sets.push_back(ParseSet(s));
    }
    std::vector<std::int32_t> watches;
    for (const std::string& w : a.All("--watch")) {
        watches.push_back(ParseId(w, "--watch"));
    }
    const Format format = FormatOf(a);
    const bool quiet = a.Has("--quiet");
    const bool stats = a.Has("--stats");
    const std::string* vcdPath = a.Last("--vcd");

    LCircuit c;
    WaveLimitWarning limit(err);
    limit.Check(Load(c, a.Positionals[0]), "the load");

    // IDs are resolved for the whole list before the first flip, so an unknown one ends the
    // command before a row is printed or a dump is opened.
    std::vector<std::pair<LSwitchGate*, std::uint8_t>> switches;
    for (const auto& [id, value] : sets) {
        LSwitchGate* s = FindSwitch(c, id);
        if (s == nullptr) {
            throw UsageError("--set: no switch has ID " + std::to_string(id));
        }
        switches.emplace_back(s, value);
    }
    // The columns stay put for the circuit's life: no item is removed during a run.
    std::vector<Signal> columns = ClockAndLampSignals(c);
    if (!watches.empty()) {
        std::unordered_map<std::int32_t, const LConnection*> byId;
        for (const LConnection* conn : c.Connections()) {
            // emplace keeps the first connection should an ID occur twice.
            byId.emplace(conn->ID, conn);
        }
        for (std::int32_t id : watches) {
            const auto it = byId.find(id);
            if (it == byId.end()) {
                throw UsageError("--watch: no connection has ID " + std::to_string(id));
            }
            // The column keeps a pointer to the live value, so each row reads the present state
            // without another lookup.
            columns.push_back({SignalName('N', id), &it->second->Value, it->second});
        }
    }

    std::vector<std::string> names{"tick"};
    for (const Signal& col : columns) {
        names.push_back(col.Name);
    }
    std::vector<std::size_t> widths = WidthsOf(names);
    // The tick column must hold the largest tick number: 100000 ticks need 6 places where "tick"
    // has 4.
    widths[0] = std::max(widths[0], std::to_string(ticks).size());
    // A dump on standard output takes the place of the rows.
    std::ostream noRows(nullptr);
    RowPrinter rows(vcdPath != nullptr && *vcdPath == kStandardStream ? noRows : out, format,
                    widths);

    // Declared before the writer so that it is destroyed after it, and the stream handed over
    // below lives long enough.
    std::unique_ptr<CommandOutput> vcdFile;
    std::unique_ptr<VcdWriter> vcd;
    if (vcdPath != nullptr) {
        vcdFile = std::make_unique<CommandOutput>(*vcdPath, out);
        // The first name, "tick", is left out because a dump carries its own time. The remaining
        // names line up by index with the values passed to Sample.
        vcd = std::make_unique<VcdWriter>(vcdFile->Stream(),
                                          std::string("wirewright-cli ") + Version(),
                                          std::span(names).subspan(1));
    }

    // As Flip Switch does.
    for (auto [s, value] : switches) {
        // A switch can only be flipped, so one that already has the value is left alone and causes
        // no pass. With a switch at 0, "--set 3=1 --set 3=0" flips it twice, with a pass after
        // each.
        if (s->State != value) {
            s->Flip();
            c.PropagateFromSwitches();
            limit.Check(c, "setting switch", static_cast<std::uint64_t>(s->ID));
        }
    }

    // A row is built only when it is printed, dumped or the last: a quiet run without a dump
    // costs the engine's time alone.
    std::vector<std::uint8_t> values(columns.size());
    std::vector<std::string> cells(names.size());
    auto readValues = [&] {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            values[i] = *columns[i].Value;
        }
    };
    auto printRow = [&](std::uint64_t t) {
        cells[0] = std::to_string(t);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            cells[i + 1] = ValueText(*columns[i].Value);
        }
        rows.Print(cells);
    };
    auto sample = [&](std::uint64_t t) {
        if (vcd) {
            readValues();
            vcd->Sample(t, values);
        }
    };

    rows.Print(names);
    // Time 0 shows the circuit after the switches were set and before the first tick.
    sample(0);
    if (!quiet) {
        printRow(0);
    }
    std::uint64_t waves = 0;
    // Taken here so that the work of loading and setting switches is not counted in the
    // statistics.
    const std::uint64_t evaluationsBefore = c.EvaluationCount;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t t = 1; t <= ticks; ++t) {
        // The clocks have to change first, as the pass that follows carries their new states into
        // the circuit.
        c.AdvanceClocks();
        c.PropagateFromClocks();
        limit.Check(c, "tick", t);
        // A pass cut at the limit counts the wave it did not run.
        waves += static_cast<std::uint64_t>(std::min(c.WaveCount, LCircuit::kWaveLimit));
        sample(t);
        if (!quiet) {
            printRow(t);
        }
    }
    const std::chrono::steady_clock::duration busy = std::chrono::steady_clock::now() - start;
    // Without --quiet the last row was printed in the loop. With it, this is the only row, and for
    // 0 ticks it is row 0.
    if (quiet) {
        printRow(ticks);
    }
    if (vcdFile) {
        // A run whose rows could not be written is no success, so its dump must not appear.
        out.flush();
        if (!out) {
            throw CircuitFileError(fileerr::kWrite);
        }
        vcdFile->Commit();
    }
    if (stats) {
        const std::uint64_t evaluations = c.EvaluationCount - evaluationsBefore;
        const double seconds = std::chrono::duration<double>(busy).count();
        // Avoids dividing by zero when the clock shows no time passed, as can happen with 0 ticks.
        const double rate = seconds > 0 ? static_cast<double>(evaluations) / seconds : 0.0;
        char line[200];
        std::snprintf(line, sizeof line,
                      "ticks=%" PRIu64 " waves=%" PRIu64 " evaluations=%" PRIu64
                      " seconds=%.6f evaluations_per_second=%.0f\n",
                      ticks, waves, evaluations, seconds, std::round(rate));
        err << line;
    }
    return limit.Status(a.Has("--strict"));
}

int Table(const Arguments& a, std::ostream& out, std::ostream& err) {
    const Format format = FormatOf(a);
    LCircuit c;
    WaveLimitWarning limit(err);
    limit.Check(Load(c, a.Positionals[0]), "the load");

    std::vector<LSwitchGate*> switches;
    for (LGate* g : c.Switches()) {
        switches.push_back(static_cast<LSwitchGate*>(g));
    }
    const int k = static_cast<int>(switches.size());
    // The bounds also keep the shifts below valid: k of at least 1 gives at least one bit, and 16
    // switches make 65536 rows.
    if (k < 1 || k > kMaxTableSwitches) {
        throw UsageError("a truth table needs 1 to " + std::to_string(kMaxTableSwitches) +
                         " switches; the circuit has " + std::to_string(k));
    }
    std::vector<const LOutputGate*> lamps;
    for (const LGate* g : c.OutputLamps()) {
        lamps.push_back(static_cast<const LOutputGate*>(g));
    }
    std::vector<std::string> names;
    for (const LSwitchGate* s : switches) {
        names.push_back(SignalName('S', s->ID));
    }
    for (const LOutputGate* l : lamps) {
        names.push_back(SignalName('L', l->ID));
    }
    RowPrinter rows(out, format, WidthsOf(names));
    rows.Print(names);

    std::vector<std::string> cells(names.size());
    for (std::uint32_t m = 0; m < (1u << k); ++m) {
        for (int i = 0; i < k; ++i) {
            // The first switch takes the highest bit. With k = 3 and m = 5, binary 101, the shifts
            // 2, 1 and 0 give the switches 1, 0 and 1.
            const auto bit = static_cast<std::uint8_t>((m >> (k - 1 - i)) & 1u);
            // The file may have saved switches that are on, so even the first row compares before
            // flipping.
            if (switches[static_cast<std::size_t>(i)]->State != bit) {
                switches[static_cast<std::size_t>(i)]->Flip();
            }
        }
        // One pass serves the whole row, after the last switch is in place, so the half-changed
        // combinations are never propagated. Run differs, with a pass after each switch.
        c.PropagateFromSwitches();
        // Rows are counted from 1 in the warning, so m = 0 is "row 1".
        limit.Check(c, "row", m + 1);
        for (std::size_t i = 0; i < switches.size(); ++i) {
            cells[i] = ValueText(switches[i]->State);
        }
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            // Lamp cells follow the switch cells, in the order in which the header names were
            // collected.
            cells[switches.size() + i] = ValueText(lamps[i]->State);
        }
        rows.Print(cells);
    }
    return limit.Status(a.Has("--strict"));
}

void RenderPng(const Arguments& a, std::ostream& out) {
    LCircuit c;
    Load(c, a.Positionals[0]);
    // The picture is complete in memory before the output is created, so a failure while drawing
    // leaves none behind.
    const std::vector<std::uint8_t> png = PicturePng(c, a.Has("--values"), a.Has("--full"));
    CommandOutput file(a.Positionals[1], out);
    file.Write(png);
    file.Commit();
}

void Resave(const Arguments& a, std::ostream& out) {
    LCircuit c;
    Load(c, a.Positionals[0]);
    // Standard output needs the bytes in memory and a checked flush, which CommandOutput provides;
    // a named file is left to the circuit's own saving. Either way IN has been loaded before OUT
    // is opened.
    if (a.Positionals[1] == kStandardStream) {
        CommandOutput o(a.Positionals[1], out);
        o.Write(c.SaveToBytes());
        o.Commit();
    } else {
        c.SaveToFile(a.Positionals[1]);
    }
}
}  // namespace ww::cli
