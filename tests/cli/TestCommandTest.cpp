// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Support.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "examples/Build.h"
#include "model/CirObj.h"

namespace fs = std::filesystem;
using namespace ww::test;
using ww::build::At;

namespace {
// Checks the "test" command, which runs rows of inputs and expected outputs against circuit files.
// Most tests build a small circuit in memory, save it with Save, write the rows with Write, and
// compare the exit status, the output and the error text of RunCli. The statuses expected are 0
// when the rows pass, 3 when rows fail, 2 for a bad command line or vector file and 1 when a file
// cannot be read or created, which outweighs failed rows. The TestExamples tests run the shipped
// examples and the commands printed in the documentation instead.
const fs::path kExamples = WW_EXAMPLES_DIR;

// Where the circuit puts its parts: the two switches, the AND's lamp and the NOT's lamp, and
// the order they are made in, which decides their identifiers.
struct Layout {
    // The first switch feeds both gates, the second just the AND. Which of them is called IN1, and
    // which lamp OUT1, follows from these places and not from the field order.
    int s1x, s1y, s2x, s2y, andX, andY, notX, notY;
    // Also makes the second switch before the first, so that both pairs change their order.
    bool lampsFirst;
};

// The AND of two switches and the NOT of the first, each on a lamp.
std::function<void(LCircuit&)> AndAndNot(Layout p) {
    // The layout is captured by value, so the function may be kept and called after the caller's
    // Layout is gone.
    return [p](LCircuit& c) {
        LOutputGate* la = nullptr;
        LOutputGate* ln = nullptr;
        // In this order the NOT's lamp comes before the AND's, the reverse of the order used below
        // when lampsFirst is false.
        if (p.lampsFirst) {
            ln = At(c.NewOutputGate(), p.notX, p.notY);
            la = At(c.NewOutputGate(), p.andX, p.andY);
        }
        LSwitchGate* s2 = p.lampsFirst ? At(c.NewSwitch(), p.s2x, p.s2y) : nullptr;
        LSwitchGate* s1 = At(c.NewSwitch(), p.s1x, p.s1y);
        if (s2 == nullptr) {
            s2 = At(c.NewSwitch(), p.s2x, p.s2y);
        }
        // The gates have fixed places because the position names IN and OUT go to switches and
        // lamps.
        LAndGate* a = At(c.NewAndGate(2), 300, 300);
        LNotGate* n = At(c.NewNotGate(), 300, 400);
        if (!p.lampsFirst) {
            la = At(c.NewOutputGate(), p.andX, p.andY);
            ln = At(c.NewOutputGate(), p.notX, p.notY);
        }
        // A wire needs both of its pins, so the wires come after every part, whichever order the
        // parts were made in.
        c.NewWire(s1->Output(0), a->Input(0));
        c.NewWire(s2->Output(0), a->Input(1));
        c.NewWire(s1->Output(0), n->Input(0));
        c.NewWire(a->Output(0), la->Input(0));
        c.NewWire(n->Output(0), ln->Input(0));
    };
}

// A switch into an AND whose other input is its own output through a NOT: it rings while the
// switch is 1. The lamp shows the AND.
void Ring(LCircuit& c) {
    LSwitchGate* s = At(c.NewSwitch(), 30, 30);
    LAndGate* a = At(c.NewAndGate(2), 100, 30);
    LNotGate* n = At(c.NewNotGate(), 100, 100);
    LOutputGate* l = At(c.NewOutputGate(), 200, 30);
    c.NewWire(s->Output(0), a->Input(0));
    c.NewWire(a->Output(0), n->Input(0));
    // This wire closes the loop. With the switch at 0 the AND is 0 and the NOT 1, which is stable.
    // With the switch at 1 the AND takes the NOT's value, its own inverse, and goes 0, 1, 0
    // without end.
    c.NewWire(n->Output(0), a->Input(1));
    c.NewWire(a->Output(0), l->Input(0));
}

// The same ring driven by a clock instead: it rings on every tick that raises the clock.
void ClockRing(LCircuit& c) {
    LClockGate* k = At(c.NewClock(), 30, 30);
    LAndGate* a = At(c.NewAndGate(2), 100, 30);
    LNotGate* n = At(c.NewNotGate(), 100, 100);
    LOutputGate* l = At(c.NewOutputGate(), 200, 30);
    // The clock stands where Ring has its switch, so this circuit has no input to name and its
    // vector files have nothing before the '|'.
    c.NewWire(k->Output(0), a->Input(0));
    c.NewWire(a->Output(0), n->Input(0));
    c.NewWire(n->Output(0), a->Input(1));
    c.NewWire(a->Output(0), l->Input(0));
}

// Adds two helpers to the temporary directory. Both return the full path, which is what the
// command gets as its argument and what its reports are expected to print.
class TestCommand : public CliTempDir {
  protected:
    // The circuit lives just for this call, so the command under test works from the saved file
    // and shares no object with the test.
    std::string Save(const std::string& name, const std::function<void(LCircuit&)>& build) {
        LCircuit c;
        build(c);
        const std::string p = Path(name);
        c.SaveToFile(p);
        return p;
    }
    // Writing a name again replaces the file and gives the same path, so a test can keep using the
    // path from its first call.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string p = Path(name);
        WriteBytes(p, Bytes(text.begin(), text.end()));
        return p;
    }
};

