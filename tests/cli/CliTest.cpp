// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Support.h"
#include "cli/Cli.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "export/Vcd.h"
#include "model/CirObj.h"

namespace fs = std::filesystem;
using namespace ww::test;

namespace {
// Exercises the command line program by running its commands inside the test process and comparing
// status, standard output and standard error with exact text. Statuses follow one scheme: 1 for a
// file or stream failure, 2 for wrong usage, 3 when --strict meets a circuit that does not settle.
// Circuits come from the data directory or are built in code and saved into the fixture's
// temporary directory, whose file count shows whether a command left anything behind. Tests that
// close standard input, send signals or lower a limit fork a child first, so the test process
// keeps its own state. The last test drives the VCD writer directly.
const fs::path kData = WW_TEST_DATA_DIR;
// Switches 1 and 3, clock 5, AND 7 (output pin 10), lamps 15 and 17, junction 19.
const std::string kSetWatch = (kData / "run-set-watch-csv" / "circuit.cir").string();
// A clock, no switch.
const std::string kNoSwitch = (kData / "run-quiet-vcd" / "circuit.cir").string();
const std::string kDamaged = (kData / "damaged" / "bad-signature-error.cir").string();
const std::string kMissing = "/nonexistent/none.cir";

// The block --help starts with, which usage errors repeat.
std::string Usage() {
    // The + 1 keeps the newline that ends the last usage line and drops the blank line after it.
    // Without a blank line in the help, npos + 1 wraps to 0 and the result is empty, which the
    // exact comparison in the HelpAndVersion test would catch.
    const std::string help = RunCli({"--help"}).Out;
    return help.substr(0, help.find("\n\n") + 1);
}

class Cli : public CliTempDir {
  protected:
    // Saves a circuit made by build and returns its path.
    template <class Build>
    std::string Save(const std::string& name, Build build) {
        // IDs follow the order in which build creates things: an element takes one and its pins
        // take the next ones. A switch, clock or lamp uses two and a two-input AND four, so adding
        // or reordering elements in a builder shifts the IDs that the tests expect.
        LCircuit c;
        build(c);
        const std::string p = Path(name);
        c.SaveToFile(p);
        return p;
    }
};

// Clock 1 (pin 2) wired to lamp 3 (pin 4).
void ClockToLamp(LCircuit& c) {
    LClockGate* k = c.NewClock();
    LOutputGate* l = c.NewOutputGate();
    c.NewWire(k->Output(0), l->Input(0));
}
}  // namespace

