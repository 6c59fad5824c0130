// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/CirStream.h"
#include "model/CircuitFileError.h"

namespace fs = std::filesystem;
namespace fe = ww::fileerr;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The switch-to-lamp circuit saved as the 78 bytes every reader of the format knows.
const Bytes kWorkedExample = {
    0x54, 0x50, 0x46, 0x30, 0x01, 0x06, 0x0B, 'L',  'S',  'w',  'i',  't',  'c',  'h',  'G',  'a',
    't',  'e',  0x02, 0x00, 0x02, 0x01, 0x02, 0x5A, 0x02, 0x5D, 0x02, 0x02, 0x02, 0x00, 0x06, 0x0B,
    'L',  'O',  'u',  't',  'p',  'u',  't',  'G',  'a',  't',  'e',  0x02, 0x01, 0x02, 0x03, 0x03,
    0xBE, 0x00, 0x02, 0x5D, 0x02, 0x04, 0x00, 0x01, 0x00, 0x01, 0x06, 0x05, 'L',  'W',  'i',  'r',
    'e',  0x02, 0x02, 0x02, 0x04, 0x02, 0x07, 0x03, 0x78, 0xEC, 0x03, 0x78, 0xEC, 0x00};

// The circuit as the sheet builds it: the temporary loose end and rubber wire of the wire
// drawing take identifiers 5 and 6 before the final wire gets 7.
void BuildWorkedExample(LCircuit& c) {
    // Creation order fixes the identifiers the bytes hold: a gate takes one and its pins take the
    // next, so the switch is 1 with output 2, and the lamp is 3 with input 4. Swapping these calls
    // would change the saved file.
    LSwitchGate* s = c.NewSwitch();
    // The file stores a corner, not the point given here: (100, 100) is saved as X 0x5A = 90 and Y
    // 0x5D = 93, and the lamp's (200, 100) as 190 and 93.
    s->Place(100, 100, true);
    LOutputGate* l = c.NewOutputGate();
    l->Place(200, 100, true);
    LConnection* loose = c.NewConnection();
    LWire* rubber = c.NewWire(s->Output(0), loose);
    // The wire goes first, while the connection it ends on still exists. Neither removal hands an
    // identifier back, which is why the final wire is 7 and not 5.
    c.RemoveWire(rubber);
    c.RemoveConnection(loose);
    c.NewWire(s->Output(0), l->Input(0));
}

// Turns a refused load into its message so that tests can compare text; an empty result means the
// load succeeded. The circuit is the caller's, so what was read before the failure can still be
// inspected. Exceptions of other types pass through and fail the test.
std::string LoadError(const Bytes& bytes, LCircuit& c) {
    try {
        c.LoadFromBytes(bytes);
    } catch (const CircuitFileError& e) {
        return e.what();
    }
    return "";
}

// Joins byte runs in the order given. A braced list such as {0x00, 0x01} counts as a part too,
// which lets the tests mix raw tags with encoded values.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Encodes the short string form by hand: tag 0x06, one length byte, then the characters. "LWire"
// becomes 06 05 and five letters. The length must stay below 256 to fit its byte; longer strings
// need the form LongStr builds.
Bytes Str(const std::string& s) {
    Bytes b;
    b.push_back(0x06);
    b.push_back(static_cast<std::uint8_t>(s.size()));
    for (char ch : s) {
        b.push_back(static_cast<std::uint8_t>(ch));
    }
    return b;
}

// Encodes through the real writer, so a value comes out in the form a saved file would have. That
// form is itself pinned against literal bytes in IntegersUseTheSmallestForm; Int16 and Int32 force
// a wider one.
Bytes Int(std::int32_t v) {
    CirWriter w;
    w.WriteInteger(v);
    return w.Bytes();
}

// The signature and the tag that opens the element list, so element records can follow directly.
const Bytes kHead = {'T', 'P', 'F', '0', 0x01};
// Closes the element list, then opens and closes the junction list and the wire list. It follows
// the last element record when a file has neither junctions nor wires.
const Bytes kEmptyTail = {0x00, 0x01, 0x00, 0x01, 0x00};

// Gives a test a folder of its own under the system's temporary folder and removes it afterwards,
// whatever permissions the test left on it.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ww-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder of the same name may remain from a run that was cut short; its files would
        // upset the counts of names.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken write permission from the folder, and its entries could then not
        // be deleted. Errors go into ec here, so that cleaning up does not throw.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // Returns the raw bytes without newline translation. A file that cannot be opened gives an
    // empty result, which then fails the caller's comparison instead of throwing.
    static Bytes ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Counts the entries directly in the folder, not those in subfolders. It shows whether a save
    // left something beside its target.
    std::size_t FilesIn() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

}  // namespace

// Pins the writer to literal bytes, so a change to the field order, the integer forms or the
// numbering of identifiers shows up here even if reader and writer still agree with each other.
TEST(FileFormat, WorkedExampleSavesTo78Bytes) {
    LCircuit c;
    BuildWorkedExample(c);
    EXPECT_EQ(c.SaveToBytes(), kWorkedExample);
}

TEST(FileFormat, WorkedExampleLoadsBack) {
    LCircuit c;
    c.LoadFromBytes(kWorkedExample);
    ASSERT_EQ(c.Gates().size(), 2u);
    LGate* s = c.Gates().front();
    LGate* l = c.Gates().back();
    EXPECT_STREQ(s->ClassName(), "LSwitchGate");
    EXPECT_EQ(s->ID, 1);
    EXPECT_EQ(s->Output(0)->ID, 2);
    // Pin positions are not in the file, just pin identifiers. They follow from the stored corner:
    // (90, 93) puts the output 20 to the right and 7 down, at (110, 100).
    EXPECT_EQ(s->Output(0)->X, 110);
    EXPECT_EQ(s->Output(0)->Y, 100);
    EXPECT_EQ(l->ID, 3);
    EXPECT_EQ(l->Input(0)->ID, 4);
    // The lamp's input lies on its left edge: X is the stored 190 itself, and Y is 93 + 7 = 100.
    EXPECT_EQ(l->Input(0)->X, 190);
    EXPECT_EQ(l->Input(0)->Y, 100);
    ASSERT_EQ(c.Wires().size(), 1u);
    EXPECT_EQ(c.Wires().front()->ID, 7);
    EXPECT_EQ(c.Wires().front()->First, s->Output(0));
    EXPECT_EQ(c.Wires().front()->Second, l->Input(0));
    // The largest loaded identifier is the wire's 7, so the counter must go on from there.
    EXPECT_EQ(c.NextID(), 8);  // never repeats a loaded identifier
    // NextID has just used up 8, yet the bytes are the same: the counter is not part of the file.
    EXPECT_EQ(c.SaveToBytes(), kWorkedExample);
}

