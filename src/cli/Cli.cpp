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
#include "model/CircuitFileError.h"
#include "model/OutputFile.h"

namespace ww::cli {
namespace {
constexpr std::string_view kUsage =
    "wirewright-cli info FILE\n"
    "wirewright-cli run FILE [--ticks N] [--set ID=V]... [--watch ID]... [--format text|csv] "
    "[--quiet] [--stats] [--vcd OUT.vcd]\n"
    "wirewright-cli table FILE [--format text|csv]\n"
    "wirewright-cli render FILE OUT.png [--values] [--full]\n"
    "wirewright-cli resave IN OUT\n"
    "wirewright-cli --help | --version\n";

constexpr std::string_view kAbout =
    "\n"
    "Runs, tabulates, inspects and draws circuit files without a display.\n"
    "  info    list the elements, junctions and wires in file order\n"
    "  run     run clock ticks and print clocks, lamps and watched connections\n"
    "  table   print the truth table over the switches\n"
    "  render  draw the circuit into a PNG picture\n"
    "  resave  load IN and save it to OUT\n"
    "'wirewright-cli COMMAND --help' describes a command.\n"
    "Exit status: 0 done, 1 file error, 2 usage error.\n";

struct Command {
    std::string_view Name;
    std::vector<std::string_view> Positionals;
    std::vector<OptionSpec> Options;
    std::string_view Help;
    void (*Execute)(const Arguments& a, std::ostream& out, std::ostream& err);
};

const std::array<Command, 5>& Commands() {
    static const std::array<Command, 5> commands = {{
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
         [](const Arguments& a, std::ostream& out, std::ostream&) { Info(a, out); }},
        {"run",
         {"FILE"},
         {{"--ticks", true},
          {"--set", true},
          {"--watch", true},
          {"--format", true},
          {"--quiet", false},
          {"--stats", false},
          {"--vcd", true}},
         "wirewright-cli run FILE [--ticks N] [--set ID=V]... [--watch ID]... "
         "[--format text|csv] [--quiet] [--stats] [--vcd OUT.vcd]\n"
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
         "                     tick, for waveform viewers\n",
         Run},
        {"table",
         {"FILE"},
         {{"--format", true}},
         "wirewright-cli table FILE [--format text|csv]\n"
         "\n"
         "Prints the truth table over the circuit's 1 to 16 switches: one row for each\n"
         "combination, counting up with the first switch as the most significant bit, with the\n"
         "switch states (S<ID>) and then the output lamps (L<ID>). Clocks are not advanced, and\n"
         "flip-flops, counters and memories keep their state from one row to the next, so a\n"
         "circuit with memory gives the table of this walk through the combinations.\n"
         "\n"
         "  --format text|csv  aligned columns (default) or comma-separated values\n",
         [](const Arguments& a, std::ostream& out, std::ostream&) { Table(a, out); }},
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
         "  --full    the whole 2500 x 2500 sheet\n",
         [](const Arguments& a, std::ostream&, std::ostream&) { RenderPng(a); }},
        {"resave",
         {"IN", "OUT"},
         {},
         "wirewright-cli resave IN OUT\n"
         "\n"
         "Loads IN and saves the circuit to OUT. A file written by Wirewright comes out byte\n"
         "for byte the same.\n",
         [](const Arguments& a, std::ostream&, std::ostream&) { Resave(a); }},
    }};
    return commands;
}

const Command* FindCommand(std::string_view name) {
    for (const Command& c : Commands()) {
        if (c.Name == name) {
            return &c;
        }
    }
    return nullptr;
}

int UsageFailure(std::ostream& err, const std::string& reason) {
    err << "wirewright-cli: " << reason << '\n' << kUsage;
    return kExitUsage;
}

int Dispatch(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return UsageFailure(err, "no command given");
    }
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
    const std::string prefix = std::string(command->Name) + ": ";
    try {
        const Arguments a = ParseArguments(args.subspan(1), command->Options);
        if (a.Help) {
            out << command->Help;
            return kExitOk;
        }
        if (a.Positionals.size() < command->Positionals.size()) {
            throw UsageError("missing " + std::string(command->Positionals[a.Positionals.size()]));
        }
        if (a.Positionals.size() > command->Positionals.size()) {
            throw UsageError("unexpected argument '" + a.Positionals[command->Positionals.size()] +
                             "'");
        }
        command->Execute(a, out, err);
    } catch (const UsageError& e) {
        return UsageFailure(err, prefix + e.what());
    }
    return kExitOk;
}
}  // namespace

namespace {
void EndBySignal(int signal) {
    ww::OutputFile::RemoveTemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
}  // namespace

void InstallSignalHandlers() {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        if (sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
            struct sigaction act {};
            act.sa_handler = EndBySignal;
            sigemptyset(&act.sa_mask);
            sigaction(s, &act, nullptr);
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

const char* Version() {
    return WW_VERSION;
}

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
    out.flush();
    if (status == kExitOk && !out) {
        err << "wirewright-cli: " << fileerr::kWrite << '\n';
        return kExitFileError;
    }
    return status;
}
}  // namespace ww::cli