const char* const kAndNotVectors =
    "IN1 IN2 | OUT1 OUT2\n"
    "0 0 | 0 1\n"
    "1 0 | 0 0\n"
    "1 1 | 1 0\n"
    "0 - | 0 1\n";
}  // namespace

// The circuit is sound and could be tested, so the empty output shows that a fault anywhere in the
// vector file, even after good rows, stops the run before any row is reported.
TEST_F(TestCommand, MalformedVectorFilesGiveOneMessageWithTheLineAndTestNothing) {
    const std::string circuit = Save("c.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    const std::string header = "IN1 IN2 | OUT1\n";
    const struct {
        std::string text;
        std::string message;  // after "PATH:"
    } cases[] = {
        {"", "1: no header: name the inputs, then '|', then the expected outputs"},
        {"# nothing but a comment\n\n",
         "1: no header: name the inputs, then '|', then the "
         "expected outputs"},
        {"IN1 OUT1\n0 0\n", "1: the header needs '|' between the inputs and the expected outputs"},
        {"IN1 | OUT1 | OUT2\n", "1: the header has more than one '|'"},
        {"\n# header only\nIN1 | OUT1\n\n", "3: no rows to test after the header"},
        {"IN1 | OUT1\nreset\nticks 3\n", "1: no rows to test after the header"},
        {"IN1 |\n0 |\n", "1: the header names no expected outputs after '|'"},
        {"IN1 | LAMP\n",
         "1: 'LAMP' is no name: use IN1, OUT1, S<ID>, L<ID>, C<ID>, N<ID> or an ID"},
        {"IN0 | OUT1\n", "1: 'IN0' is no name: use IN1, OUT1, S<ID>, L<ID>, C<ID>, N<ID> or an ID"},
        {"S-1 | OUT1\n", "1: 'S-1' is no name: use IN1, OUT1, S<ID>, L<ID>, C<ID>, N<ID> or an ID"},
        {"IN1 in1 | OUT1\n", "1: 'in1' is named twice"},
        {"L3 | OUT1\n", "1: 'L3' cannot be an input: the inputs are switches"},
        {"OUT1 | OUT2\n", "1: 'OUT1' cannot be an input: the inputs are switches"},
        {"IN1 | IN2\n", "1: 'IN2' is an input name and cannot be an expected output"},
        {"# full adder\n#\nIN1 IN2 IN3 | OUT1 OUT2\n0 0 0 | 0\n", "4: expected 5 cells, found 4"},
        {header + "0 0 | 0\n0 1 0 | 1\n", "3: expected 3 cells, found 4"},
        {header + "0 | 0 1\n", "2: '|' must stand once, after the 2 input cells"},
        {header + "0 0 0\n", "2: '|' must stand once, after the 2 input cells"},
        {header + "0 0 | | 0\n", "2: '|' must stand once, after the 2 input cells"},
        {header + "0 2 | 0\n", "2: bad input cell '2': write 0, 1 or -"},
        {header + "0 x | 0\n", "2: bad input cell 'x': write 0, 1 or -"},
        {header + "0 1 | 01\n", "2: bad expected cell '01': write 0, 1, Z or x"},
        {header + "0 1 | H\n", "2: bad expected cell 'H': write 0, 1, Z or x"},
        {header + "0 1 | 1 @\n", "2: bad tick count '@': write @N with N a whole number"},
        {header + "0 1 | 1 @-2\n", "2: bad tick count '@-2': write @N with N a whole number"},
        {header + "0 1 | 1 @1 @2\n", "2: '@2' given twice"},
        {header + "0 1 | 1 ~ ~\n", "2: '~' given twice"},
        {header + "0 1 @1 | 1\n", "2: '|' after the end of the row: '@N' and '~' come last"},
        {header + "0 1 | 1\nticks\n", "3: 'ticks' takes one whole number: ticks N"},
        {header + "0 1 | 1\nticks 1 2\n", "3: 'ticks' takes one whole number: ticks N"},
        {header + "0 1 | 1\nticks x\n", "3: 'ticks' takes one whole number: ticks N"},
        {header + "0 1 | 1\nreset now\n", "3: 'reset' takes nothing after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string vectors = Write("vectors.txt", c.text);
        const CliResult r = RunCli({"test", vectors, circuit});
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        // Comparing the whole text shows that the message stands alone, with no second message and
        // no usage text after it.
        EXPECT_EQ(r.Err, "wirewright-cli: " + vectors + ":" + c.message + "\n");
    }
}

// A missing vector file gives status 1, unlike a malformed one, which gives 2, and its message
// names the file without a line number.
TEST_F(TestCommand, AVectorFileThatCannotBeReadIsAFileErrorAndNothingIsTested) {
    const std::string circuit = Save("c.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    const CliResult r = RunCli({"test", Path("none.txt"), circuit});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "wirewright-cli: Cannot open file " + Path("none.txt") + "\n");
}

// On POSIX systems a folder can be opened for reading and fails only when it is read, so it could
// pass for an empty file and be reported as one without a header. The test asks for the open error
// and status 1 instead.
TEST_F(TestCommand, AFolderAsTheVectorFileCannotBeOpened) {
    const std::string circuit = Save("c.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    const std::string folder = Path("vectors");
    fs::create_directory(folder);
    const CliResult r = RunCli({"test", folder, circuit});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "wirewright-cli: Cannot open file " + folder + "\n");
}

// The students' circuits differ in their identifiers and places; the position names find the
// same switches and lamps in each, and a circuit whose lamps are the other way round fails.
TEST_F(TestCommand, PositionNamesFitCircuitsWhoseIdentifiersDiffer) {
    // In the last circuit the first switch is at 90, 10 and the second at 30, 60. The smaller y
    // comes first, so the first is IN1 although it is further right; in the same way the AND's
    // lamp at 250, 10 is OUT1 ahead of the one at 10, 500.
    const std::vector<std::string> good = {
        Save("columns.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false})),
        // Made in another order: every identifier differs.
        Save("reordered.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, true})),
        // One row: left to right; the lamps on one spot go by identifier, and the AND's lamp
        // is made first.
        Save("row.cir", AndAndNot({30, 30, 90, 30, 200, 30, 200, 30, false})),
        // Higher beats further left.
        Save("diagonal.cir", AndAndNot({90, 10, 30, 60, 250, 10, 10, 500, false})),
    };
    const std::string vectors = Write("v.txt", kAndNotVectors);
    std::vector<std::string> args = {"test", vectors};
    args.insert(args.end(), good.begin(), good.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // One line per file in argument order, then a total because there is more than one file: 4
    // files of 4 rows make 16.
    std::string expected;
    for (const std::string& f : good) {
        expected += f + ": 4 passed, 0 failed\n";
    }
    EXPECT_EQ(r.Out, expected + "total: 4 files, 16 passed, 0 failed\n");

    // info names the same parts.
    const CliResult info = RunCli({"info", good[1]});
    EXPECT_NE(info.Out.find("LSwitchGate 30 30 in= out=8 state=0 name=IN1\n"), std::string::npos)
        << info.Out;
    EXPECT_NE(info.Out.find("LOutputGate 200 30 in=4 out= name=OUT1\n"), std::string::npos)
        << info.Out;

    const std::string swapped =
        Save("swapped.cir", AndAndNot({30, 30, 30, 90, 200, 90, 200, 30, false}));
    const CliResult bad = RunCli({"test", vectors, swapped});
    EXPECT_EQ(bad.Status, 3);
    EXPECT_EQ(bad.Err, "");
    EXPECT_EQ(bad.Out,
              swapped + ": line 2: IN1=0 IN2=0: expected OUT1=0 OUT2=1, got OUT1=1 OUT2=0\n" +
                  swapped +
                  ": line 4: IN1=1 IN2=1: expected OUT1=1 OUT2=0, got OUT1=0 "
                  "OUT2=1\n" +
                  swapped + ": line 5: IN1=0 IN2=-: expected OUT1=0 OUT2=1, got OUT1=1 OUT2=0\n" +
                  swapped + ": 1 passed, 3 failed\n");
}

// Names by identifier reach parts that position names do not, such as the output pin of a gate,
// and they fit one particular circuit file.
TEST_F(TestCommand, IdentifiersNameSwitchesLampsClocksAndConnections) {
    // Switches 1 and 3, AND 5 (pins 6, 7, 8), NOT 9 (10, 11), lamps 12 (13) and 14 (15).
    const std::string circuit = Save("c.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    // A name may have its letter or be a bare number: 3 is the second switch, 14 the NOT's lamp
    // and 11 the NOT's output pin, while N8 is the AND's output pin. S3 after the '|' reads a
    // switch back, which the position name IN2 may not do.
    const std::string vectors = Write("v.txt",
                                      "S1 3 | L12 14 N8 11 S3 Z\n"
                                      "1 1 | 1 0 1 0 1 x\n"
                                      "0 - | 0 1 0 1 1 x\n");
    // "Z" is no name, so the header above is wrong; without it the rows pass.
    EXPECT_EQ(RunCli({"test", vectors, circuit}).Status, 2);
    // With both switches at 1 the AND's lamp and pin show 1 and the NOT's 0. The second row lowers
    // the first switch only, so these swap while S3 stays 1.
    Write("v.txt",
          "S1 3 | L12 14 N8 11 S3\n"
          "1 1 | 1 0 1 0 1\n"
          "0 - | 0 1 0 1 1\n");
    const CliResult r = RunCli({"test", vectors, circuit});
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out, circuit + ": 2 passed, 0 failed\n");

    // These headers are well formed but ask for parts this circuit lacks. ID 5 exists but is the
    // AND, and ID 1 exists but is a switch, so the kind must fit as well as the number. A bare
    // number before the '|' is looked up among switches alone, after it among switches, clocks,
    // lamps and connections.
    const struct {
        std::string header;
        std::string reason;
    } unmatched[] = {
        {"S5 | L12", "S5: no switch has ID 5"},
        {"IN3 | L12", "IN3: the circuit has 2 switches"},
        {"S1 | OUT3", "OUT3: the circuit has 2 lamps"},
        {"S1 | L1", "L1: no lamp has ID 1"},
        {"S1 | C1", "C1: no clock has ID 1"},
        {"S1 | S5", "S5: no switch has ID 5"},
        {"S1 | N99", "N99: no connection has ID 99"},
        {"S1 | 99", "99: no switch, clock, lamp or connection has ID 99"},
        {"5 | L12", "5: no switch has ID 5"},
    };
    for (const auto& u : unmatched) {
        SCOPED_TRACE(u.header);
        // Two rows, so a name that does not fit counts both as failed. The reason is given once
        // and goes to the output, not the error text, because the vector file itself is not at
        // fault.
        Write("v.txt", u.header + "\n1 | 1\n0 | 0\n");
        const CliResult bad = RunCli({"test", vectors, circuit});
        EXPECT_EQ(bad.Status, 3);
        EXPECT_EQ(bad.Err, "");
        EXPECT_EQ(bad.Out, circuit + ": " + u.reason + "\n" + circuit + ": 0 passed, 2 failed\n");
    }
}

// After a pass that was cut, a lamp may show what the last evaluated wave left it, so the rows
// after the ringing ones expect any value.
TEST_F(TestCommand, APassCutAtTheWaveLimitFailsUnlessTheRowExpectsIt) {
    const std::string ring = Save("ring.cir", Ring);
    const std::string vectors = Write("v.txt",
                                      "IN1 | OUT1\n"
                                      "0 | 0\n"
                                      "1 | x\n"
                                      "0 | x\n"
                                      "1 | x ~\n"
                                      "- | x\n");  // no pass: nothing to settle
    const CliResult r = RunCli({"test", vectors, ring});
    EXPECT_EQ(r.Status, 3);
    EXPECT_EQ(r.Out, ring + ": line 3: IN1=1: does not settle\n" + ring + ": 4 passed, 1 failed\n");

    const std::string clock = Save("clock.cir", ClockRing);
    Write("v.txt",
          "| OUT1\n"
          "| 0\n"
          "| x @1\n"  // the clock rises: rings
          "| x @1\n"
          "| x @1 ~\n"
          "reset\n"
          "ticks 1\n"  // rises again
          "| x\n"      // the tick before rang, which counts for this row
          "| x ~ @1\n");
    const CliResult k = RunCli({"test", vectors, clock, "--format", "json"});
    EXPECT_EQ(k.Status, 3);
    // Cuts a row's reason out of the JSON text: from behind the 9 characters of "reason": with its
    // quotes and colon up to the next '}'. This needs reason to be the last key of the row and to
    // hold no '}' itself. The result is null or the text with its quotes.
    auto reasonOf = [&](int line) {
        const std::size_t at = k.Out.find("{\"line\":" + std::to_string(line) + ",");
        const std::size_t reason = k.Out.find("\"reason\":", at);
        return at == std::string::npos
                   ? "no row"
                   : k.Out.substr(reason + 9, k.Out.find('}', reason) - reason - 9);
    };
    for (int line : {2, 4, 5, 9}) {
        EXPECT_EQ(reasonOf(line), "null") << line;
    }
    for (int line : {3, 8}) {
        EXPECT_EQ(reasonOf(line), "\"does not settle\"") << line;
    }
    EXPECT_NE(k.Out.find("\"passed\":4,\"failed\":2"), std::string::npos) << k.Out;
}

// The good file stands between two bad ones, so the test shows that the run goes on after a failed
// load and that both streams keep the argument order. Unread files are counted apart from failed
// rows but still make the status 1.
TEST_F(TestCommand, UnreadableFilesAreReportedAndTheOthersStillTested) {
    const std::string good = Save("good.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    const std::string damaged =
        (fs::path(WW_TEST_DATA_DIR) / "damaged" / "bad-signature-error.cir").string();
    const std::string missing = Path("missing.cir");
    const std::string vectors = Write("v.txt", kAndNotVectors);
    const CliResult r = RunCli({"test", vectors, damaged, good, missing});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "wirewright-cli: " + damaged + ": Invalid stream format\nwirewright-cli: " +
                         missing + ": Cannot open file " + missing + "\n");
    EXPECT_EQ(r.Out, damaged + ": cannot be read: Invalid stream format\n" + good +
                         ": 4 passed, 0 failed\n" + missing +
                         ": cannot be read: Cannot open file " + missing +
                         "\ntotal: 3 files, 4 passed, 0 failed, 2 not read\n");

    // JUnit has no count of unread files, so such a file appears as one test case named load with
    // an error. The 4 rows of the good file and this one make tests="5", with no failures and 1
    // error.
    const CliResult junit = RunCli({"test", vectors, good, damaged, "--format", "junit"});
    EXPECT_EQ(junit.Status, 1);
    EXPECT_NE(junit.Out.find("<testsuites tests=\"5\" failures=\"0\" errors=\"1\">\n"),
              std::string::npos);
    EXPECT_NE(junit.Out.find("<testcase classname=\"" + damaged +
                             "\" name=\"load\">\n      <error message=\"Invalid stream format\"/>"),
              std::string::npos)
        << junit.Out;
}

TEST_F(TestCommand, JobsKeepTheArgumentOrderInEveryFormat) {
    // Passing, failing, unreadable and unmatched files, and one slow file first, so that the
    // others finish before it.
    const std::string vectors = Write("v.txt", std::string(kAndNotVectors) + "0 0 | 0 1 @2000\n");
    // Both circuits go into one file. The clock rises on every other tick and rings up to the wave
    // limit each time, so the long row makes this file by far the slowest.
    const std::string slow = Save("slow.cir", [](LCircuit& c) {
        AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false})(c);
        ClockRing(c);
    });
    std::vector<std::string> files = {slow};
    // Gives six files of each kind. The good ones alternate between the two making orders: i = 0,
    // 8 and 16 make the lamps first, i = 4, 12 and 20 the switches.
    for (int i = 0; i < 24; ++i) {
        switch (i % 4) {
            case 0:
                files.push_back(Save("good" + std::to_string(i) + ".cir",
                                     AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, i % 8 == 0})));
                break;
            case 1:
                files.push_back(Save("swapped" + std::to_string(i) + ".cir",
                                     AndAndNot({30, 30, 30, 90, 200, 90, 200, 30, false})));
                break;
            case 2:
                // Just a path: nothing is written there, so the load fails.
                files.push_back(Path("missing" + std::to_string(i) + ".cir"));
                break;
            default:
                files.push_back(Save("ring" + std::to_string(i) + ".cir", Ring));
                break;
        }
    }
    for (const char* format : {"text", "junit", "json"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> args = {"test", vectors, "--format", format};
        args.insert(args.end(), files.begin(), files.end());
        std::vector<std::string> one = args;
        one.insert(one.end(), {"--jobs", "1"});
        // The run with one job is the reference for the others. Its status is 1 because of the
        // missing files, although rows fail too.
        const CliResult serial = RunCli(one);
        EXPECT_EQ(serial.Status, 1);
        // The last value is larger than the number of files, 25, so there are more jobs than work
        // for them.
        for (const char* jobs : {"2", "7", "64"}) {
            std::vector<std::string> many = args;
            many.insert(many.end(), {"--jobs", jobs});
            const CliResult parallel = RunCli(many);
            EXPECT_EQ(parallel.Status, serial.Status) << jobs;
            EXPECT_EQ(parallel.Out, serial.Out) << jobs;
            EXPECT_EQ(parallel.Err, serial.Err) << jobs;
        }
        // Without --jobs the number is the command's own choice, and that choice must not show in
        // the output either.
        const CliResult byDefault = RunCli(args);
        EXPECT_EQ(byDefault.Out, serial.Out);
    }
    // The message is 53 characters long; the text after it is not compared.
    EXPECT_EQ(RunCli({"test", vectors, files[0], "--jobs", "0"}).Err.substr(0, 53),
              "wirewright-cli: test: --jobs takes 1 or more, not '0'");
}

// A file name is bytes: the JUnit and JSON reports, which are UTF-8, carry a byte that is no
// UTF-8 as U+FFFD, and a character XML cannot hold as '?'.
TEST_F(TestCommand, ReportsStayUtf8WhateverTheFileNames) {
    const std::string vectors = Write("v.txt", kAndNotVectors);
    const auto good = AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false});
    // The three bytes of U+FFFD in UTF-8.
    const std::string fffd = "\xEF\xBF\xBD";
    // Each byte that belongs to no valid character becomes one U+FFFD: the cut character has two
    // bytes left and gives two, the encoded surrogate three. Valid characters of two, three and
    // four bytes pass unchanged. In the last name the control character and U+FFFF are valid UTF-8
    // but not allowed in XML, so JUnit shows '?' for each, while JSON escapes the first and keeps
    // the second.
    const struct {
        std::string name;
        std::string junit;
        std::string json;
    } cases[] = {
        {"gr\xC3\xBCn \xE2\x82\xAC \xF0\x9D\x84\x9E.cir",
         "gr\xC3\xBCn \xE2\x82\xAC \xF0\x9D\x84\x9E.cir",
         "gr\xC3\xBCn \xE2\x82\xAC \xF0\x9D\x84\x9E.cir"},
        {"latin\xFC.cir", "latin" + fffd + ".cir", "latin" + fffd + ".cir"},
        {"cut\xE2\x82.cir", "cut" + fffd + fffd + ".cir", "cut" + fffd + fffd + ".cir"},
        {"overlong\xC0\xAF.cir", "overlong" + fffd + fffd + ".cir",
         "overlong" + fffd + fffd + ".cir"},
        {"surrogate\xED\xA0\x80.cir", "surrogate" + fffd + fffd + fffd + ".cir",
         "surrogate" + fffd + fffd + fffd + ".cir"},
        {"ctl\x01\xEF\xBF\xBF.cir", "ctl??.cir", "ctl\\u0001\xEF\xBF\xBF.cir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string circuit = Save(c.name, good);
        const CliResult junit = RunCli({"test", vectors, circuit, "--format", "junit"});
        EXPECT_EQ(junit.Status, 0);
        // Path puts the test's directory in front of the expected name, so the comparison needs a
        // temporary directory whose own path the reports leave unchanged.
        EXPECT_NE(junit.Out.find("<testsuite name=\"" + Path(c.junit) + "\" tests=\"4\""),
                  std::string::npos)
            << junit.Out;
        const CliResult json = RunCli({"test", vectors, circuit, "--format", "json"});
        EXPECT_EQ(json.Status, 0);
        // A result of 0 from rfind with start 0 means that the output begins with this text.
        EXPECT_EQ(json.Out.rfind("[\n{\"file\":\"" + Path(c.json) + "\",\"passed\":4,", 0), 0u)
            << json.Out;
        fs::remove(circuit);
    }
}

// The swapped circuit makes the run fail with status 3, and the report must be written all the
// same, with nothing on standard output.
TEST_F(TestCommand, OutputGoesToAFileThatAppearsWhole) {
    const std::string good = Save("good.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    const std::string swapped =
        Save("swapped.cir", AndAndNot({30, 30, 30, 90, 200, 90, 200, 30, false}));
    const std::string vectors = Write("v.txt", kAndNotVectors);
    const std::string report = Path("report.xml");
    const CliResult r =
        RunCli({"test", vectors, good, swapped, "--format=junit", "--output", report});
    EXPECT_EQ(r.Status, 3);
    EXPECT_EQ(r.Out, "");
    // The same run without --output is the reference for the file's content. It also gives the
    // format as a separate word, so both spellings of the option are covered.
    const CliResult same = RunCli({"test", vectors, good, swapped, "--format", "junit"});
    EXPECT_EQ(ReadText(report), same.Out);
    // A '-' as the output file stands for standard output.
    EXPECT_EQ(RunCli({"test", vectors, good, "--output", "-"}).Out,
              good + ": 4 passed, 0 failed\n");

    // A malformed vector file leaves the old report as it was; so does a usage error.
    Write("bad.txt", "IN1 |\n");
    // The header names no expected outputs, so the run ends with status 2 before it has a report
    // to put in place of the old one.
    EXPECT_EQ(RunCli({"test", Path("bad.txt"), good, "--output", report}).Status, 2);
    EXPECT_EQ(RunCli({"test", vectors, good, "--output", report, "--format", "yaml"}).Status, 2);
    EXPECT_EQ(ReadText(report), same.Out);
    // Counted before the failing run; the same count afterwards shows that the run left no partial
    // or temporary file in the directory.
    const std::size_t files = FilesIn();

    // The parent folders do not exist, so creating the file fails whatever rights the user has.
    // The results must not go to standard output instead.
    const std::string nowhere = Path("no/such/dir/report.txt");
    const CliResult cannot = RunCli({"test", vectors, good, "--output", nowhere});
    EXPECT_EQ(cannot.Status, 1);
    EXPECT_EQ(cannot.Out, "");
    EXPECT_EQ(cannot.Err.rfind("wirewright-cli: Cannot create file ", 0), 0u) << cannot.Err;
    EXPECT_EQ(FilesIn(), files);
}

// Ticks carry over from row to row, so the reset must bring back the clock's value as well as the
// lamp's.
TEST_F(TestCommand, ResetReloadsTheCircuitAsItWasOpened) {
    // A clock on a lamp: the lamp follows the clock from tick to tick until the reset.
    const std::string clock = Save("clock.cir", [](LCircuit& c) {
        LClockGate* k = At(c.NewClock(), 30, 30);
        LOutputGate* l = At(c.NewOutputGate(), 100, 30);
        c.NewWire(k->Output(0), l->Input(0));
    });
    const std::string vectors = Write("v.txt",
                                      "| OUT1 C1\n"
                                      "| 0 0\n"
                                      "| 1 1 @1\n"
                                      "ticks 2\n"
                                      "| 1 1\n"
                                      "reset\n"
                                      "| 0 0\n"
                                      "| 0 0 @2\n");
    const CliResult r = RunCli({"test", vectors, clock});
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out, clock + ": 5 passed, 0 failed\n");
}

TEST_F(TestCommand, ADashReadsTheVectorsOrACircuitFromStandardInput) {
    const std::string good = Save("good.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    const std::string vectors = Write("v.txt", kAndNotVectors);
    {
        // Lives until the end of this block, so the next block replaces the real standard input
        // and not this text.
        const StdinFrom in(kAndNotVectors);
        const CliResult r = RunCli({"test", "-", good});
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Out, good + ": 4 passed, 0 failed\n");
    }
    {
        // A circuit file is binary; a std::string built from two iterators keeps zero bytes, so
        // the circuit arrives complete.
        const Bytes bytes = ReadBytes(good);
        const StdinFrom in(std::string(bytes.begin(), bytes.end()));
        // The circuit read from standard input is reported under the name "-", and the file after
        // it is still tested.
        const CliResult r = RunCli({"test", vectors, "-", good});
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Out, "-: 4 passed, 0 failed\n" + good +
                             ": 4 passed, 0 failed\ntotal: 2 files, 8 passed, 0 failed\n");
    }
}

// Standard input holds one circuit: the first "-" in argument order gets it, however the jobs
// take their files, and the later ones find it used up. The program itself, as a shell starts
// it, since a job's first load in a fresh process is when the jobs overtake each other.
TEST_F(TestCommand, StandardInputGoesToTheFirstDashWhateverTheJobs) {
    const std::string good = Save("good.cir", AndAndNot({30, 30, 30, 90, 200, 30, 200, 90, false}));
    const std::string vectors = Write("v.txt", kAndNotVectors);
    // A later "-" finds no bytes left, which the loader reports in the same words as a file with a
    // bad signature.
    const std::string usedUp = "-: cannot be read: Invalid stream format\n";
    // How the jobs overtake each other differs from run to run, so one good run shows little. The
    // loop ends at the first failure to keep the log short.
    for (int run = 0; run < 40 && !HasFailure(); ++run) {
        SCOPED_TRACE(run);
        // Four dashes and four jobs let each job take one at the same time. The circuit file
        // itself serves as standard input, which can be read through once.
        const CliResult r =
            RunProgram({"test", vectors, "-", "-", "-", "-", "--jobs", "4"}, good, dir_);
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "-: 4 passed, 0 failed\n" + usedUp + usedUp + usedUp +
                             "total: 4 files, 4 passed, 0 failed, 3 not read\n");
    }
}

