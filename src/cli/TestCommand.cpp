// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestCommand.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>

#include "CircuitIo.h"
#include "Cli.h"
#include "Positions.h"
#include "TestReport.h"
#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/CircuitFileError.h"

namespace ww::cli {
namespace {
// What the header's names stand for in one circuit.
struct Bindings {
    // Inputs[i] belongs to the i-th input name and Outputs[i] to the i-th output name, the same
    // order as the cells of a row. The pointers lead into the circuit, so replacing the circuit
    // requires binding again.
    std::vector<LSwitchGate*> Inputs;
    std::vector<const std::uint8_t*> Outputs;
};

// Checks the role flag before each downcast and returns the address of the live state, not a copy.
// A gate of any other kind gives null, which Output takes as no match.
const std::uint8_t* StateOf(const LGate& g) {
    if (g.IsSwitch) {
        return &static_cast<const LSwitchGate&>(g).State;
    }
    if (g.IsClock) {
        return &static_cast<const LClockGate&>(g).State;
    }
    if (g.IsOutputLamp) {
        return &static_cast<const LOutputGate&>(g).State;
    }
    return nullptr;
}

// Resolves the names of a vector file to pointers into one circuit. Bind makes a short-lived
// Binder that orders switches and lamps once, then looks up name after name; a failed lookup
// throws Unmatched, which Bind turns into a reason and false.
class Binder {
  public:
    // Every name bound, or the reason of the first that matches nothing.
    static bool Bind(const LCircuit& c, const VectorFile& v, Bindings& b, std::string& reason) {
        const Binder binder(c);
        try {
            // A reset binds again into the same object, so without this the new pointers would
            // follow those of the discarded circuit.
            b = {};
            for (const VectorName& n : v.Inputs) {
                b.Inputs.push_back(binder.Input(n));
            }
            for (const VectorName& n : v.Outputs) {
                b.Outputs.push_back(binder.Output(n));
            }
        } catch (const Unmatched& u) {
            // The bindings may be half filled at this point, so they must not be used after a
            // false result.
            reason = u.Reason;
            return false;
        }
        return true;
    }

  private:
    explicit Binder(const LCircuit& c)
        : c_(c), switches_(InReadingOrder(c.Switches())), lamps_(InReadingOrder(c.OutputLamps())) {}

    // Throws the reason when the name matches nothing.
    LSwitchGate* Input(const VectorName& n) const {
        if (n.What == VectorName::Kind::Position) {
            return static_cast<LSwitchGate*>(ByPosition(n, switches_, "switch", "switches"));
        }
        LGate* g = Gate(n.Number);
        if (g == nullptr || !g->IsSwitch) {
            Fail(n, "no switch has ID " + std::to_string(n.Number));
        }
        return static_cast<LSwitchGate*>(g);
    }

    const std::uint8_t* Output(const VectorName& n) const {
        using Kind = VectorName::Kind;
        if (n.What == Kind::Position) {
            return StateOf(*ByPosition(n, lamps_, "lamp", "lamps"));
        }
        // A gate is tried first. Kind::Any accepts a gate that has a state to read, while the
        // other kinds need the matching role. With Any, a gate therefore wins over a connection
        // with the same ID.
        if (n.What != Kind::Connection) {
            const LGate* g = Gate(n.Number);
            const bool fits = g != nullptr && (n.What == Kind::Any      ? StateOf(*g) != nullptr
                                               : n.What == Kind::Switch ? g->IsSwitch
                                               : n.What == Kind::Clock  ? g->IsClock
                                                                        : g->IsOutputLamp);
            if (fits) {
                return StateOf(*g);
            }
            // Only Any goes on to the connections; a name that asks for a switch, clock or lamp
            // fails here.
            if (n.What != Kind::Any) {
                const char* kind = n.What == Kind::Switch  ? "switch"
                                   : n.What == Kind::Clock ? "clock"
                                                           : "lamp";
                Fail(n, std::string("no ") + kind + " has ID " + std::to_string(n.Number));
            }
        }
        for (const LConnection* conn : c_.Connections()) {
            if (conn->ID == n.Number) {
                return &conn->Value;
            }
        }
        Fail(n, n.What == Kind::Any
                    ? "no switch, clock, lamp or connection has ID " + std::to_string(n.Number)
                    : "no connection has ID " + std::to_string(n.Number));
    }