// Four bytes of signature, then a begin and an end tag for the element, junction and wire lists: 4
// + 3 * 2 = 10.
TEST(FileFormat, EmptyCircuitIsTenBytes) {
    LCircuit c;
    EXPECT_EQ(c.SaveToBytes(), (Bytes{0x54, 0x50, 0x46, 0x30, 1, 0, 1, 0, 1, 0}));
}

TEST(FileFormat, IntegersUseTheSmallestForm) {
    // The cases sit on both sides of the limits of the signed forms. 127 fits one byte, but 128
    // would read back as -128 there and so takes two. Bytes are stored low first: -5000 is 0xEC78
    // and becomes 78 EC.
    const struct {
        std::int32_t v;
        Bytes bytes;
    } cases[] = {
        {127, {0x02, 0x7F}},         {128, {0x03, 0x80, 0x00}},
        {-128, {0x02, 0x80}},        {-129, {0x03, 0x7F, 0xFF}},
        {32767, {0x03, 0xFF, 0x7F}}, {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
        {-5000, {0x03, 0x78, 0xEC}}, {-2147483647 - 1, {0x04, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Int(k.v), k.bytes) << k.v;
        CirReader r(k.bytes);
        EXPECT_EQ(r.ReadInteger(), k.v);
        // Read from amid a file, with more after it: the value, and the next value just after.
        CirReader amid(Concat({k.bytes, {ww::tag::kListEnd, 0, 0, 0, 0}}));
        // The bytes that follow must not leak into the value, even where the reader could look at
        // more of them than the form holds.
        EXPECT_EQ(amid.ReadInteger(), k.v);
        // This succeeds just when the read above stopped right behind the value; one byte too few
        // or too many would put something other than the end tag next.
        EXPECT_NO_THROW(amid.ReadListEnd()) << k.v;
    }
    // The reader accepts forms wider than needed: 5 in two bytes, and -1 in four. Reading both
    // from one reader also checks the step from the first to the second.
    CirReader wide({0x03, 0x05, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(wide.ReadInteger(), 5);
    EXPECT_EQ(wide.ReadInteger(), -1);
    // Each of these ends before the bytes its tag promises: 0x03 wants two and has one, 0x04 wants
    // four and has three, 0x02 wants one and has none.
    for (const Bytes& cut : {Bytes{0x03, 0x05}, Bytes{0x04, 1, 2, 3}, Bytes{0x02}}) {
        CirReader r(cut);
        EXPECT_THROW(r.ReadInteger(), CircuitFileError);
    }
    // Enough bytes follow for a value of up to four bytes, so it is the tag that has to cause the
    // refusal, not the end of the data.
    CirReader untagged({0x07, 0, 0, 0, 0, 0});
    EXPECT_THROW(untagged.ReadInteger(), CircuitFileError);
}

TEST(FileFormat, LongStringsUseTheLongForm) {
    CirWriter w;
    // 256 is the smallest length that does not fit the single length byte of the short form.
    w.WriteString(std::string(256, 'x'));
    ASSERT_EQ(w.Bytes().size(), 5u + 256u);
    // Tag 0x0C and a four-byte length, low byte first: 256 is 00 01 00 00.
    EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().begin() + 5), (Bytes{0x0C, 0, 1, 0, 0}));
    CirReader r(w.Bytes());
    EXPECT_EQ(r.ReadString(), std::string(256, 'x'));
}

TEST(FileFormat, SourceStatesAndUnplacedElements) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    // Both sources are changed from their starting state 0, so a state that was not saved or not
    // read back would show.
    s->Flip();
    LClockGate* k = c.NewClock();
    k->Toggle();
    const Bytes b = c.SaveToBytes();
    // The record of a source: class, input count 0, identifier 1, X, Y, output pin 2, and the
    // state last. The element was not placed, so both coordinates are -5000, stored as 03 78 EC.
    const Bytes sw = Concat({Str("LSwitchGate"),
                             Int(0),
                             Int(1),
                             {0x03, 0x78, 0xEC},
                             {0x03, 0x78, 0xEC},
                             Int(2),
                             Int(1)});
    // The clock has the same layout; its identifiers go on at 3 and 4 after the switch and its
    // pin.
    const Bytes ck = Concat({Str("LClockGate"),
                             Int(0),
                             Int(3),
                             {0x03, 0x78, 0xEC},
                             {0x03, 0x78, 0xEC},
                             Int(4),
                             Int(1)});
    EXPECT_EQ(b, Concat({kHead, sw, ck, kEmptyTail}));
    LCircuit back;
    back.LoadFromBytes(b);
    // The casts are unchecked and rely on the elements being loaded in file order, with the switch
    // at the front and the clock at the back.
    EXPECT_EQ(static_cast<LSwitchGate*>(back.Gates().front())->State, 1);
    EXPECT_EQ(static_cast<LClockGate*>(back.Gates().back())->State, 1);
}

TEST(FileFormat, LabelsAndLooseEndsAreNotStoredJunctionsAre) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(3);
    a->Place(10, 10, false);
    a->SetLabel("carry");
    LConnection* j = c.NewConnection();
    // This flag decides whether a connection is written to the junction list. The loose end below
    // lacks it and is left out.
    j->IsJunction = true;
    j->SetPosition(40, 50);
    LConnection* loose = c.NewConnection();
    loose->SetPosition(60, 60);
    j->SetPosition(45, 55);  // moved by the user
    LCircuit back;
    back.LoadFromBytes(c.SaveToBytes());
    EXPECT_FALSE(back.Gates().front()->HasLabel());
    EXPECT_EQ(back.Gates().front()->InputCount, 3);
    std::vector<std::int32_t> junctions;
    for (const LConnection* x : back.Connections()) {
        if (x->IsJunction) {
            // Collects the identifiers instead of counting, so that the comparison below shows
            // both that one junction came back and that it kept its identifier.
            junctions.push_back(x->ID);
            EXPECT_EQ(x->X, 45);
            EXPECT_EQ(x->Y, 55);
        }
    }
    EXPECT_EQ(junctions, std::vector<std::int32_t>{j->ID});
    // Three inputs and one output make the four pins. The loose end would have been a sixth
    // connection.
    EXPECT_EQ(back.Connections().size(), 5u);  // four pins and the junction
}

