// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include <array>
#include <csignal>
#include <exception>
#include <string_view>
#include <vector>

#include <signal.h>

#include "Arguments.h"
#include "Commands.h"
#include "TestCommand.h"
#include "model/CircuitFileError.h"
#include "model/OutputFile.h"

namespace ww::cli {
namespace {
// Picks the command named by the first word from a table of positionals, options, help text and
// functions, and runs it. Main calls Dispatch, which looks the command up, parses the remaining
// words, checks the number of positionals and only then executes. Usage errors become status 2
// inside Dispatch, while other exceptions travel up to Main and become status 1. The signal
// handlers are separate, process-wide set-up that Main does not call.
constexpr std::string_view kUsage =
    "wirewright-cli info FILE\n"
    "wirewright-cli run FILE [--ticks N] [--set ID=V]... [--watch ID]... [--format text|csv] "
    "[--quiet] [--stats] [--vcd OUT.vcd] [--strict]\n"
    "wirewright-cli table FILE [--format text|csv] [--strict]\n"
    "wirewright-cli render FILE OUT.png [--values] [--full]\n"
    "wirewright-cli resave IN OUT\n"
    "wirewright-cli test VECTORS FILE... [--format text|junit|json] [--output FILE] [--jobs N]\n"
    "wirewright-cli --help | --version\n";

// Printed after kUsage for a top-level --help only; a usage error shows kUsage alone. The leading
// newline sets the two texts apart.
constexpr std::string_view kAbout =
    "\n"
    "Runs, tabulates, tests, inspects and draws circuit files without a display.\n"
    "  info    list the elements, junctions and wires in file order\n"
    "  run     run clock ticks and print clocks, lamps and watched connections\n"
    "  table   print the truth table over the switches\n"
    "  render  draw the circuit into a PNG picture\n"
    "  resave  load IN and save it to OUT\n"
    "  test    check circuits against the expected values of a vector file\n"
    "'wirewright-cli COMMAND --help' describes a command. A FILE, IN or OUT of '-' is\n"
    "standard input or output.\n"
    "Exit status: 0 done, 1 file error, 2 usage error, 3 a test row failed (or, with\n"
    "--strict, a pass did not settle).\n";

// Plain text that nothing parses. The options are really enforced by the test entry's list in
// Commands(), so a changed option has to be edited there, here and in kUsage.
constexpr std::string_view kTestHelp =
    "wirewright-cli test VECTORS FILE... [--format text|junit|json] [--output FILE] [--jobs N]\n"
    "\n"
    "Loads each circuit FILE, applies the rows of the vector file VECTORS in order and\n"
    "reports which rows passed. The first line of VECTORS names the inputs, then '|', then\n"
    "the expected outputs; '#' starts a comment:\n"
    "\n"
    "  IN1 IN2 IN3 | OUT1 OUT2\n"
    "  0   1   1   | 0    1\n"
    "  1   1   1   | 1    1 @2\n"
    "\n"
    "A name is a position name, IN1, IN2, ... for the switches and OUT1, OUT2, ... for the\n"
    "lamps in reading order of their places on the sheet (top to bottom, then left to\n"
    "right), which 'info' lists, or an identifier: S<ID>, C<ID>, L<ID>, N<ID> (a pin or a\n"
    "junction) or a bare ID. Input cells are 0, 1 (the switch is set as --set does) or -\n"
    "(left as it is); expected cells 0, 1, Z (undriven) or x (any). A row ending in @N runs\n"
    "N ticks before the comparison, and state carries from row to row. A line 'reset'\n"
    "reloads the circuit, a line 'ticks N' runs N ticks without comparing. A row fails with\n"
    "\"does not settle\" when a pass since the previous row stopped at the wave limit, unless\n"
    "it ends with ~.\n"
    "\n"
    "  --format text|junit|json  failing rows and a summary per file (default), JUnit XML,\n"
    "                            or one JSON object per file with every row\n"
    "  --output FILE             write the report to FILE instead of standard output\n"
    "  --jobs N                  test N files at a time (default: the processors); the\n"
    "                            report keeps the order of the arguments\n"
    "\n"
    "Exit status: 0 every row passed, 1 a file could not be read (the others are still\n"
    "tested), 2 usage error or a malformed vector file, 3 a row failed.\n"
    "\n"
    "The examples' full adder passes its vector file; the counter has two switches:\n"
    "  $ wirewright-cli test examples/fulladder.vec examples/fulladder.cir examples/counter4.cir\n"
    "  examples/fulladder.cir: 8 passed, 0 failed\n"
    "  examples/counter4.cir: IN3: the circuit has 2 switches\n"
    "  examples/counter4.cir: 0 passed, 8 failed\n"
    "  total: 2 files, 8 passed, 8 failed\n";

// One row of the command table. Dispatch checks the words against Positionals and Options before
// it calls Execute, so a command may index its required positionals without testing the count.
struct Command {
    std::string_view Name;
    // The names serve two ends: their number is the least number of positionals accepted, and
    // their text appears in the "missing ..." message.
    std::vector<std::string_view> Positionals;  // the last one repeats when it ends with "..."
    std::vector<OptionSpec> Options;
    std::string_view Help;
    // A plain function pointer, so an entry can be a function or a lambda without captures. Its
    // result becomes the exit status; failures may also leave as exceptions.
    int (*Execute)(const Arguments& a, std::ostream& out, std::ostream& err);
};

const std::array<Command, 6>& Commands() {
    // Built on the first call and kept until the program ends, so pointers from FindCommand and
    // option names kept in Arguments stay valid. The size must match the entries: one too many
    // does not compile, while a missing one leaves an entry with an empty name and a null Execute.
    static const std::array<Command, 6> commands = {{
        {"info",
         {"FILE"},
         {},
         "wirewright-cli info FILE\n"
         "\n"
         "Lists every item of FILE in file order, one line each:\n"
         "  element ID CLASS X Y in=PINS out=PINS [state=N] [storage=WORDS]\n"
         "  junction ID X Y\n"
         "  wire ID FIRST SECOND\n"
         "Switches and clocks show their state; a PROM shows its 16 words of 4 cells, each cell\n"
         "0, 1 or x (undriven).\n",
         [](const Arguments& a, std::ostream& out, std::ostream&) {
             // Info returns nothing, so reaching the next line means success; a failure has
             // already left as an exception.
             Info(a, out);
             return kExitOk;
         }},
        {"run",
         {"FILE"},
         {{"--ticks", true},
          {"--set", true},
          {"--watch", true},
          {"--format", true},
          {"--quiet", false},
          {"--stats", false},
          {"--vcd", true},
          {"--strict", false}},
         "wirewright-cli run FILE [--ticks N] [--set ID=V]... [--watch ID]... "
         "[--format text|csv] [--quiet] [--stats] [--vcd OUT.vcd] [--strict]\n"
         "\n"
         "Loads FILE, sets the switches given, prints row 0, then runs N simulation ticks\n"
         "(every clock toggles, then the change propagates) and prints a row after each.\n"
         "Columns: tick, every clock (C<ID>) and output lamp (L<ID>) in element order, then each\n"
         "watched connection (N<ID>). Values are 0, 1, or Z for undriven.\n"
         "\n"
         "  --ticks N          ticks to run (default 0)\n"
         "  --set ID=V         flip switch ID to V (0 or 1) before the run, in the order given\n"
         "  --watch ID         add a column for connection ID, a pin or a junction\n"
         "  --format text|csv  aligned columns (default) or comma-separated values\n"
         "  --quiet            print the header and the last row only\n"
         "  --stats            print on standard error the ticks, the waves evaluated (none\n"
         "                     when the circuit has no clock), the evaluations and the time\n"
         "                     of the ticks\n"
         "  --vcd OUT.vcd      also write the run as a Value Change Dump, one time unit per\n"
         "                     tick, for waveform viewers ('-' for standard output, in\n"
         "                     place of the rows)\n"
         "  --strict           exit with status 3 when a pass stopped at the wave limit\n"
         "\n"
         "A pass that stops at the limit of 2500 waves without settling gives one warning on\n"
         "standard error.\n",
         Run},
        {"table",
         {"FILE"},
         {{"--format", true}, {"--strict", false}},
         "wirewright-cli table FILE [--format text|csv] [--strict]\n"
         "\n"
         "Prints the truth table over the circuit's 1 to 16 switches: one row for each\n"
         "combination, counting up with the first switch as the most significant bit, with the\n"
         "switch states (S<ID>) and then the output lamps (L<ID>). Clocks are not advanced, and\n"
         "flip-flops, counters and memories keep their state from one row to the next, so a\n"
         "circuit with memory gives the table of this walk through the combinations.\n"
         "\n"
         "  --format text|csv  aligned columns (default) or comma-separated values\n"
         "  --strict           exit with status 3 when a row did not settle\n"
         "\n"
         "A row whose pass stops at the limit of 2500 waves without settling gives one\n"
         "warning on standard error.\n",
         Table},
        {"render",
         {"FILE", "OUT.png"},
         {{"--values", false}, {"--full", false}},
         "wirewright-cli render FILE OUT.png [--values] [--full]\n"
         "\n"
         "Draws the circuit as the sheet shows it at scroll position (0, 0) and writes a PNG.\n"
         "The picture is cut to the box around every element, junction and wire end, with a\n"
         "margin of 8 pixels.\n"
         "\n"
         "  --values  draw wires carrying 1 in red\n"
         "  --full    the whole 2500 x 2500 sheet\n"
         "\n"
         "OUT.png '-' writes the picture to standard output.\n",
         [](const Arguments& a, std::ostream& out, std::ostream&) {
             RenderPng(a, out);
             return kExitOk;
         }},
        {"resave",
         {"IN", "OUT"},
         {},
         "wirewright-cli resave IN OUT\n"
         "\n"
         "Loads IN and saves the circuit to OUT. A file written by Wirewright comes out byte\n"
         "for byte the same. IN '-' reads standard input, OUT '-' writes standard output.\n",
         [](const Arguments& a, std::ostream& out, std::ostream&) {
             Resave(a, out);
             return kExitOk;
         }},
        {"test",
         {"VECTORS", "FILE..."},
         {{"--format", true}, {"--output", true}, {"--jobs", true}},
         kTestHelp,
         Test},
    }};
    return commands;
}

// Names must match exactly, with no abbreviations or change of case. Null means no such command,
// and Dispatch turns that into a usage error.
const Command* FindCommand(std::string_view name) {
    for (const Command& c : Commands()) {
        if (c.Name == name) {
            return &c;
        }
    }
    return nullptr;
}

// Writes to err only, so a mistyped command leaves nothing on standard output for a pipe to read.
// Returning the status lets callers report and leave in one statement.
int UsageFailure(std::ostream& err, const std::string& reason) {
    err << "wirewright-cli: " << reason << '\n' << kUsage;
    return kExitUsage;
}

int Dispatch(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return UsageFailure(err, "no command given");
    }
    // Looked for only as the first word. After a command name, --help is found by ParseArguments
    // and prints that command's own text.
    if (args[0] == "--help") {
        out << kUsage << kAbout;
        return kExitOk;
    }
    if (args[0] == "--version") {
        out << "wirewright-cli " << Version() << '\n';
        return kExitOk;
    }
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        return UsageFailure(err, "unknown command '" + args[0] + "'");
    }
    // Names the command in its usage errors, as in "wirewright-cli: run: --set: no switch has ID
    // 7".
    const std::string prefix = std::string(command->Name) + ": ";
    try {
        // Leaves out the command name, so Positionals[0] is the first word the command itself
        // expects.
        const Arguments a = ParseArguments(args.subspan(1), command->Options);
        // Must come before the positional count, since ParseArguments returns early for --help
        // with the positionals still empty. Otherwise "run --help" would complain of a missing
        // FILE.
        if (a.Help) {
            out << command->Help;
            return kExitOk;
        }
        if (a.Positionals.size() < command->Positionals.size()) {
            // The number of positionals given is also the index of the first one missing. For
            // "test v.vec" that is index 1, "FILE...", which is reported as "missing FILE" once
            // the dots are cut.
            std::string_view missing = command->Positionals[a.Positionals.size()];
            if (missing.ends_with("...")) {
                missing.remove_suffix(3);
            }
            throw UsageError("missing " + std::string(missing));
        }
        const bool repeats =
            !command->Positionals.empty() && command->Positionals.back().ends_with("...");
        // A repeating last name accepts further words. Otherwise the first surplus word is named:
        // "info a b" has one expected positional, so index 1 gives 'b'.
        if (!repeats && a.Positionals.size() > command->Positionals.size()) {
            throw UsageError("unexpected argument '" + a.Positionals[command->Positionals.size()] +
                             "'");
        }
        // Stays inside the try because commands throw UsageError too, for instance when Run finds
        // after loading that a switch ID does not exist. Other exceptions pass through to Main.
        return command->Execute(a, out, err);
    } catch (const UsageError& e) {
        return UsageFailure(err, prefix + e.what());
    }
}
}  // namespace