TEST(Usage, ErrorsGiveTheReasonAndTheUsageWithStatus2) {
    // An ID that exists but belongs to a lamp, so --set has to check the kind of element and not
    // just whether the ID is known.
    const std::string lamp = "15";
    // Most cases name a file that does not exist and still expect status 2: the arguments have to
    // be checked before the file is opened, or the answer would be status 1. The long --ticks
    // value is beyond 64 bits, and 4294967296 is 2^32, one more than a 32-bit ID can hold. In the
    // last group, --watch 7 names the AND itself, which is an element and no connection; its
    // output pin 10 would be one.
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"info"}, "info: missing FILE"},
        {{"render", kMissing}, "render: missing OUT.png"},
        {{"info", kMissing, "extra"}, "info: unexpected argument 'extra'"},
        {{"run", kMissing, "--tick", "3"}, "run: unknown option '--tick'"},
        {{"run", kMissing, "-t"}, "run: unknown option '-t'"},
        {{"run", kMissing, "--ticks"}, "run: --ticks needs a value"},
        {{"run", kMissing, "--ticks", "-1"}, "run: bad number for --ticks: '-1'"},
        {{"run", kMissing, "--ticks=3x"}, "run: bad number for --ticks: '3x'"},
        {{"run", kMissing, "--ticks", "99999999999999999999"},
         "run: bad number for --ticks: '99999999999999999999'"},
        {{"run", kMissing, "--quiet=yes"}, "run: --quiet takes no value"},
        {{"run", kMissing, "--set", "1"}, "run: --set takes ID=0 or ID=1, not '1'"},
        {{"run", kMissing, "--set", "1=2"}, "run: --set takes ID=0 or ID=1, not '1=2'"},
        {{"run", kMissing, "--set", "x=1"}, "run: bad number for --set: 'x'"},
        {{"run", kMissing, "--watch", "4294967296"}, "run: bad number for --watch: '4294967296'"},
        {{"run", kMissing, "--format", "json"}, "run: --format takes text or csv, not 'json'"},
        {{"table", kMissing, "--format=xml"}, "table: --format takes text or csv, not 'xml'"},
        {{"render", kMissing, "out.png", "--values=1"}, "render: --values takes no value"},
        // These need the circuit.
        {{"run", kSetWatch, "--set", lamp + "=1"}, "run: --set: no switch has ID 15"},
        {{"run", kSetWatch, "--watch", "999"}, "run: --watch: no connection has ID 999"},
        {{"run", kSetWatch, "--watch", "7"}, "run: --watch: no connection has ID 7"},
        {{"table", kNoSwitch}, "table: a truth table needs 1 to 16 switches; the circuit has 0"},
    };
    const std::string usage = Usage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        // The whole of standard error is compared, so a second message or a missing newline fails
        // too.
        EXPECT_EQ(r.Err, "wirewright-cli: " + c.reason + "\n" + usage);
    }
}

TEST(Usage, HelpAndVersion) {
    const CliResult top = RunCli({"--help"});
    EXPECT_EQ(top.Status, 0);
    EXPECT_EQ(top.Err, "");
    // Spelled out in full because the other tests build their expectation from Usage() and would
    // follow any change in the help without noticing.
    EXPECT_EQ(Usage(),
              "wirewright-cli info FILE\n"
              "wirewright-cli run FILE [--ticks N] [--set ID=V]... [--watch ID]... [--format "
              "text|csv] [--quiet] [--stats] [--vcd OUT.vcd] [--strict]\n"
              "wirewright-cli table FILE [--format text|csv] [--strict]\n"
              "wirewright-cli render FILE OUT.png [--values] [--full]\n"
              "wirewright-cli resave IN OUT\n"
              "wirewright-cli test VECTORS FILE... [--format text|junit|json] [--output FILE] "
              "[--jobs N]\n"
              "wirewright-cli --help | --version\n");

    // --help wins wherever it stands, even beside arguments that are wrong.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"info", "--help"},
                                               {"run", kMissing, "--bogus", "--help"},
                                               {"table", "--help"},
                                               {"render", "--help"},
                                               {"resave", "x", "--help", "y"},
                                               {"test", "--help"}}) {
        SCOPED_TRACE(args[0]);
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Err, "");
        // With a start position of 0, rfind can match at the very beginning alone, so this asks
        // whether the help starts with the command's own usage line. The trailing space keeps a
        // longer command name from matching.
        EXPECT_EQ(r.Out.rfind("wirewright-cli " + args[0] + " ", 0), 0u) << r.Out;
    }
    EXPECT_NE(RunCli({"table", "--help"}).Out.find("keep their state from one row to the next"),
              std::string::npos);

    const CliResult v = RunCli({"--version"});
    EXPECT_EQ(v.Status, 0);
    EXPECT_EQ(v.Out, std::string("wirewright-cli ") + ww::cli::Version() + "\n");
    // regex_match has to cover the whole string, so the version is three numbers with dots between
    // them and no suffix.
    EXPECT_TRUE(std::regex_match(ww::cli::Version(), std::regex(R"(\d+\.\d+\.\d+)")))
        << ww::cli::Version();
}