// Only the first line of the error text is compared, as more may follow it. The files v.txt and
// c.cir are never made, so status 2 instead of 1 shows that the arguments are checked before a
// file is opened.
TEST_F(TestCommand, UsageErrors) {
    const CliResult none = RunCli({"test"});
    EXPECT_EQ(none.Status, 2);
    EXPECT_EQ(none.Err.substr(0, none.Err.find('\n')), "wirewright-cli: test: missing VECTORS");
    const CliResult noFile = RunCli({"test", "v.txt"});
    EXPECT_EQ(noFile.Status, 2);
    EXPECT_EQ(noFile.Err.substr(0, noFile.Err.find('\n')), "wirewright-cli: test: missing FILE");
    const CliResult format = RunCli({"test", "v.txt", "c.cir", "--format", "csv"});
    EXPECT_EQ(format.Status, 2);
    EXPECT_EQ(format.Err.substr(0, format.Err.find('\n')),
              "wirewright-cli: test: --format takes text, junit or json, not 'csv'");
}

// The full adder's and the counter's vector files pass their example circuits.
TEST(TestExamples, TheShippedVectorFilesPass) {
    for (const char* name : {"fulladder", "counter4"}) {
        SCOPED_TRACE(name);
        const std::string circuit = (kExamples / (std::string(name) + ".cir")).string();
        // The vector file has the circuit's name with the ending .vec, a rule that a new example
        // in this list must follow.
        const CliResult r =
            RunCli({"test", (kExamples / (std::string(name) + ".vec")).string(), circuit});
        EXPECT_EQ(r.Status, 0) << r.Out;
        EXPECT_EQ(r.Out.rfind(circuit + ": ", 0), 0u);
        // The number of passed rows is left open, so rows can be added to the vector files without
        // a change here.
        EXPECT_NE(r.Out.find(" passed, 0 failed\n"), std::string::npos);
    }
}