TEST(FileFormat, NoLabelReachesTheFile) {
    LCircuit c;
    BuildWorkedExample(c);
    // A junction with a wire to it puts something into the third of the places a label could leak
    // from, beside the elements and wires of the example.
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(150, 130);
    c.NewWire(c.Gates().front()->Output(0), j);
    // Saved before the labels are set, as the bytes to compare with afterwards.
    const Bytes unlabelled = c.SaveToBytes();
    // Every byte value, and longer than a short string holds.
    std::string label;
    // 600 characters run through the values 0 to 255 twice and part of a third time. They include
    // zero bytes and the format's own tags, so a label that did get written could hardly go
    // unnoticed.
    for (int i = 0; i < 600; ++i) {
        label.push_back(static_cast<char>(i % 256));
    }
    for (LGate* g : c.Gates()) {
        g->SetLabel(label);
    }
    j->SetLabel(label);
    for (LWire* w : c.Wires()) {
        w->SetLabel(label);
    }
    // Labels exist in memory on gates, junction and wires at this point, so equal bytes mean that
    // the writer passes over them.
    EXPECT_EQ(c.SaveToBytes(), unlabelled);
    LCircuit back;
    back.LoadFromBytes(unlabelled);
    for (const LGate* g : back.Gates()) {
        EXPECT_FALSE(g->HasLabel());
    }
}

TEST(FileFormat, WireEndsKeepTheirStoredOrder) {
    // The wire names junction 2 first and junction 1 second, against the order of the junction
    // list. A reader that sorted the ends or took them in list order would swap them. The element
    // list is empty: its end tag 0x00 directly follows the begin tag in kHead.
    const Bytes b = Concat({kHead,
                            {0x00, 0x01},
                            Str("LConnection"),
                            Int(1),
                            Int(0),
                            Int(0),
                            Str("LConnection"),
                            Int(2),
                            Int(9),
                            Int(9),
                            {0x00, 0x01},
                            Str("LWire"),
                            Int(2),
                            Int(1),
                            Int(3),
                            Int(-5000),
                            Int(-5000),
                            {0x00}});
    LCircuit c;
    c.LoadFromBytes(b);
    ASSERT_EQ(c.Wires().size(), 1u);
    EXPECT_EQ(c.Wires().front()->First->ID, 2);
    EXPECT_EQ(c.Wires().front()->Second->ID, 1);
}

TEST(FileFormat, DamagedFilesAreRejectedAtTheFirstBadRecord) {
    const Bytes andHead = Concat({Str("LAndGate")});
    // Builds an AND record whose input count may be wrong. At most five input pins are written,
    // even for 127, and none for 0 or -1, since the reader has to give up at the count. With id 10
    // and count 5 the inputs are 11 to 15 and the output is 19, so no identifier clashes with
    // another.
    auto andGate = [&](std::int32_t count, std::int32_t id) {
        Bytes b = Concat({andHead, Int(count), Int(id), Int(0), Int(0)});
        for (int i = 0; i < count && i < 5; ++i) {
            b = Concat({b, Int(id + 1 + i)});
        }
        return Concat({b, Int(id + 9)});
    };
    // A valid first record using identifiers 1, 2 and 3. Placed before the damaged one, it shows
    // that earlier records survive, and it supplies the identifiers for the other cases: the
    // duplicate case reuses its output 3, and the dangling wire starts at 3 but names 99, which
    // does not exist.
    const Bytes goodNot = Concat({Str("LNotGate"), Int(1), Int(1), Int(0), Int(0), Int(2), Int(3)});
    const struct {
        const char* name;
        Bytes bytes;
        // Two kinds of message are told apart: a value that was read but is not allowed gives
        // "Invalid property value", while bytes that run out give "Stream read error", as for the
        // string that claims 0xFFFFFFFF characters and has two.
        const char* error;
        // The number of elements read before the bad record. Loading does not roll back, so this
        // is 1 wherever goodNot comes first.
        std::size_t gatesLeft;
    } cases[] = {
        {"bad signature", {'T', 'P', 'F', '1', 1, 0, 1, 0, 1, 0}, "Invalid stream format", 0},
        {"short signature", {'T', 'P'}, "Invalid stream format", 0},
        {"list begin missing", {'T', 'P', 'F', '0', 0x02}, "Invalid property value", 0},
        {"unknown class", Concat({kHead, goodNot, Str("LFooGate"), Int(0)}),
         "Invalid property value", 1},
        {"and with 0 inputs", Concat({kHead, goodNot, andGate(0, 10)}), "Invalid property value",
         1},
        {"and with 1 input", Concat({kHead, goodNot, andGate(1, 10)}), "Invalid property value", 1},
        {"and with 5 inputs", Concat({kHead, goodNot, andGate(5, 10)}), "Invalid property value",
         1},
        {"and with 127 inputs", Concat({kHead, goodNot, andGate(127, 10)}),
         "Invalid property value", 1},
        {"and with -1 inputs", Concat({kHead, goodNot, andGate(-1, 10)}), "Invalid property value",
         1},
        {"switch state 2",
         Concat(
             {kHead, goodNot, Str("LSwitchGate"), Int(0), Int(7), Int(0), Int(0), Int(8), Int(2)}),
         "Invalid property value", 1},
        {"duplicate identifier",
         Concat({kHead, goodNot, Str("LNotGate"), Int(1), Int(4), Int(0), Int(0), Int(5), Int(3)}),
         "Invalid property value", 1},
        {"dangling wire end",
         Concat({kHead,
                 goodNot,
                 {0x00, 0x01, 0x00, 0x01},
                 Str("LWire"),
                 Int(3),
                 Int(99),
                 Int(4),
                 Int(0),
                 Int(0),
                 {0x00}}),
         "Invalid property value", 1},
        {"wire joining a connection to itself",
         Concat({kHead,
                 goodNot,
                 {0x00, 0x01, 0x00, 0x01},
                 Str("LWire"),
                 Int(3),
                 Int(3),
                 Int(4),
                 Int(0),
                 Int(0),
                 {0x00}}),
         "Invalid property value", 1},
        {"wrong junction class",
         Concat({kHead, goodNot, {0x00, 0x01}, Str("LWire"), Int(9), Int(0), Int(0), {0x00}}),
         "Invalid property value", 1},
        {"integer where a string belongs", Concat({kHead, Int(5)}), "Invalid property value", 0},
        {"huge string length", Concat({kHead, goodNot, {0x0C, 0xFF, 0xFF, 0xFF, 0xFF}, {'L', 'A'}}),
         "Stream read error", 1},
        {"coordinate beyond any sheet",
         Concat({kHead, Str("LNotGate"), Int(1), Int(1), Int(2147483647), Int(0), Int(2), Int(3)}),
         "Invalid property value", 0},
        {"element coordinate of exactly 2^30",
         Concat({kHead, Str("LNotGate"), Int(1), Int(1), Int(1 << 30), Int(0), Int(2), Int(3)}),
         "Invalid property value", 0},
        {"junction coordinate of exactly -2^30",
         Concat({kHead, {0x00, 0x01}, Str("LConnection"), Int(1), Int(0), Int(-(1 << 30))}),
         "Invalid property value", 0},
    };
    for (const auto& k : cases) {
        LCircuit c;
        EXPECT_EQ(LoadError(k.bytes, c), k.error) << k.name;
        EXPECT_EQ(c.Gates().size(), k.gatesLeft) << k.name;
        // A stopped load must still leave a consistent circuit; an empty text means that no rule
        // is broken.
        EXPECT_EQ(c.CheckInvariants(), "") << k.name;
    }
}