TEST_F(Cli, FileErrorsGiveTheMessageWithStatus1) {
    // Nothing creates this path beforehand, so a command that fails must not bring it into being.
    const std::string out = Path("out");
    // A directory stands in for a file in both directions: it cannot be read as a circuit, nor
    // replaced by an output. Both get the same message as a path that cannot be opened or created.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"info", kMissing}, "Cannot open file " + kMissing},
        {{"run", kMissing, "--ticks", "2"}, "Cannot open file " + kMissing},
        {{"table", kMissing}, "Cannot open file " + kMissing},
        {{"render", kMissing, out}, "Cannot open file " + kMissing},
        {{"resave", kMissing, out}, "Cannot open file " + kMissing},
        {{"info", dir_.string()}, "Cannot open file " + dir_.string()},
        {{"run", kDamaged}, "Invalid stream format"},
        {{"render", kDamaged, out}, "Invalid stream format"},
        {{"resave", kSetWatch, dir_.string()}, "Cannot create file " + dir_.string()},
        {{"render", kSetWatch, dir_.string()}, "Cannot create file " + dir_.string()},
        {{"render", kSetWatch, Path("no/such/dir.png")},
         "Cannot create file " + Path("no/such/dir.png")},
        {{"run", kSetWatch, "--vcd", Path("no/such/dir.vcd")},
         "Cannot create file " + Path("no/such/dir.vcd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.message);
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "wirewright-cli: " + c.message + "\n");
        // The directory starts empty and no case writes a circuit into it, so a single file here
        // would be an output or a temporary left by the failed command.
        EXPECT_EQ(FilesIn(), 0u);
    }
}

TEST_F(Cli, FailingCommandsLeaveAnExistingOutAsItWas) {
    const std::string out = Path("out");
    // The old content is no valid output of any command, so even a partial overwrite shows up in
    // the comparison.
    const Bytes before = {'k', 'e', 'e', 'p'};
    // The first three fail while loading the circuit. The last loads a good circuit and fails on
    // the unknown ID 999, so the dump must not replace the old file before the watch list has been
    // checked.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"resave", kDamaged, out},
             {"render", kDamaged, out},
             {"run", kDamaged, "--vcd", out},
             {"run", kSetWatch, "--watch", "999", "--vcd", out}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        // Written anew on each pass, so that damage done by one command cannot make the next one
        // fail as well.
        WriteBytes(out, before);
        // Only a nonzero status is asked for, since the cases differ: a damaged circuit gives 1
        // and an unknown watch ID gives 2.
        EXPECT_NE(RunCli(args).Status, 0);
        EXPECT_EQ(ReadBytes(out), before);
        EXPECT_EQ(FilesIn(), 1u);  // no temporary left beside it
    }
}

TEST_F(Cli, AFailedWriteToStandardOutputIsNoSuccess) {
    const std::string vcd = Path("run.vcd");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", kSetWatch},
             {"table", kSetWatch},
             {"run", kSetWatch, "--vcd", vcd},
             {"test", (fs::path(WW_EXAMPLES_DIR) / "fulladder.vec").string(), kSetWatch},
             {"render", kSetWatch, "-"},
             {"resave", kSetWatch, "-"}}) {
        SCOPED_TRACE(args[0]);
        // A stream without a buffer has badbit set from the start, so whatever the command writes
        // to it fails. Main is called directly here because the test has to supply this stream
        // itself.
        std::ostream broken(nullptr);
        std::ostringstream err;
        EXPECT_EQ(ww::cli::Main(args, broken, err), 1);
        EXPECT_EQ(err.str(), "wirewright-cli: Stream write error\n");
        // This matters for the run with --vcd: its dump goes to a file that could be written, yet
        // it must not stay once the command as a whole has failed.
        EXPECT_EQ(FilesIn(), 0u);
    }
}