    struct Unmatched {
        std::string Reason;
    };

    // Puts the name in front of the reason: the text "IN5" in a circuit with three switches gives
    // "IN5: the circuit has 3 switches".
    [[noreturn]] static void Fail(const VectorName& n, const std::string& reason) {
        throw Unmatched{n.Text + ": " + reason};
    }

    LGate* ByPosition(const VectorName& n, const std::vector<LGate*>& order, const char* one,
                      const char* many) const {
        // Positions count from 1, so number 1 is order[0] and a number equal to order.size() is
        // still in range.
        const auto k = static_cast<std::size_t>(n.Number);
        if (k > order.size()) {
            Fail(n, "the circuit has " + std::to_string(order.size()) + " " +
                        (order.size() == 1 ? one : many));
        }
        return order[k - 1];
    }

    LGate* Gate(std::int32_t id) const {
        for (LGate* g : c_.Gates()) {
            if (g->ID == id) {
                return g;
            }
        }
        return nullptr;
    }

    const LCircuit& c_;
    std::vector<LGate*> switches_;
    std::vector<LGate*> lamps_;
};

// Any value other than kLow and kHigh is shown as Z.
char ValueCell(std::uint8_t v) {
    return v == kLow ? '0' : v == kHigh ? '1' : 'Z';
}

// What a "-" among the circuit files loads: standard input, read before the jobs start.
struct DashInput {
    std::vector<std::uint8_t> Bytes;
    std::string Error;  // why standard input could not be read
};

// Runs the steps on one circuit file.
class FileRun {
  public:
    // dash: what the file loads in place of reading its path, or null.
    FileRun(const VectorFile& v, FileResult& r, const DashInput* dash)
        : v_(v), r_(r), dash_(dash) {}

    // Loads, binds, then runs the steps, and stops at the first stage that fails. Exceptions from
    // loading and from the steps are kept in r_.Error, because one that left a worker thread would
    // end the whole program.
    void Go() {
        try {
            circuit_ = std::make_unique<LCircuit>();
            if (dash_ == nullptr) {
                settled_ = Load(*circuit_, r_.Path);
            } else if (dash_->Error.empty()) {
                circuit_->LoadFromBytes(dash_->Bytes);
                settled_ = BringUpToDate(*circuit_);
            } else {
                throw CircuitFileError(dash_->Error);
            }
            // Saved after the propagation passes and before any step. Each reset restarts from
            // these bytes, so neither the path nor standard input has to be read again.
            if (v_.HasReset) {
                opened_ = circuit_->SaveToBytes();
            }
        } catch (const std::exception& e) {
            r_.Error = e.what();
            return;
        }
        if (!Binder::Bind(*circuit_, v_, b_, r_.NameError)) {
            // Every row is recorded as failed with the same reason, so the counts still cover the
            // whole vector file. Got stays empty, as nothing ran.
            for (const VectorStep& s : v_.Steps) {
                if (s.What == VectorStep::Kind::Row) {
                    r_.Rows.push_back({&s, {}, r_.NameError});
                }
            }
            return;
        }
        try {
            Steps();
        } catch (const std::exception& e) {
            // Out of memory in a long run: this file's failure, not the others'.
            r_.Error = e.what();
        }
    }

  private:
    void Steps() {
        for (const VectorStep& s : v_.Steps) {
            switch (s.What) {
                case VectorStep::Kind::Reset:
                    // This destroys the old circuit and leaves the pointers in b_ dangling until
                    // Bind renews them below.
                    circuit_ = std::make_unique<LCircuit>();
                    circuit_->LoadFromBytes(opened_);
                    // Assigned, not combined with the old value, so a pass that did not settle
                    // before the reset is not held against the next row.
                    settled_ = BringUpToDate(*circuit_);
                    Binder::Bind(*circuit_, v_, b_, r_.NameError);
                    break;
                case VectorStep::Kind::Ticks:
                    Tick(s.Ticks);
                    break;
                case VectorStep::Kind::Row:
                    Row(s);
                    break;
            }
        }
    }

