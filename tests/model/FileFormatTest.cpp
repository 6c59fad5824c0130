// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/CirStream.h"
#include "model/CircuitFileError.h"

namespace fs = std::filesystem;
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
    LSwitchGate* s = c.NewSwitch();
    s->Place(100, 100, true);
    LOutputGate* l = c.NewOutputGate();
    l->Place(200, 100, true);
    LConnection* loose = c.NewConnection();
    LWire* rubber = c.NewWire(s->Output(0), loose);
    c.RemoveWire(rubber);
    c.RemoveConnection(loose);
    c.NewWire(s->Output(0), l->Input(0));
}

std::string LoadError(const Bytes& bytes, LCircuit& c) {
    try {
        c.LoadFromBytes(bytes);
    } catch (const CircuitFileError& e) {
        return e.what();
    }
    return "";
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes Str(const std::string& s) {
    Bytes b;
    b.push_back(0x06);
    b.push_back(static_cast<std::uint8_t>(s.size()));
    for (char ch : s) {
        b.push_back(static_cast<std::uint8_t>(ch));
    }
    return b;
}

Bytes Int(std::int32_t v) {
    CirWriter w;
    w.WriteInteger(v);
    return w.Bytes();
}

const Bytes kHead = {'T', 'P', 'F', '0', 0x01};
const Bytes kEmptyTail = {0x00, 0x01, 0x00, 0x01, 0x00};

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ww-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    static Bytes ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::size_t FilesIn() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

}  // namespace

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
    EXPECT_EQ(s->Output(0)->X, 110);
    EXPECT_EQ(s->Output(0)->Y, 100);
    EXPECT_EQ(l->ID, 3);
    EXPECT_EQ(l->Input(0)->ID, 4);
    EXPECT_EQ(l->Input(0)->X, 190);
    EXPECT_EQ(l->Input(0)->Y, 100);
    ASSERT_EQ(c.Wires().size(), 1u);
    EXPECT_EQ(c.Wires().front()->ID, 7);
    EXPECT_EQ(c.Wires().front()->First, s->Output(0));
    EXPECT_EQ(c.Wires().front()->Second, l->Input(0));
    EXPECT_EQ(c.NextID(), 8);  // never repeats a loaded identifier
    EXPECT_EQ(c.SaveToBytes(), kWorkedExample);
}

TEST(FileFormat, EmptyCircuitIsTenBytes) {
    LCircuit c;
    EXPECT_EQ(c.SaveToBytes(), (Bytes{0x54, 0x50, 0x46, 0x30, 1, 0, 1, 0, 1, 0}));
}

TEST(FileFormat, IntegersUseTheSmallestForm) {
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
    }
    CirReader wide({0x03, 0x05, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(wide.ReadInteger(), 5);
    EXPECT_EQ(wide.ReadInteger(), -1);
}

TEST(FileFormat, LongStringsUseTheLongForm) {
    CirWriter w;
    w.WriteString(std::string(256, 'x'));
    ASSERT_EQ(w.Bytes().size(), 5u + 256u);
    EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().begin() + 5), (Bytes{0x0C, 0, 1, 0, 0}));
    CirReader r(w.Bytes());
    EXPECT_EQ(r.ReadString(), std::string(256, 'x'));
}

TEST(FileFormat, SourceStatesAndUnplacedElements) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    s->Flip();
    LClockGate* k = c.NewClock();
    k->Toggle();
    const Bytes b = c.SaveToBytes();
    const Bytes sw = Concat({Str("LSwitchGate"),
                             Int(0),
                             Int(1),
                             {0x03, 0x78, 0xEC},
                             {0x03, 0x78, 0xEC},
                             Int(2),
                             Int(1)});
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
    EXPECT_EQ(static_cast<LSwitchGate*>(back.Gates().front())->State, 1);
    EXPECT_EQ(static_cast<LClockGate*>(back.Gates().back())->State, 1);
}

TEST(FileFormat, LabelsAndLooseEndsAreNotStoredJunctionsAre) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(3);
    a->Place(10, 10, false);
    a->SetLabel("carry");
    LConnection* j = c.NewConnection();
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
            junctions.push_back(x->ID);
            EXPECT_EQ(x->X, 45);
            EXPECT_EQ(x->Y, 55);
        }
    }
    EXPECT_EQ(junctions, std::vector<std::int32_t>{j->ID});
    EXPECT_EQ(back.Connections().size(), 5u);  // four pins and the junction
}