// /dev/fd/N of a pipe, as /dev/stdout is in a pipeline, leads through a link of /proc whose
// text is no path: every output written there reaches the pipe as '-' would.
TEST_F(Cli, AnOutputNamedThroughProcReachesItsPipe) {
    const std::string vectors = (fs::path(WW_EXAMPLES_DIR) / "fulladder.vec").string();
    // A placeholder, since the descriptor's number is known only once the pipe exists. It is
    // replaced where it equals a whole argument, so it must differ from the other arguments.
    const std::string here = "OUT";
    const struct {
        std::vector<std::string> args;  // here stands for the pipe's name
        std::vector<std::string> same;  // what writes the same bytes to standard output
    } cases[] = {
        {{"render", kSetWatch, here}, {"render", kSetWatch, "-"}},
        {{"resave", kSetWatch, here}, {"resave", kSetWatch, "-"}},
        {{"run", kSetWatch, "--ticks", "3", "--vcd", here},
         {"run", kSetWatch, "--ticks", "3", "--vcd", "-"}},
        {{"test", vectors, kSetWatch, "--output", here}, {"test", vectors, kSetWatch}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::vector<std::string> args = c.args;
        std::replace(args.begin(), args.end(), here, "/dev/fd/" + std::to_string(fds[1]));
        // The command runs to its end before anything reads the pipe, so its output has to fit
        // into the pipe's buffer; a larger circuit could block here for good.
        const CliResult r = RunCli(args);
        ::close(fds[1]);
        std::string got;
        char chunk[4096];
        // read returns 0 at the end of the data only when no write end is open any more, so the
        // loop depends on the close before it. With fds[1] still open it would wait forever after
        // the last byte.
        for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) {
            got.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
        const CliResult expected = RunCli(c.same);
        EXPECT_EQ(r.Status, expected.Status) << r.Err;
        EXPECT_EQ(r.Err, expected.Err);
        // Without this, two runs that both wrote nothing would count as equal.
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, expected.Out);
        EXPECT_EQ(FilesIn(), 0u);
    }
}

TEST_F(Cli, ADashIsStandardInputOrOutput) {
    const Bytes circuit = ReadBytes(kSetWatch);
    const std::string text(circuit.begin(), circuit.end());
    for (const char* command : {"info", "table", "run"}) {
        SCOPED_TRACE(command);
        // Built inside the loop so that each command finds the complete circuit on its input,
        // rather than what the command before it left unread.
        const StdinFrom in(text);
        const CliResult r = RunCli({command, "-"});
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, RunCli({command, kSetWatch}).Out);
    }

    const CliResult resaved = RunCli({"resave", kSetWatch, "-"});
    EXPECT_EQ(resaved.Status, 0);
    // The bytes match the source file exactly, so this also requires that loading and saving the
    // circuit changes nothing in it.
    EXPECT_EQ(resaved.Out, text);
    {
        const StdinFrom in(text);
        EXPECT_EQ(RunCli({"resave", "-", "-"}).Out, text);
    }

    // Writes the picture to a file first, as the reference for the bytes that the same command
    // sends to standard output.
    ASSERT_EQ(RunCli({"render", kSetWatch, Path("c.png")}).Status, 0);
    const CliResult png = RunCli({"render", kSetWatch, "-"});
    EXPECT_EQ(png.Status, 0);
    const Bytes file = ReadBytes(Path("c.png"));
    EXPECT_EQ(png.Out, std::string(file.begin(), file.end()));

    // The dump takes the place of the rows.
    ASSERT_EQ(RunCli({"run", kSetWatch, "--ticks", "3", "--vcd", Path("run.vcd")}).Status, 0);
    // Equality with the file shows that no table rows are mixed into the dump, which would make it
    // unreadable as VCD.
    const CliResult vcd = RunCli({"run", kSetWatch, "--ticks", "3", "--vcd", "-"});
    EXPECT_EQ(vcd.Status, 0);
    EXPECT_EQ(vcd.Out, ReadText(Path("run.vcd")));

    // A damaged circuit on standard input gets the loader's message.
    const Bytes damaged = ReadBytes(kDamaged);
    const StdinFrom in(std::string(damaged.begin(), damaged.end()));
    const CliResult bad = RunCli({"info", "-"});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_EQ(bad.Err, "wirewright-cli: Invalid stream format\n");
}