    // Each tick advances the clocks and then propagates from them. Once a pass fails to settle,
    // settled_ stays false through the remaining ticks, even if later passes settle.
    void Tick(std::uint64_t ticks) {
        for (std::uint64_t t = 0; t < ticks; ++t) {
            circuit_->AdvanceClocks();
            circuit_->PropagateFromClocks();
            settled_ = settled_ && Settled(*circuit_);
        }
    }

    // Sets the inputs, runs the row's own ticks, and only then reads the outputs. Switch and clock
    // states carry over to the next row unless a reset comes between.
    void Row(const VectorStep& s) {
        // As --set does: each switch flipped and propagated in turn, only when it differs.
        for (std::size_t i = 0; i < s.Inputs.size(); ++i) {
            // A '-' leaves the switch in the state it already has.
            if (s.Inputs[i] == '-') {
                continue;
            }
            LSwitchGate* sw = b_.Inputs[i];
            if (sw->State != (s.Inputs[i] == '1' ? kHigh : kLow)) {
                sw->Flip();
                circuit_->PropagateFromSwitches();
                settled_ = settled_ && Settled(*circuit_);
            }
        }
        Tick(s.Ticks);
        RowResult row{&s, {}, {}};
        for (const std::uint8_t* value : b_.Outputs) {
            row.Got += ValueCell(*value);
        }
        // Tested before the outputs are compared, so an unsettled row fails even when its values
        // happen to match. The flag also covers tick steps since the previous row and, for the
        // first row, the load.
        if (!settled_ && !s.MayOscillate) {
            row.Reason = "does not settle";
        } else {
            for (std::size_t i = 0; i < row.Got.size(); ++i) {
                // An 'x' accepts any value. Expected "1x0" passes against "110" but fails against
                // "111" at the third cell.
                if (s.Expected[i] != 'x' && s.Expected[i] != row.Got[i]) {
                    row.Reason = "expected " + Assignments(v_.Outputs, s.Expected) + ", got " +
                                 Assignments(v_.Outputs, row.Got);
                    // One mismatch is enough, since the reason already lists all outputs.
                    break;
                }
            }
        }
        r_.Rows.push_back(std::move(row));
        // Starts the next row afresh, so one oscillation is not charged to the rows after it.
        settled_ = true;
    }