TEST(FileFormat, WireEndsKeepTheirStoredOrder) {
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
    auto andGate = [&](std::int32_t count, std::int32_t id) {
        Bytes b = Concat({andHead, Int(count), Int(id), Int(0), Int(0)});
        for (int i = 0; i < count && i < 5; ++i) {
            b = Concat({b, Int(id + 1 + i)});
        }
        return Concat({b, Int(id + 9)});
    };
    const Bytes goodNot = Concat({Str("LNotGate"), Int(1), Int(1), Int(0), Int(0), Int(2), Int(3)});
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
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
    };
    for (const auto& k : cases) {
        LCircuit c;
        EXPECT_EQ(LoadError(k.bytes, c), k.error) << k.name;
        EXPECT_EQ(c.Gates().size(), k.gatesLeft) << k.name;
        EXPECT_EQ(c.CheckInvariants(), "") << k.name;
    }
}

TEST(FileFormat, EveryCutOfAValidFileFailsCleanly) {
    LCircuit src;
    BuildWorkedExample(src);
    LConnection* j = src.NewConnection();
    j->IsJunction = true;
    j->SetPosition(150, 130);
    src.NewWire(src.Gates().front()->Output(0), j);
    const Bytes full = src.SaveToBytes();
    for (std::size_t n = 0; n < full.size(); ++n) {
        LCircuit c;
        const std::string err = LoadError(Bytes(full.begin(), full.begin() + n), c);
        EXPECT_EQ(err, n < 4 ? "Invalid stream format" : "Stream read error") << "cut at " << n;
        EXPECT_EQ(c.CheckInvariants(), "") << "cut at " << n;
    }
    LCircuit whole;
    EXPECT_EQ(LoadError(full, whole), "");
}

TEST(FileFormat, CutInTheWireListKeepsElementsAndJunctions) {
    LCircuit src;
    BuildWorkedExample(src);
    const Bytes full = src.SaveToBytes();
    LCircuit c;
    EXPECT_EQ(LoadError(Bytes(full.begin(), full.end() - 3), c), "Stream read error");
    EXPECT_EQ(c.Gates().size(), 2u);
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
    EXPECT_EQ(FilesIn(), 1u);
}

TEST_F(TempDir, MissingFileCannotBeOpened) {
    LCircuit c;
    const std::string name = (dir_ / "nothing.cir").string();
    try {
        c.LoadFromFile(name);
        FAIL();
    } catch (const CircuitFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + name);
    }
}

TEST_F(TempDir, FailedSaveLeavesTheOldFileAndNoTemporary) {
    const fs::path p = dir_ / "keep.cir";
    { std::ofstream(p, std::ios::binary) << "old contents"; }
    LCircuit c;
    BuildWorkedExample(c);
    const struct {
        const char* name;
        std::string target;
        bool readOnly;
    } cases[] = {
        {"folder does not exist", (dir_ / "no" / "such.cir").string(), false},
        {"read-only folder", p.string(), true},
        {"target is a folder", dir_.string(), false},
    };
    for (const auto& k : cases) {
        if (k.readOnly && ::geteuid() == 0) {
            continue;  // permissions do not stop root
        }
        if (k.readOnly) {
            fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        }
        std::string err;
        try {
            c.SaveToFile(k.target);
        } catch (const CircuitFileError& e) {
            err = e.what();
        }
        fs::permissions(dir_, fs::perms::owner_all);
        EXPECT_EQ(err, "Cannot create file " + k.target) << k.name;
        EXPECT_EQ(ReadAll(p), (Bytes{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}))
            << k.name;
        EXPECT_EQ(FilesIn(), 1u) << k.name;
    }
}

TEST_F(TempDir, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path p = dir_ / "keep.cir";
    { std::ofstream(p, std::ios::binary) << "old"; }
    LCircuit c;
    BuildWorkedExample(c);
    // A file size limit below the circuit's 78 bytes fails the write as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string err;
    try {
        c.SaveToFile(p.string());
    } catch (const CircuitFileError& e) {
        err = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(err, "Stream write error");
    EXPECT_EQ(ReadAll(p), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(FilesIn(), 1u);
}

TEST(FileFormat, SavingToADeviceWritesInPlace) {
    LCircuit c;
    BuildWorkedExample(c);
    c.SaveToFile("/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}