// Every "$ wirewright-cli test" example of the README files, the help page, the manual page and
// "test --help" gives the output printed below it, with examples/ as the shipped examples.
TEST(TestExamples, TheDocumentedExamplesGiveTheirOutput) {
    // Needs WW_EXAMPLES_DIR without a slash at its end; with one, parent_path would give the
    // examples folder itself.
    const fs::path root = kExamples.parent_path();
    const std::string prefix = "examples/";
    // The documents write examples/, while the test may run in any working directory. Arguments
    // are changed from the short form to this one, and the output is changed back.
    const std::string absolute = kExamples.string() + "/";
    // Undoes the escapes of the manual page and of HTML, one kind after the other. The ampersand
    // must come last: "&amp;lt;" then gives "&lt;", where the other order would go on to "<". Each
    // search resumes behind the replacement, so new text is not replaced again by the same rule.
    auto unescape = [](std::string line) {
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"\\-", "-"}, {"\\e", "\\"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
            for (auto at = line.find(from); at != std::string::npos;
                 at = line.find(from, at + to.size())) {
                line.replace(at, from.size(), to);
            }
        }
        return line;
    };
    std::vector<std::pair<std::string, std::string>> docs;
    for (const char* doc :
         {"README.md", "src/cli/README.md", "help/cli.html", "packaging/man/wirewright-cli.1.in"}) {
        docs.emplace_back(doc, ReadText(root / doc));
    }
    docs.emplace_back("test --help", RunCli({"test", "--help"}).Out);
    for (const auto& [doc, content] : docs) {
        SCOPED_TRACE(doc);
        std::istringstream text(content);
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) {
            lines.push_back(unescape(line));
        }
        int examples = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t at = lines[i].find("$ wirewright-cli test ");
            if (at == std::string::npos) {
                continue;
            }
            ++examples;
            // Skips the 17 characters of "$ wirewright-cli " so that the words begin with "test".
            // They are split at white space alone, so a documented example cannot use quotes,
            // pipes or redirection.
            std::istringstream words(lines[i].substr(at + 17));
            std::vector<std::string> args;
            for (std::string w; words >> w;) {
                args.push_back(w.starts_with(prefix) ? absolute + w.substr(prefix.size()) : w);
            }
            // The output stands as far in as the command.
            const std::string indent(at, ' ');
            std::string expected;
            for (std::size_t k = i + 1; k < lines.size(); ++k) {
                // A line without the command's indentation is taken whole, as happens when the
                // command follows an opening tag and its output starts at the margin.
                const std::string l = lines[k].starts_with(indent) ? lines[k].substr(at) : lines[k];
                const std::size_t pre = l.find("</pre>");
                if (pre != std::string::npos) {
                    // The closing tag may stand behind the last line of output, and the text
                    // before it still counts. A tag on a line of its own would add an empty line
                    // to the expected text.
                    expected += l.substr(0, pre) + "\n";
                    break;
                }
                // A blank line, the next command, a code fence or the manual page's .fi ends the
                // output, so an example whose output holds a blank line cannot be checked in full.
                if (l.empty() || l.starts_with("$ ") || l.starts_with("```") || l == ".fi") {
                    break;
                }
                expected += l + "\n";
            }
            // The status is not compared, so an example may show a failing run.
            std::string out = RunCli(args).Out;
            for (auto p = out.find(absolute); p != std::string::npos; p = out.find(absolute, p)) {
                out.replace(p, absolute.size(), prefix);
            }
            EXPECT_EQ(out, expected) << lines[i];
        }
        // Makes sure that each text was really searched: ReadText gives an empty string for a
        // document that cannot be opened, and without this the test would pass with nothing
        // compared.
        EXPECT_GE(examples, 1);
    }
}