// In a child process with standard input unsynchronised, as the program has it, and closed: a
// "-" gets the loader's read error.
TEST_F(Cli, AStandardInputThatCannotBeReadIsAReadError) {
    const std::string vectors = (fs::path(WW_EXAMPLES_DIR) / "fulladder.vec").string();
    // The child has its own copy of memory, so its message has to come back through a file; its
    // status comes back as the exit code.
    const std::string errFile = Path("err.txt");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"info", "-"}, 1, "wirewright-cli: Stream read error\n"},
        {{"run", "-", "--ticks", "2"}, 1, "wirewright-cli: Stream read error\n"},
        {{"resave", "-", Path("out.cir")}, 1, "wirewright-cli: Stream read error\n"},
        {{"test", "-", kSetWatch}, 1, "wirewright-cli: Stream read error\n"},
        {{"test", vectors, "-"}, 1, "wirewright-cli: -: Stream read error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // Closing descriptor 0 and changing the stream mode would last for the rest of the
        // process, so only a child may do it. It leaves through _exit, which skips the exit
        // handlers and buffered output it inherited from the test program.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(STDIN_FILENO);
            std::ios::sync_with_stdio(false);
            const CliResult r = RunCli(c.args);
            WriteBytes(errFile, Bytes(r.Err.begin(), r.Err.end()));
            ::_exit(r.Status);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
        EXPECT_EQ(ReadText(errFile), c.err);
        // Removed so that a child that writes nothing cannot pass on the text of the case before,
        // and so that the count below is 0 unless the command left a file, such as out.cir.
        fs::remove(errFile);
        EXPECT_EQ(FilesIn(), 0u);
    }
}

TEST_F(Cli, StatsCountTheTicksOnly) {
    const std::string f = Save("clock.cir", ClockToLamp);
    const CliResult r = RunCli({"run", f, "--ticks", "3", "--quiet", "--stats"});
    EXPECT_EQ(r.Status, 0);
    // With --quiet only the last row remains. The clock starts at 0 and changes on each tick,
    // giving 1, 0, 1, so row 3 shows 1 for the clock and for the lamp that follows it.
    EXPECT_EQ(r.Out, "tick C1 L3\n   3  1  1\n");
    // Each tick: the clock, then the lamp.
    EXPECT_TRUE(
        std::regex_match(r.Err, std::regex(R"(ticks=3 waves=6 evaluations=6 seconds=\d+\.\d{6} )"
                                           R"(evaluations_per_second=\d+\n)")))
        << r.Err;
}

TEST_F(Cli, StatsCountAPassCutAtTheWaveLimitAs2500Waves) {
    // Once the clock is high, the AND and the NOT chase each other round the loop.
    const std::string f = Save("ring.cir", [](LCircuit& c) {
        LClockGate* k = c.NewClock();
        LAndGate* a = c.NewAndGate(2);
        LNotGate* n = c.NewNotGate();
        c.NewWire(k->Output(0), a->Input(0));
        c.NewWire(a->Output(0), n->Input(0));
        c.NewWire(n->Output(0), a->Input(1));
    });
    const std::string warning =
        "wirewright-cli: warning: tick 1 did not settle within 2500 waves\n";
    const CliResult r = RunCli({"run", f, "--ticks", "1", "--quiet", "--stats"});
    EXPECT_EQ(r.Status, 0);
    // The elapsed time and the rate differ from run to run, so the text is cut before them. Each
    // wave evaluates a single element here, which is why both counts stop at 2500.
    EXPECT_EQ(r.Err.substr(0, r.Err.find(" seconds")),
              warning + "ticks=1 waves=2500 evaluations=2500");

    // Ticks 1 and 3 are cut, tick 2 (clock low) settles: one warning all the same, and --strict
    // changes the status alone.
    const CliResult three = RunCli({"run", f, "--ticks", "3"});
    EXPECT_EQ(three.Status, 0);
    EXPECT_EQ(three.Err, warning);
    const CliResult strict = RunCli({"run", f, "--ticks", "3", "--strict"});
    EXPECT_EQ(strict.Status, 3);
    EXPECT_EQ(strict.Err, warning);
    EXPECT_EQ(strict.Out, three.Out);
    // Without --ticks only the starting state is shown. The clock is low there, so nothing rings
    // and --strict has no reason to change the status.
    const CliResult settled = RunCli({"run", f, "--strict"});
    EXPECT_EQ(settled.Status, 0);
    EXPECT_EQ(settled.Err, "");
}