TEST(FileFormat, EveryCutOfAValidFileFailsCleanly) {
    LCircuit src;
    BuildWorkedExample(src);
    LConnection* j = src.NewConnection();
    // With a junction and a wire to it all three lists have content, so the cuts fall inside
    // records of each kind.
    j->IsJunction = true;
    j->SetPosition(150, 130);
    src.NewWire(src.Gates().front()->Output(0), j);
    const Bytes full = src.SaveToBytes();
    // Tries each proper prefix, from no bytes at all to one byte short of the whole file.
    for (std::size_t n = 0; n < full.size(); ++n) {
        LCircuit c;
        const std::string err = LoadError(Bytes(full.begin(), full.begin() + n), c);
        // Below four bytes the signature itself is incomplete. From four on it is whole, and the
        // reader runs out of data instead; at exactly four the first list's begin tag is missing.
        EXPECT_EQ(err, n < 4 ? "Invalid stream format" : "Stream read error") << "cut at " << n;
        EXPECT_EQ(c.CheckInvariants(), "") << "cut at " << n;
    }
    LCircuit whole;
    // The counterpart to the loop: the uncut bytes load, so the failures above come from the cuts
    // and not from the circuit.
    EXPECT_EQ(LoadError(full, whole), "");
}

TEST(FileFormat, CutInTheWireListKeepsElementsAndJunctions) {
    LCircuit src;
    BuildWorkedExample(src);
    const Bytes full = src.SaveToBytes();
    LCircuit c;
    // The file ends in 03 78 EC 00. Without the last three bytes the tag of the wire's final
    // coordinate remains but its value is gone.
    EXPECT_EQ(LoadError(Bytes(full.begin(), full.end() - 3), c), "Stream read error");
    EXPECT_EQ(c.Gates().size(), 2u);
    // The wire's ends and identifier had been read by then, yet a wire with an incomplete record
    // is not added.
    EXPECT_EQ(c.Wires().size(), 0u);
}

TEST_F(TempDir, SaveAndLoadThroughFiles) {
    LCircuit c;
    BuildWorkedExample(c);
    const fs::path p = dir_ / "example.cir";
    c.SaveToFile(p.string());
    EXPECT_EQ(ReadAll(p), kWorkedExample);
    LCircuit back;
    back.LoadFromFile(p.string());
    EXPECT_EQ(back.Gates().size(), 2u);
    // The saved file stands alone: nothing used on the way to it is left in the folder.
    EXPECT_EQ(FilesIn(), 1u);
}

namespace {
// Integers in a wider form than the writer chooses, and strings in the long form.
Bytes Int16(std::int16_t v) {
    // The shifts are done on the unsigned value so that negative numbers split into bytes plainly.
    // 3 becomes 03 03 00, where the writer would choose 02 03.
    const auto u = static_cast<std::uint16_t>(v);
    return {0x03, static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
}

Bytes Int32(std::int32_t v) {
    // Four bytes whatever the value, low byte first; -5000 gives 04 78 EC FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    return {0x04, static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

Bytes LongStr(const std::string& s) {
    // The four-byte length also serves short names here: "LWire" becomes 0C 05 00 00 00 and its
    // letters, which the writer would store as 06 05.
    Bytes b = {0x0C};
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(s.size() >> (8 * i)));
    }
    for (char ch : s) {
        b.push_back(static_cast<std::uint8_t>(ch));
    }
    return b;
}

// One record of every element kind, laid out by hand with each kind's pin counts, so that a
// kind reading more or fewer pins than its record holds misreads everything after it.
Bytes EveryKindRecords() {
    // The input count goes into the record as it stands, and the sum of both counts gives the
    // number of pin identifiers after it. A new element kind needs a row here and its input count
    // in the test below, in the same position.
    const struct {
        const char* className;
        int inputs;
        int outputs;
    } kinds[] = {
        {"LSwitchGate", 0, 1},
        {"LClockGate", 0, 1},
        {"LNotGate", 1, 1},
        {"LAndGate", 2, 1},
        {"LAndGate", 3, 1},
        {"LAndGate", 4, 1},
        {"LNandGate", 2, 1},
        {"LNandGate", 3, 1},
        {"LNandGate", 4, 1},
        {"LOrGate", 2, 1},
        {"LOrGate", 3, 1},
        {"LOrGate", 4, 1},
        {"LNorGate", 2, 1},
        {"LNorGate", 3, 1},
        {"LNorGate", 4, 1},
        {"LXorGate", 2, 1},
        {"LXorGate", 3, 1},
        {"LXorGate", 4, 1},
        {"LXnorGate", 2, 1},
        {"LXnorGate", 3, 1},
        {"LXnorGate", 4, 1},
        {"LOutputGate", 1, 0},
        {"LRSFlipFlop", 2, 2},
        {"LClockedRSFlipFlop", 3, 2},
        {"LDFlipFlop", 4, 2},
        {"LJKFlipFlop", 5, 2},
        {"LEncoderElement", 9, 4},
        {"LDecoderElement", 4, 10},
        {"LMultiplexerElement", 11, 1},
        {"LDemultiplexerElement", 4, 8},
        {"LHalfAdder", 2, 2},
        {"LFullAdder", 3, 2},
        {"LParallelAdder", 9, 5},
        {"LCounterElement", 3, 4},
        {"LShiftRegisterElement", 10, 4},
        {"LRAMChip", 10, 4},
        {"LPROMChip", 5, 4},
    };
    Bytes b;
    std::int32_t id = 1;
    int place = 0;
    for (const auto& k : kinds) {
        // Places the elements on a grid six wide, 90 apart across and 80 down. The eighth, with
        // place 7, lands at X 40 + 90 * 1 = 130 and Y 40 + 80 * 1 = 120.
        b = Concat({b, Str(k.className), Int(k.inputs), Int(id), Int(40 + 90 * (place % 6)),
                    Int(40 + 80 * (place / 6))});
        ++place;
        for (int pin = 1; pin <= k.inputs + k.outputs; ++pin) {
            b = Concat({b, Int(id + pin)});
        }
        // An element takes one identifier and its pins the next ones, so this steps past them: the
        // switch uses 1 and 2, the clock 3 and 4, and the NOT gate starts at 5.
        id += 1 + k.inputs + k.outputs;
        const std::string name = k.className;
        // The two sources carry their state after the pins. It is 1 here, so that a state lost on
        // loading would change the saved bytes.
        if (name == "LSwitchGate" || name == "LClockGate") {
            b = Concat({b, Int(1)});
        }
        // The PROM record ends with 64 stored cells, which take the values -1, 0 and 1 in turn.
        // The name is part of the loop condition, so other kinds add nothing here, the RAM chip
        // included.
        for (int cell = 0; name == "LPROMChip" && cell < 64; ++cell) {
            b = Concat({b, Int(cell % 3 - 1)});
        }
    }
    return b;
}
}  // namespace