    const VectorFile& v_;
    FileResult& r_;
    const DashInput* dash_;
    // Owns the gates and connections that b_ points into.
    std::unique_ptr<LCircuit> circuit_;
    std::vector<std::uint8_t> opened_;
    Bindings b_;
    // False once a pass since the last recorded row or reset has hit the wave limit.
    bool settled_ = true;
};

std::string ReadVectorText(const std::string& path) {
    if (path == kStandardStream) {
        const std::vector<std::uint8_t> bytes = ReadStandardInput();
        return std::string(bytes.begin(), bytes.end());
    }
    // A folder opens, but every read of it fails; it is no file, as for the circuits.
    std::error_code ec;
    // Stays closed for a folder, so the test below reports it like a file that cannot be opened.
    std::ifstream file;
    if (!std::filesystem::is_directory(path, ec)) {
        file.open(path, std::ios::binary);
    }
    if (!file.is_open()) {
        throw CircuitFileError(fileerr::WithName(fileerr::kCannotOpen, path));
    }
    try {
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.bad()) {
            return text;
        }
    } catch (const std::ios_base::failure&) {
        // A file stream raises its read errors.
    }
    throw CircuitFileError(fileerr::kRead);
}

ReportFormat ReportFormatOf(const Arguments& a) {
    const std::string* f = a.Last("--format");
    if (f == nullptr || *f == "text") {
        return ReportFormat::Text;
    }
    if (*f == "junit") {
        return ReportFormat::Junit;
    }
    if (*f == "json") {
        return ReportFormat::Json;
    }
    throw UsageError("--format takes text, junit or json, not '" + *f + "'");
}

std::size_t JobsOf(const Arguments& a) {
    const std::string* j = a.Last("--jobs");
    if (j == nullptr) {
        // hardware_concurrency may return 0 when the number is not known; max turns that into one
        // job.
        return std::max(1u, std::thread::hardware_concurrency());
    }
    const std::uint64_t jobs = ParseCount(*j, "--jobs");
    if (jobs < 1) {
        throw UsageError("--jobs takes 1 or more, not '" + *j + "'");
    }
    return static_cast<std::size_t>(jobs);
}

// Each file on its own, several at a time; the results stay in argument order. Standard input
// goes to the first "-" in argument order, whichever job comes to a "-" first; a later "-" finds
// it used up.
void RunAll(const VectorFile& v, std::vector<FileResult>& results, std::size_t jobs) {
    // One entry per file, null where a path is to be read. The others point to the two locals
    // below, which are only read once the workers start.
    std::vector<const DashInput*> dashes(results.size(), nullptr);
    DashInput first;
    // Both members are empty, so a later "-" loads zero bytes, as from a stream already at its
    // end.
    const DashInput usedUp;
    bool read = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].Path != kStandardStream) {
            continue;
        }
        if (read) {
            dashes[i] = &usedUp;
            continue;
        }
        try {
            first.Bytes = ReadStandardInput();
        } catch (const CircuitFileError& e) {
            // Kept rather than passed on, so that only the file given as "-" fails and the others
            // still run.
            first.Error = e.what();
        }
        dashes[i] = &first;
        read = true;
    }
    // The atomic increment hands each index to exactly one worker, so no two write to the same
    // result and the results need no lock.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < results.size(); i = next++) {
            FileRun(v, results[i], dashes[i]).Go();
        }
    };
    // Declared after all that work captures: a jthread joins when destroyed, so the workers finish
    // before those locals go away.
    std::vector<std::jthread> threads;
    // Counts from 1 because the calling thread works too: 4 jobs and 3 files start 2 extra
    // threads.
    for (std::size_t t = 1; t < std::min(jobs, results.size()); ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            // The system gives no more threads: those there are share the files.
            break;
        }
    }
    // Even if no thread could be started, this call alone goes through all the files.
    work();
}
}  // namespace

// Checks the options, parses the vectors and opens the output before any circuit is loaded. The
// first positional is the vector file and the rest are circuits, so the caller must have made sure
// that there is at least one.
int Test(const Arguments& a, std::ostream& out, std::ostream& err) {
    const ReportFormat format = ReportFormatOf(a);
    const std::size_t jobs = JobsOf(a);
    const std::string& vectorPath = a.Positionals[0];
    VectorFile vectors;
    try {
        vectors = ParseVectorFile(ReadVectorText(vectorPath), vectorPath);
    } catch (const VectorFileError& e) {
        err << "wirewright-cli: " << e.what() << '\n';
        return kExitUsage;
    }
    const std::string* outputPath = a.Last("--output");
    // Opened before the run, so that an output that cannot be made fails before the work.
    CommandOutput output(outputPath == nullptr ? std::string(kStandardStream) : *outputPath, out);

    std::vector<FileResult> results(a.Positionals.size() - 1);
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i].Path = a.Positionals[i + 1];
    }
    RunAll(vectors, results, jobs);

    int status = kExitOk;
    for (const FileResult& r : results) {
        // A file error outranks failed rows in either order. A failing file followed by an
        // unreadable one moves the status from 3 to 1, and a failing file after that cannot change
        // it back.
        if (!r.Error.empty()) {
            err << "wirewright-cli: " << r.Path << ": " << r.Error << '\n';
            status = kExitFileError;
        } else if (r.Failed() > 0 && status == kExitOk) {
            status = kExitFailed;
        }
    }
    // Written whatever the status, so a report also exists for failed runs; an output file appears
    // only with the Commit that follows.
    WriteReport(output.Stream(), format, vectors, results);
    output.Commit();
    return status;
}
}  // namespace ww::cli