TEST_F(Cli, TableAndTheLoadWarnWhenAPassDoesNotSettle) {
    // Switch 1 and the AND's loop through the NOT: the circuit rings while the switch is 1.
    auto ring = [](bool on) {
        return [on](LCircuit& c) {
            LSwitchGate* s = c.NewSwitch();
            if (on) {
                // Flipped before any wire exists, so the switch is already on in the saved file
                // and the ringing starts when the circuit is loaded.
                s->Flip();
            }
            LAndGate* a = c.NewAndGate(2);
            LNotGate* n = c.NewNotGate();
            LOutputGate* l = c.NewOutputGate();
            c.NewWire(s->Output(0), a->Input(0));
            c.NewWire(a->Output(0), n->Input(0));
            c.NewWire(n->Output(0), a->Input(1));
            c.NewWire(a->Output(0), l->Input(0));
        };
    };
    const std::string off = Save("off.cir", ring(false));
    const std::string on = Save("on.cir", ring(true));
    // The file is saved with the switch off and loads quietly. The table sets the switch itself:
    // row 1 has it at 0 and settles, row 2 has it at 1 and rings.
    const CliResult table = RunCli({"table", off, "--strict"});
    EXPECT_EQ(table.Status, 3);
    EXPECT_EQ(table.Err, "wirewright-cli: warning: row 2 did not settle within 2500 waves\n");
    // Switch 1 has pin 2, the AND is 3 with pins 4 to 6, the NOT is 7 with pins 8 and 9, and so
    // the lamp gets ID 10.
    EXPECT_EQ(table.Out.substr(0, table.Out.find('\n')), "S1 L10");
    const CliResult load = RunCli({"run", on});
    EXPECT_EQ(load.Status, 0);
    EXPECT_EQ(load.Err, "wirewright-cli: warning: the load did not settle within 2500 waves\n");
    // The load settles this time and the --set starts the ringing, so the warning names the switch
    // instead of the load or a tick.
    const CliResult set = RunCli({"run", off, "--set", "1=1", "--strict"});
    EXPECT_EQ(set.Status, 3);
    EXPECT_EQ(set.Err,
              "wirewright-cli: warning: setting switch 1 did not settle within 2500 waves\n");
}

TEST_F(Cli, StatsCountNoWaveWithoutAClock) {
    const std::string f = Save("lamp.cir", [](LCircuit& c) {
        LSwitchGate* s = c.NewSwitch();
        c.NewWire(s->Output(0), c.NewOutputGate()->Input(0));
    });
    const CliResult r = RunCli({"run", f, "--ticks", "4", "--quiet", "--stats"});
    EXPECT_EQ(r.Status, 0);
    // Ticks are counted even if nothing happens in them: with no clock to change, no wave starts
    // and no element is evaluated.
    EXPECT_EQ(r.Err.substr(0, r.Err.find(" seconds")), "ticks=4 waves=0 evaluations=0");
}