TEST_F(TempDir, HandMadeFilesLoadAndSaveInTheWritersForms) {
    // The expected form of the NOT gate in the last case, whose file holds the same values in
    // wider integers and a long class name.
    const Bytes notGate = Concat({Str("LNotGate"), Int(1), Int(1), Int(5), Int(6), Int(2), Int(3)});
    const struct {
        const char* name;
        Bytes file;
        // The input count of each loaded element, in file order. In the second case the stored
        // 0x0102 gives 2, -254 is 0xFF02 and gives 2, 0x7FFFFF04 gives 4, and the NOT gate has 1
        // although 7 is stored.
        std::vector<int> inputCounts;
        Bytes saved;  // empty: the file itself
    } cases[] = {
        {"every kind, without wires",
         Concat({kHead, EveryKindRecords(), kEmptyTail}),
         {0, 0, 1, 2, 3, 4, 2, 3, 4, 2,  3, 4, 2, 3, 4, 2,  3,  4, 2,
          3, 4, 1, 2, 3, 4, 5, 9, 4, 11, 4, 2, 3, 9, 3, 10, 10, 5},
         {}},
        // Only the low byte of a basic gate's stored count counts, read signed; every other kind
        // has its own count whatever is stored.
        {"stored input counts",
         Concat({kHead,
                 Str("LAndGate"),
                 Int16(0x0102),
                 Int(1),
                 Int(0),
                 Int(0),
                 Int(2),
                 Int(3),
                 Int(4),
                 Str("LNandGate"),
                 Int16(-254),
                 Int(5),
                 Int(30),
                 Int(0),
                 Int(6),
                 Int(7),
                 Int(8),
                 Str("LOrGate"),
                 Int32(0x7FFFFF04),
                 Int(9),
                 Int(60),
                 Int(0),
                 Int(10),
                 Int(11),
                 Int(12),
                 Int(13),
                 Int(14),
                 Str("LNotGate"),
                 Int(7),
                 Int(15),
                 Int(90),
                 Int(0),
                 Int(16),
                 Int(17),
                 kEmptyTail}),
         {2, 2, 4, 1},
         Concat({kHead,   Str("LAndGate"), Int(2),  Int(1),           Int(0),    Int(0),
                 Int(2),  Int(3),          Int(4),  Str("LNandGate"), Int(2),    Int(5),
                 Int(30), Int(0),          Int(6),  Int(7),           Int(8),    Str("LOrGate"),
                 Int(4),  Int(9),          Int(60), Int(0),           Int(10),   Int(11),
                 Int(12), Int(13),         Int(14), Str("LNotGate"),  Int(1),    Int(15),
                 Int(90), Int(0),          Int(16), Int(17),          kEmptyTail})},
        {"wide integers and long class names in every list",
         Concat({kHead,
                 LongStr("LNotGate"),
                 Int32(1),
                 Int16(1),
                 Int32(5),
                 Int16(6),
                 Int16(2),
                 Int32(3),
                 {0x00, 0x01},
                 LongStr("LConnection"),
                 Int32(4),
                 Int16(50),
                 Int32(60),
                 {0x00, 0x01},
                 LongStr("LWire"),
                 Int16(3),
                 Int32(4),
                 Int16(9),
                 Int32(-5000),
                 Int16(-5000),
                 {0x00}}),
         {1},
         Concat({kHead,
                 notGate,
                 {0x00, 0x01},
                 Str("LConnection"),
                 Int(4),
                 Int(50),
                 Int(60),
                 {0x00, 0x01},
                 Str("LWire"),
                 Int(3),
                 Int(4),
                 Int(9),
                 Int(-5000),
                 Int(-5000),
                 {0x00}})},
    };
    for (const auto& k : cases) {
        const fs::path in = dir_ / "in.cir";
        const fs::path out = dir_ / "out.cir";
        {
            // The stream is a temporary that is closed at the end of this statement, so the bytes
            // are on file before the load opens it.
            std::ofstream(in, std::ios::binary)
                .write(reinterpret_cast<const char*>(k.file.data()),
                       static_cast<std::streamsize>(k.file.size()));
        }
        LCircuit c;
        // Stops the test on failure, as the checks below would say nothing useful about a circuit
        // that was read in part.
        ASSERT_NO_THROW(c.LoadFromFile(in.string())) << k.name;
        EXPECT_EQ(c.CheckInvariants(), "") << k.name;
        std::vector<int> counts;
        for (const LGate* g : c.Gates()) {
            counts.push_back(g->InputCount);
        }
        EXPECT_EQ(counts, k.inputCounts) << k.name;
        c.SaveToFile(out.string());
        // Wide forms are read but not kept: saving writes the smallest ones. The first case is
        // already in the writer's own form and must come back unchanged.
        EXPECT_EQ(ReadAll(out), k.saved.empty() ? k.file : k.saved) << k.name;
    }
}

// ---- Saving keeps the user's file what it was ----