namespace {
// Cleans up, then lets the signal end the process, so that the parent sees a death by signal and
// not an ordinary exit. A shell shows that as 128 plus the signal number, 130 for SIGINT.
void EndBySignal(int signal) {
    ww::OutputFile::RemoveTemporaries();
    // The default action has to be back before raise, or the signal would only lead into this
    // handler again. As the signal is blocked while its handler runs, the raised one takes effect
    // on return.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
}  // namespace

void InstallSignalHandlers() {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        // With a null second argument sigaction only reports the present setting. A signal ignored
        // from the start, as SIGHUP is under nohup, is left alone so that the process goes on
        // surviving it.
        if (sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
            // The braces zero the structure, which leaves sa_flags without options.
            struct sigaction act {};
            act.sa_handler = EndBySignal;
            // Blocks no further signals during the handler beyond the one being handled.
            sigemptyset(&act.sa_mask);
            sigaction(s, &act, nullptr);
        }
    }
    // By default this signal ends the process when a file grows past its size limit. Ignored, the
    // write returns an error instead, which can be reported like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
}

const char* Version() {
    return WW_VERSION;
}

// Turns exceptions into a message and status 1. Usage errors raised while a command is parsed or
// run do not get here, as Dispatch has already answered them with status 2.
int Main(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    int status = kExitOk;
    try {
        status = Dispatch(args, out, err);
    } catch (const CircuitFileError& e) {
        err << "wirewright-cli: " << e.what() << '\n';
        return kExitFileError;
    } catch (const std::exception& e) {
        // Anything else the engine raises (out of memory on a huge file) is still a failure
        // of this file, not a crash.
        err << "wirewright-cli: " << e.what() << '\n';
        return kExitFileError;
    }
    // Results may still sit in the buffer, so a full disk or closed pipe can show only at this
    // point, after the command has returned success.
    out.flush();
    // Lost output outranks the other statuses: a run ending in 0 or 3 becomes 1 when out has
    // failed. A status already 1 is left as it is, without a second message.
    if (status != kExitFileError && !out) {
        err << "wirewright-cli: " << fileerr::kWrite << '\n';
        return kExitFileError;
    }
    return status;
}
}  // namespace ww::cli