// The program's own handlers, in a child process as the program has them: a run ended by a
// signal takes its temporary output with it and ends by that signal (status 128 + signal).
TEST_F(Cli, ASignalLeavesNoTemporaryBehind) {
    const std::string f = Save("clock.cir", ClockToLamp);
    const std::string vcd = Path("run.vcd");
    // The circuit is saved once, before the loop. Each pass has to end with that one file again,
    // because the next child is known to be writing when the count reaches 2.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t child = ::fork();
        if (child == 0) {
            ww::cli::InstallSignalHandlers();
            std::ostringstream out;
            std::ostringstream err;
            // So many ticks that the run cannot finish by itself before the signal comes. If it
            // did return, _exit would give a normal exit and the WIFSIGNALED check would fail.
            const std::vector<std::string> args{"run",     f,       "--ticks", "1000000000000",
                                                "--quiet", "--vcd", vcd};
            ::_exit(ww::cli::Main(args, out, err));
        }
        // The temporary beside the circuit shows that the run is writing.
        for (int i = 0; i < 20000 && FilesIn() < 2; ++i) {
            ::usleep(500);
        }
        // The wait ends when the second file appears or after 20000 polls of 500 microseconds, at
        // least 10 seconds. A timeout fails here but does not stop the test, so the child is still
        // killed and waited for.
        EXPECT_EQ(FilesIn(), 2u);
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has to die by the signal itself. A handler that cleaned up and then called
        // exit with 128 + signal would look the same to a shell but fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(FilesIn(), 1u);  // the circuit alone
    }
}