namespace {
// The user and group number that Linux systems usually give to "nobody".
constexpr uid_t kNobody = 65534;
constexpr uid_t kThirdUser = 4321;  // neither root nor nobody

// The saving counterpart of LoadError: the message of a refused save, or an empty text when it
// succeeded.
std::string SaveError(const LCircuit& c, const std::string& target) {
    try {
        c.SaveToFile(target);
    } catch (const CircuitFileError& e) {
        return e.what();
    }
    return "";
}

// Describes the entry itself, so for a symbolic link it is the link and not the file it names. The
// word struct is needed because stat is also a function. If the call fails the test is marked as
// failed and a zeroed result returned.
struct stat StatOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Root passes every permission check, so when the tests run as root a case about what an
// ordinary user may do runs in a child process that has become "nobody", owning the folder.
std::string AsOrdinaryUser(const fs::path& folder, const std::function<std::string()>& act) {
    // Without root rights the permission checks already apply, and the action can run in this
    // process.
    if (::geteuid() != 0) {
        return act();
    }
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (StatOf(e.path()).st_uid == 0) {  // a case's third user keeps the files it gave them
            // Changes a link itself and not its target. This has to happen before the fork, as the
            // child could no longer give files away once it has dropped its rights.
            EXPECT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
        }
    }
    EXPECT_EQ(::lchown(folder.c_str(), kNobody, kNobody), 0);
    // The child has its own copy of memory, so the text that act returns can reach the parent just
    // through this pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    // The child leaves through _exit in each branch. A normal return would carry on with the
    // remaining tests in a second process and flush output buffers copied from the parent.
    if (child == 0) {
        ::close(pipeFds[0]);
        // The order matters: groups, then group, then user. After setuid the process has lost the
        // right to change the other two.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        const std::string result = act();
        const bool sent = ::write(pipeFds[1], result.data(), result.size()) ==
                          static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipeFds[1]);
    std::string result;
    char chunk[256];
    // Reads until the child has closed its end. The parent's own write end must be closed by now,
    // or the read would wait forever. Waiting for the child comes after this loop, so a child
    // blocked on a full pipe cannot hold both up.
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
        result.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 2 means that the rights could not be dropped, 3 that the result was not fully
    // sent. In both cases the returned text must not be taken for the outcome of the action.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return result;
}

// Every name under the folder, links not followed.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        // Names are relative to the folder, as in "sub/real.cir", so the cases can list them
        // without knowing where the folder is.
        names.insert(e.path().lexically_relative(folder).string());
    }
    return names;
}

mode_t ModeOf(const fs::path& p) {
    // Drops the file type bits and keeps the permissions with the setuid, setgid and sticky bits.
    return StatOf(p).st_mode & 07777;
}

void MakeFile(const fs::path& p, mode_t mode) {
    { std::ofstream(p, std::ios::binary) << "old"; }
    // Set after creation, because the umask would otherwise take bits away: with 022 a file asked
    // for as 0666 would come out as 0644.
    fs::permissions(p, static_cast<fs::perms>(mode));
}

// What MakeFile writes; the two must agree, since the cases compare with this to show that a
// failed save changed nothing.
const Bytes kOld = {'o', 'l', 'd'};
}  // namespace

// Runs a table of saves, with a fresh folder for each case: setUp prepares it, the save runs with
// or without root rights and with or without a size limit, and then the message, the names in the
// folder and the case's own check are compared.
TEST_F(TempDir, SavingKeepsTheUsersFileWhatItWas) {
    // Fixes the umask so that the mode of a new file does not depend on who runs the tests: 0666
    // less 022 is 0644. The mask belongs to the process and is put back at the end.
    const mode_t savedMask = ::umask(022);
    LCircuit c;
    BuildWorkedExample(c);
    // Not a temporary plus ".cir": GCC 12 then warns of a copy out of bounds that is none.
    const std::string longName = std::string(246, 'n').append(".cir");
    const struct {
        const char* name;
        // Needed where a refusal or a detour depends on permissions, which root would pass
        // straight through.
        bool asUser;         // about what an ordinary user may do: see AsOrdinaryUser
        rlim_t sizeLimit;    // a file size limit below the 78 bytes fails writes as a full disk
        std::string target;  // in the case's folder
        std::function<void(const fs::path&)> setUp;
        std::string error;            // "%s" stands for the target
        std::set<std::string> names;  // afterwards: no temporary left, nothing else made
        std::function<void(const fs::path&)> check;
    } cases[] = {
        {"a private file stays private",
         false,
         0,
         "keep.cir",
         [](const fs::path& d) { MakeFile(d / "keep.cir", 0600); },
         "",
         {"keep.cir"},
         [](const fs::path& d) {
             // Read together with the mode below: the content is new while the permissions are
             // those of the old file, not the 0644 a new one would get.
             EXPECT_EQ(ReadAll(d / "keep.cir"), kWorkedExample);
             EXPECT_EQ(ModeOf(d / "keep.cir"), 0600u);
         }},
        {"a new file takes 0666 less the umask",
         false,
         0,
         "new.cir",
         [](const fs::path&) {},
         "",
         {"new.cir"},
         [](const fs::path& d) { EXPECT_EQ(ModeOf(d / "new.cir"), 0644u); }},
        {"a read-only file is refused and left as it was",
         true,
         0,
         "keep.cir",
         [](const fs::path& d) { MakeFile(d / "keep.cir", 0444); },
         "Cannot create file %s",
         {"keep.cir"},
         [](const fs::path& d) {
             EXPECT_EQ(ReadAll(d / "keep.cir"), kOld);
             EXPECT_EQ(ModeOf(d / "keep.cir"), 0444u);
         }},
        {"another user's file keeps its owner and group",
         false,
         0,
         "theirs.cir",
         [](const fs::path& d) {
             MakeFile(d / "theirs.cir", 0664);
             // Giving a file away takes root rights. Without them the file stays the tester's own,
             // and the check below expects that owner instead.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((d / "theirs.cir").c_str(), kNobody, kNobody), 0);
             }
         },
         "",
         {"theirs.cir"},
         [](const fs::path& d) {
             const uid_t owner = ::geteuid() == 0 ? kNobody : ::geteuid();
             EXPECT_EQ(StatOf(d / "theirs.cir").st_uid, owner);
             EXPECT_EQ(ModeOf(d / "theirs.cir"), 0664u);
             EXPECT_EQ(ReadAll(d / "theirs.cir"), kWorkedExample);
         }},
        {"a file of a third user that we may write stays theirs",
         true,
         0,
         "theirs.cir",
         [](const fs::path& d) {
             // Writable for others but owned by neither root nor nobody. The folder belongs to
             // nobody, so putting a new file in its place would be permitted, but that file would
             // belong to nobody; the owner check tells the two ways apart.
             MakeFile(d / "theirs.cir", 0666);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((d / "theirs.cir").c_str(), kThirdUser, kThirdUser), 0);
             }
         },
         "",
         {"theirs.cir"},
         [](const fs::path& d) {
             const uid_t owner = ::geteuid() == 0 ? kThirdUser : ::geteuid();
             EXPECT_EQ(StatOf(d / "theirs.cir").st_uid, owner);
             EXPECT_EQ(ReadAll(d / "theirs.cir"), kWorkedExample);
         }},
        {"a symbolic link: the file it names is saved, the link stays",
         false,
         0,
         "link.cir",
         [](const fs::path& d) {
             fs::create_directory(d / "sub");
             MakeFile(d / "sub" / "real.cir", 0640);
             // The link's target is relative and has to be resolved from the link's folder, not
             // from the directory the tests run in.
             fs::create_symlink("sub/real.cir", d / "link.cir");
         },
         "",
         {"link.cir", "sub", "sub/real.cir"},
         [](const fs::path& d) {
             std::error_code ec;
             // If the save had put a plain file where the link was, this would give an empty path
             // and fail the comparison instead of throwing.
             EXPECT_EQ(fs::read_symlink(d / "link.cir", ec), "sub/real.cir");
             EXPECT_EQ(ReadAll(d / "sub" / "real.cir"), kWorkedExample);
             EXPECT_EQ(ModeOf(d / "sub" / "real.cir"), 0640u);
         }},
        {"a dangling link saves to the file it names",
         false,
         0,
         "link.cir",
         [](const fs::path& d) { fs::create_symlink("made.cir", d / "link.cir"); },
         "",
         {"link.cir", "made.cir"},
         [](const fs::path& d) {
             // The file the link names did not exist before, so the save has to create it under
             // that name and leave the link in place.
             EXPECT_TRUE(fs::is_symlink(d / "link.cir"));
             EXPECT_EQ(ReadAll(d / "made.cir"), kWorkedExample);
         }},
        {"links in a circle are refused",
         false,
         0,
         "a.cir",
         [](const fs::path& d) {
             // The two links name each other, so following them does not end at a file; the save
             // has to report an error instead of looping.
             fs::create_symlink("b.cir", d / "a.cir");
             fs::create_symlink("a.cir", d / "b.cir");
         },
         "Cannot create file %s",
         {"a.cir", "b.cir"},
         [](const fs::path&) {}},
        {"a hard link: both names see the new circuit",
         false,
         0,
         "a.cir",
         [](const fs::path& d) {
             // Both names belong to one file. Renaming a new file over a.cir would leave b.cir
             // with the old content, so the check reads through b.cir and compares the inode
             // numbers.
             MakeFile(d / "a.cir", 0644);
             fs::create_hard_link(d / "a.cir", d / "b.cir");
         },
         "",
         {"a.cir", "b.cir"},
         [](const fs::path& d) {
             EXPECT_EQ(ReadAll(d / "b.cir"), kWorkedExample);
             EXPECT_EQ(StatOf(d / "a.cir").st_ino, StatOf(d / "b.cir").st_ino);
         }},
        {"a writable file in a read-only folder is saved in place",
         true,
         0,
         "keep.cir",
         [](const fs::path& d) {
             MakeFile(d / "keep.cir", 0644);
             // Done last, as no file can be made in the folder afterwards. That rules out a
             // temporary beside the target, while the file itself may still be written.
             fs::permissions(d, static_cast<fs::perms>(0555));
         },
         "",
         {"keep.cir"},
         [](const fs::path& d) { EXPECT_EQ(ReadAll(d / "keep.cir"), kWorkedExample); }},
        {"a new file in a read-only folder is refused",
         true,
         0,
         "new.cir",
         [](const fs::path& d) { fs::permissions(d, static_cast<fs::perms>(0555)); },
         "Cannot create file %s",
         {},
         [](const fs::path&) {}},
        {"a 250-byte name",
         false,
         0,
         longName,
         [](const fs::path&) {},
         "",
         {longName},
         [&](const fs::path& d) { EXPECT_EQ(ReadAll(d / longName), kWorkedExample); }},
        {"a failed write leaves the old file and no temporary",
         false,
         40,
         "keep.cir",
         [](const fs::path& d) { MakeFile(d / "keep.cir", 0644); },
         "Stream write error",
         {"keep.cir"},
         [](const fs::path& d) { EXPECT_EQ(ReadAll(d / "keep.cir"), kOld); }},
        {"a failed write to a hard link leaves both names",
         false,
         40,
         "a.cir",
         [](const fs::path& d) {
             MakeFile(d / "a.cir", 0644);
             // With two names for the file the new content has to go into the existing file, so
             // the old bytes must still be there after the write has failed.
             fs::create_hard_link(d / "a.cir", d / "b.cir");
         },
         "Stream write error",
         {"a.cir", "b.cir"},
         [](const fs::path& d) { EXPECT_EQ(ReadAll(d / "b.cir"), kOld); }},
        {"a failed write in a read-only folder leaves the file",
         true,
         40,
         "keep.cir",
         [](const fs::path& d) {
             MakeFile(d / "keep.cir", 0644);
             // Combines both difficulties: no temporary can be made in this folder, and the write
             // itself fails, yet the old content must remain.
             fs::permissions(d, static_cast<fs::perms>(0555));
         },
         "Stream write error",
         {"keep.cir"},
         [](const fs::path& d) { EXPECT_EQ(ReadAll(d / "keep.cir"), kOld); }},
        {"a missing folder is refused",
         false,
         0,
         "no/such.cir",
         [](const fs::path&) {},
         "Cannot create file %s",
         {},
         [](const fs::path&) {}},
        {"a folder as target is refused",
         false,
         0,
         "sub",
         [](const fs::path& d) { fs::create_directory(d / "sub"); },
         "Cannot create file %s",
         {"sub"},
         [](const fs::path&) {}},
        {"a device is written as it is",
         false,
         0,
         "/dev/null",
         [](const fs::path&) {},
         "",
         {},
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"a full device is a write error",
         false,
         0,
         "/dev/full",
         [](const fs::path&) {},
         "Stream write error",
         {},
         [](const fs::path&) {}},
    };
    int n = 0;
    for (const auto& k : cases) {
        // Adds the case's name to failures reported below, including those inside its own lambdas.
        SCOPED_TRACE(k.name);
        const fs::path folder = dir_ / std::to_string(n++);
        fs::create_directory(folder);
        k.setUp(folder);
        // Joining with an absolute path gives that path alone, so "/dev/null" and "/dev/full" are
        // reached as they are while the case's folder stays empty.
        const std::string target = (folder / k.target).string();
        const auto save = [&] {
            if (k.sizeLimit == 0) {
                return SaveError(c, target);
            }
            rlimit saved{};
            EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
            // Writing past the size limit raises this signal, which ends the process by default.
            // When it is ignored the write reports an error instead, and that is what the case is
            // about.
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            // Lowers just the soft limit. The hard limit stays, so the old value can be set again
            // without special rights. At 40 the 78 bytes of the circuit cannot all be written.
            small.rlim_cur = k.sizeLimit;
            EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            const std::string err = SaveError(c, target);
            // Put back before anything else is written, because the limit applies to the whole
            // process and could cut off the test's own output files.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
            return err;
        };
        // When the tests run as root, the save of a user case and its changed limit happen in the
        // child; otherwise they happen here, which is why the limit and the signal are restored in
        // the lambda itself.
        const std::string err = k.asUser ? AsOrdinaryUser(folder, save) : save();
        // Some cases made the folder read-only. Checks and cleaning up need it open again, also
        // when the tests do not run as root.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(err, fe::WithName(k.error.c_str(), target));
        EXPECT_EQ(NamesIn(folder), k.names);
        k.check(folder);
    }
    ::umask(savedMask);
}