TEST_F(Cli, PassingTheFileSizeLimitIsAWriteError) {
    // Saved before the fork, while the process can still write files of any size.
    const std::string f = Save("clock.cir", ClockToLamp);
    const pid_t child = ::fork();
    if (child == 0) {
        ww::cli::InstallSignalHandlers();
        // Passing this limit raises SIGXFSZ, whose default action ends the process before write
        // can report an error. The child therefore installs the program's handlers first, and can
        // exit with 0 only if it lived on and gave the write error.
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        // Only the soft limit is lowered, to 40 bytes, less than the saved circuit takes; the hard
        // limit stays as getrlimit returned it.
        small.rlim_cur = 40;
        const bool limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        const CliResult r = RunCli({"resave", f, Path("out.cir")});
        ::_exit(limited && r.Status == 1 && r.Err == "wirewright-cli: Stream write error\n" ? 0
                                                                                            : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The circuit alone is left: the output that was cut off must be gone, under its final name
    // and as a temporary.
    EXPECT_EQ(FilesIn(), 1u);
}

TEST_F(Cli, SetsApplyInOrderAsFlipSwitchDoes) {
    // Switch 1 (pin 2) drives lamp 3 (pin 4).
    const std::string f = Save("switch.cir", [](LCircuit& c) {
        LSwitchGate* s = c.NewSwitch();
        LOutputGate* l = c.NewOutputGate();
        c.NewWire(s->Output(0), l->Input(0));
    });
    // The last --set for a switch decides. Setting 1 twice leaves it at 1, so a set gives the
    // switch a value and does not toggle it. The columns are the tick, lamp 3 and the watched pins
    // 2 and 4, so "0,1,1,1" is tick 0 with all three at 1.
    const struct {
        std::vector<std::string> sets;
        std::string row;
    } cases[] = {
        {{}, "0,0,0,0"},
        {{"1=1"}, "0,1,1,1"},
        {{"1=1", "1=0"}, "0,0,0,0"},
        {{"1=0", "1=1"}, "0,1,1,1"},
        {{"1=1", "1=1"}, "0,1,1,1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"run",     f,   "--format", "csv",
                                         "--watch", "2", "--watch",  "4"};
        for (const std::string& s : c.sets) {
            args.insert(args.end(), {"--set", s});
        }
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.Out, "tick,L3,N2,N4\n" + c.row + "\n") << testing::PrintToString(c.sets);
    }
}

TEST_F(Cli, TextColumnsWidenForLongTickNumbers) {
    const std::string f = Save("clock.cir", ClockToLamp);
    // The number 10001 has five digits, one more than the heading "tick", so the heading is padded
    // by a space to stay aligned. The tick is odd, so clock and lamp are 1.
    EXPECT_EQ(RunCli({"run", f, "--ticks=10001", "--quiet"}).Out, " tick C1 L3\n10001  1  1\n");
    // After "--" the next argument is taken as the file, which shows that options may also stand
    // before it.
    EXPECT_EQ(RunCli({"run", "--ticks", "2", "--", f}).Out,
              "tick C1 L3\n   0  0  0\n   1  1  1\n   2  0  0\n");
}

TEST_F(Cli, TableTakesUpTo16Switches) {
    auto switches = [](int n) {
        return [n](LCircuit& c) {
            for (int i = 0; i < n; ++i) {
                c.NewSwitch();
            }
        };
    };
    // The upper bound itself: 16 switches give 2^16 = 65536 rows. CSV with one row per line makes
    // them easy to count.
    const CliResult r16 = RunCli({"table", Save("16.cir", switches(16)), "--format", "csv"});
    EXPECT_EQ(r16.Status, 0);
    std::vector<std::string> lines;
    std::istringstream in(r16.Out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One heading and 65536 rows. This has to be an ASSERT, because the lines below index up to
    // 65536 and would read past the end of a shorter vector.
    ASSERT_EQ(lines.size(), 65537u);
    EXPECT_EQ(lines[0], "S1,S3,S5,S7,S9,S11,S13,S15,S17,S19,S21,S23,S25,S27,S29,S31");
    EXPECT_EQ(lines[1], "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    // The second row has its 1 in the last column: rows count upwards in binary with the first
    // switch as the highest digit.
    EXPECT_EQ(lines[2], "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");
    EXPECT_EQ(lines[65536], "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");

    const CliResult r17 = RunCli({"table", Save("17.cir", switches(17))});
    EXPECT_EQ(r17.Status, 2);
    EXPECT_EQ(r17.Err.substr(0, r17.Err.find('\n')),
              "wirewright-cli: table: a truth table needs 1 to 16 switches; the circuit has 17");
}

TEST(Vcd, GivesEverySignalItsOwnCodeAndWritesOnlyChanges) {
    std::vector<std::string> names;
    // VCD codes are made of the 94 printable characters from ! to ~, so 200 signals cannot all
    // have a code of one character and the writer has to go on to longer ones.
    for (int i = 0; i < 200; ++i) {
        names.push_back(std::string("N").append(std::to_string(i)));
    }
    std::ostringstream out;
    ww::VcdWriter vcd(out, "v", names);
    std::vector<std::uint8_t> values(names.size(), 0);
    vcd.Sample(0, values);
    // A single signal changes between the two samples, and 255 is the value that the writer shows
    // as z.
    values[150] = 255;
    vcd.Sample(1, values);

    std::set<std::string> codes;
    std::string code150;
    std::istringstream in(out.str());
    std::string line;
    // Stops after the header's last line and leaves the stream at the first sample, so that the
    // rest can be read from it below.
    while (std::getline(in, line) && line != "$enddefinitions $end") {
        std::istringstream words(line);
        std::string var, type, width, code, name;
        if (words >> var >> type >> width >> code >> name && var == "$var") {
            EXPECT_TRUE(codes.insert(code).second) << code << " repeats";
            if (name == "N150") {
                code150 = code;
            }
        }
    }
    // One code more than there are names, because the writer declares a variable of its own as
    // well; it has the code ! in the expected text below.
    EXPECT_EQ(codes.size(), names.size() + 1);
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared up to the end of the output: after the time mark come only the writer's own
    // variable, now 1, and N150. The 199 unchanged signals must not appear again.
    EXPECT_EQ(rest.substr(rest.find("#1\n")), "#1\nb1 !\nz" + code150 + "\n");
}