// ---- Loading reads only what a circuit can be ----

TEST_F(TempDir, LoadingRefusesWhatIsNoCircuitFileWithoutWaitingOrFillingMemory) {
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a careless load would hang the test.
    const fs::path fifo = dir_ / "pipe.cir";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = dir_ / "socket.cir";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address has a small fixed array for the path. Less than its size leaves room for the
    // closing zero that strcpy writes.
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding is what creates the socket's name in the folder.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // 300 MB without the disk space: sparse files, one of them a circuit file by its start.
    const auto sparse = [&](const char* name, const std::string& start) {
        const fs::path p = dir_ / name;
        { std::ofstream(p, std::ios::binary) << start; }
        // Extending the file leaves a hole that reads as zeros, so a full read would cost 300 MB
        // of memory although the disk holds almost nothing.
        fs::resize_file(p, 300'000'000);
        return p.string();
    };
    const std::string bigOther = sparse("big.dat", "PK");
    const std::string bigCircuit = sparse("big.cir", "TPF0");
    const std::string atLimit = sparse("limit.cir", "TPF0");
    // Shrinks the file to one byte over the limit, the smallest size that must be refused. The
    // next test takes the limit itself.
    fs::resize_file(atLimit, kMaxFileBytes + 1);
    const std::string missing = (dir_ / "none.cir").string();
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {missing, "Cannot open file " + missing},
        {dir_.string(), "Cannot open file " + dir_.string()},
        {fifo.string(), "Cannot open file " + fifo.string()},
        {socketPath.string(), "Cannot open file " + socketPath.string()},
        {"/dev/zero", "Invalid stream format"},
        {bigOther, "Invalid stream format"},
        {bigCircuit, "File too large"},
        {atLimit, "File too large"},
    };
    rusage before{};
    // The peak so far, taken after the files are set up. It does not fall again, so the difference
    // at the end is what the loads added to it.
    getrusage(RUSAGE_SELF, &before);
    for (const auto& k : cases) {
        LCircuit c;
        std::string err;
        try {
            c.LoadFromFile(k.name);
        } catch (const CircuitFileError& e) {
            err = e.what();
        }
        // The big file starting with "PK" is reported for its signature and not for its size, so
        // the start is judged first. The same goes for /dev/zero, which has no end that a full
        // read could reach.
        EXPECT_EQ(err, k.error) << k.name;
        EXPECT_EQ(c.Gates().size(), 0u) << k.name;
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Linux gives the peak in kilobytes, so the bound is 64 MB, far below the 300 MB that reading
    // a big file whole would take.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
    ::close(sock);
}

TEST_F(TempDir, ACircuitOfExactlyTheLimitLoadsAsFarAsItGoes) {
    // The limit is on the bytes, not on what they say: a file of kMaxFileBytes is read whole.
    const fs::path p = dir_ / "limit.cir";
    { std::ofstream(p, std::ios::binary) << "TPF0"; }
    fs::resize_file(p, kMaxFileBytes);
    LCircuit c;
    std::string err;
    try {
        c.LoadFromFile(p.string());
    } catch (const CircuitFileError& e) {
        err = e.what();
    }
    // This message, and not "File too large", shows that the size was accepted and the reader got
    // to the fifth byte.
    EXPECT_EQ(err, "Invalid property value");  // a zero byte where the element list begins
}

// Identifiers anywhere in the 32-bit range: the counter goes on past the largest and wraps
// onto the ones just above the smallest value, which new items must step over.
TEST(FileFormat, NewIdentifiersNeverRepeatLoadedOnesAcrossTheWrap) {
    // Written as a difference because 2147483648 does not fit an int, so its negative could not be
    // written as an int literal.
    constexpr std::int32_t kMin = -2147483647 - 1;
    // The NOT gate and its two pins take these three.
    std::set<std::int32_t> loaded{kMin + 1, kMin + 2, kMin + 3};
    Bytes junctions;
    // Takes the odd offsets 5 to 63, which makes (63 - 5) / 2 + 1 = 30 junctions with a free
    // identifier between neighbours. New items have to step over a taken one again and again, not
    // just once.
    for (std::int32_t id = kMin + 5; id < kMin + 64; id += 2) {
        junctions = Concat({junctions, Str("LConnection"), Int(id), Int(5), Int(5)});
        loaded.insert(id);
    }
    // The largest comes last, so the counter stands at it once the file is read.
    junctions = Concat({junctions, Str("LConnection"), Int(2147483647), Int(9), Int(9)});
    loaded.insert(2147483647);
    const Bytes b = Concat({kHead,
                            Str("LNotGate"),
                            Int(1),
                            Int(kMin + 1),
                            Int(0),
                            Int(0),
                            Int(kMin + 2),
                            Int(kMin + 3),
                            {0x00, 0x01},
                            junctions,
                            {0x00, 0x01, 0x00}});
    LCircuit c;
    c.LoadFromBytes(b);
    // Two pins of the NOT gate, the 30 junctions near the smallest value and the one at the
    // largest.
    ASSERT_EQ(c.Connections().size(), 2u + 31u);
    // The starting point the test depends on: the next identifier has to wrap round.
    ASSERT_EQ(c.LastID, 2147483647);
    std::set<std::int32_t> fresh;
    // From the smallest value up to offset 62 there are 31 free identifiers: offset 0 and the even
    // offsets 4 to 62. Forty calls therefore have to go beyond the loaded block as well as through
    // it.
    for (int i = 0; i < 40; ++i) {
        const std::int32_t id = c.NextID();
        EXPECT_EQ(loaded.count(id), 0u) << id;
        fresh.insert(id);
    }
    // A set drops repeats, so a size of 40 means that no identifier was given out twice.
    EXPECT_EQ(fresh.size(), 40u);
    for (int i = 0; i < 20; ++i) {
        // Repeats the check through real items. They are marked as junctions so that they reach
        // the file below; loose ends would be left out.
        c.NewConnection()->IsJunction = true;
    }
    EXPECT_EQ(c.CheckInvariants(), "");
    LCircuit back;
    // The reader refuses duplicate identifiers, so a clash among old and new items would show as
    // an error here.
    EXPECT_EQ(LoadError(c.SaveToBytes(), back), "");
    // The pins and loaded junctions from before, and the 20 new junctions: 53 in all.
    EXPECT_EQ(back.Connections().size(), 2u + 31u + 20u);
}
