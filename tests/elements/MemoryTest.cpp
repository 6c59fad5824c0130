// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PinRows.h"
#include "elements/AndGate.h"
#include "elements/PROMChip.h"
#include "elements/RAMChip.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/CircuitFileError.h"

using ww::test::ExpectRows;

namespace {

// Precedes each saved cell, whose value then fits in one signed byte.
constexpr std::uint8_t kInt8Tag = 0x02;

// The element at that place in creation order, if it is a T.
template <class T>
T* GateAs(const LCircuit& c, std::size_t index) {
    // Gates are reached by walking the list and counting. The result is null both when the index
    // is past the end and when the element there is of another type, so callers check it before
    // use.
    std::size_t i = 0;
    for (LGate* g : c.Gates()) {
        if (i++ == index) {
            return dynamic_cast<T*>(g);
        }
    }
    return nullptr;
}

}  // namespace

// A0 A1 A2 A3 CS; O3 O2 O1 O0.
TEST(PROMChip, ReadsTheAddressedWordWhileSelected) {
    LCircuit c;
    LPROMChip* prom = c.NewPROMChip();
    // Columns run in the order of the outputs, O3 first, so this word reads as O3 = 0, O2 = 1, O1
    // = 1, O0 = 0.
    prom->Storage[1] = {0, 1, 1, 0};
    prom->Storage[2] = {-1, 0, 1, 0};
    prom->Storage[5] = {1, 0, 1, 0};
    prom->Storage[15] = {1, 1, 1, 1};
    // The rows share one chip and depend on their order: "word 5 again" sets the outputs that the
    // next two rows expect to stay. Address bits weigh 1, 2, 4 and 8 from A0, and an undriven bit
    // (255) counts as -1. All four undriven give -1 - 2 - 4 - 8 = -15, and only A3 undriven gives
    // 1 + 2 + 4 - 8 = -1, neither of which names a word. A0 undriven with A1 high gives -1 + 2 =
    // 1, a valid address.
    ExpectRows(
        *prom,
        {
            {"CS undriven floats", {1, 0, 1, 0, 255}, {255, 255, 255, 255}},
            {"selected: word 5", {1, 0, 1, 0, 0}, {1, 0, 1, 0}},
            {"CS high floats", {1, 0, 1, 0, 1}, {255, 255, 255, 255}},
            {"word 0 is empty", {0, 0, 0, 0, 0}, {0, 0, 0, 0}},
            {"A0 .. A3 high: word 15", {1, 1, 1, 1, 0}, {1, 1, 1, 1}},
            {"a -1 cell reads as 255", {0, 1, 0, 0, 0}, {255, 0, 1, 0}},
            {"word 5 again", {1, 0, 1, 0, 0}, {1, 0, 1, 0}},
            {"all address bits undriven (-15): outputs stay",
             {255, 255, 255, 255, 0},
             {1, 0, 1, 0}},
            {"A3 undriven, A0 .. A2 high (-1): outputs stay", {1, 1, 1, 255, 0}, {1, 0, 1, 0}},
            {"A0 undriven, A1 high (1): word 1", {255, 1, 0, 0, 0}, {0, 1, 1, 0}},
        });
}

// A0 A1 A2 A3 CS WE D3 D2 D1 D0; O3 O2 O1 O0.
TEST(RAMChip, WritesWhileWELowAndReadsOtherwise) {
    LCircuit c;
    LRAMChip* ram = c.NewRAMChip();
    // Later rows read what earlier ones wrote, so they can't be reordered freely. The row that
    // expects the outputs to stay relies on the read of word 3 just before it.
    ExpectRows(
        *ram, {
                  {"not selected floats and writes nothing",
                   {1, 1, 0, 0, 1, 0, 1, 1, 1, 1},
                   {255, 255, 255, 255}},
                  {"CS undriven floats and writes nothing",
                   {0, 0, 0, 0, 255, 0, 1, 1, 1, 1},
                   {255, 255, 255, 255}},
                  {"write 1100 at 3: outputs float",
                   {1, 1, 0, 0, 0, 0, 1, 1, 0, 0},
                   {255, 255, 255, 255}},
                  {"WE high reads 3, data ignored", {1, 1, 0, 0, 0, 1, 0, 0, 1, 1}, {1, 1, 0, 0}},
                  {"WE low again at 5 writes there",
                   {1, 0, 1, 0, 0, 0, 0, 1, 1, 0},
                   {255, 255, 255, 255}},
                  {"address moves to 6 with WE low: writes again",
                   {0, 1, 1, 0, 0, 0, 0, 0, 0, 1},
                   {255, 255, 255, 255}},
                  {"WE undriven reads 5", {1, 0, 1, 0, 0, 255, 0, 0, 0, 0}, {0, 1, 1, 0}},
                  {"word 3 kept", {1, 1, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 1, 0, 0}},
                  {"word 6", {0, 1, 1, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1}},
                  {"undriven D1 stores -1", {1, 1, 1, 0, 0, 0, 1, 0, 255, 1}, {255, 255, 255, 255}},
                  {"reading it gives 255", {1, 1, 1, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 255, 1}},
                  {"write at an undriven address stores nothing",
                   {255, 255, 255, 255, 0, 0, 1, 1, 1, 1},
                   {255, 255, 255, 255}},
                  {"read word 3", {1, 1, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 1, 0, 0}},
                  {"read at an undriven address: outputs stay",
                   {255, 255, 255, 255, 0, 1, 0, 0, 0, 0},
                   {1, 1, 0, 0}},
                  {"word 0 was never written", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0}},
              });
    // Starts as all zeros, so comparing the whole storage also catches writes that should not have
    // happened. If the row with CS undriven had written, word 0 would hold 1111.
    ww::ChipStorage expected{};
    expected[3] = {1, 1, 0, 0};
    expected[5] = {0, 1, 1, 0};
    expected[6] = {0, 0, 0, 1};
    expected[7] = {1, 0, -1, 1};
    EXPECT_EQ(ram->Storage, expected);
}

// The AND gate and both RAMs share one corner, so the search must skip another kind lying on the
// same spot and then choose between two matches by creation order.
TEST(MemoryChips, HitTestsFindOnlyTheirOwnKind) {
    LCircuit c;
    LAndGate* gate = c.NewAndGate(2);
    LRAMChip* ram = c.NewRAMChip();
    LRAMChip* ram2 = c.NewRAMChip();
    LPROMChip* prom = c.NewPROMChip();
    gate->Place(100, 100, false);
    ram->Place(100, 100, false);
    ram2->Place(100, 100, false);
    prom->Place(300, 100, false);
    EXPECT_EQ(c.RAMChipAt(110, 110), ram) << "the first RAM, behind the AND gate";
    // The far edges belong to the element: a 40 x 71 RAM at 100,100 still covers 140,171, while
    // 141 is outside.
    EXPECT_EQ(c.RAMChipAt(140, 171), ram) << "bottom-right corner";
    EXPECT_EQ(c.RAMChipAt(141, 110), nullptr);
    EXPECT_EQ(c.PROMChipAt(110, 110), nullptr) << "only RAM there";
    EXPECT_EQ(c.PROMChipAt(320, 120), prom);
    EXPECT_EQ(c.RAMChipAt(320, 120), nullptr);
}

TEST(MemoryChips, PROMContentsAreSavedRAMContentsAreNot) {
    LCircuit c;
    LRAMChip* ram = c.NewRAMChip();
    LPROMChip* prom = c.NewPROMChip();
    ram->Place(50, 50, false);
    prom->Place(150, 50, false);
    for (std::size_t a = 0; a < 16; ++a) {
        // Filled with ones so that the empty storage expected after loading can't come from a chip
        // that held nothing to begin with.
        ram->Storage[a] = {1, 1, 1, 1};
        // Words vary with the address, so a loader that mixes up addresses is noticed: address 6
        // holds {0, 0, 1, 0} and address 9 holds {1, 1, 1, 0}. The casts are needed because braces
        // reject narrowing from size_t.
        prom->Storage[a] = {static_cast<std::int16_t>(a & 1), static_cast<std::int16_t>(a >> 3), 1,
                            0};
    }
    // The undriven value must survive the round trip too.
    prom->Storage[9][2] = -1;

    LCircuit loaded;
    loaded.LoadFromBytes(c.SaveToBytes());
    ASSERT_EQ(loaded.Gates().size(), 2u);
    // Index 0 is the RAM because it was created first.
    const auto* ram2 = GateAs<LRAMChip>(loaded, 0);
    const auto* prom2 = GateAs<LPROMChip>(loaded, 1);
    ASSERT_NE(ram2, nullptr);
    ASSERT_NE(prom2, nullptr);
    EXPECT_EQ(prom2->Storage, prom->Storage);
    EXPECT_EQ(ram2->Storage, ww::ChipStorage{});
}

namespace {

// A name is stored as a tag, one length byte and its characters without a terminator; "LPROMChip"
// gives 0x06, 0x09 and nine characters. The single length byte limits this helper to 255
// characters.
std::vector<std::uint8_t> Name(const std::string& s) {
    std::vector<std::uint8_t> b{0x06, static_cast<std::uint8_t>(s.size())};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

}  // namespace

TEST(MemoryChips, PROMRecordBytes) {
    LCircuit c;
    LPROMChip* prom = c.NewPROMChip();
    prom->Place(100, 100, false);
    prom->Storage[0] = {1, 0, 0, 0};
    prom->Storage[1] = {0, 0, 0, 1};
    prom->Storage[15] = {0, 1, 0, -1};

    std::vector<std::uint8_t> expected{0x54, 0x50, 0x46, 0x30, 0x01};
    const std::vector<std::uint8_t> name = Name("LPROMChip");
    expected.insert(expected.end(), name.begin(), name.end());
    // IDs run on from the element: the chip is 1 and its nine pins are 2 to 10. X and Y are the
    // 100 passed to Place.
    const std::vector<std::uint8_t> head{
        0x02, 0x05,                                      // input count
        0x02, 0x01,                                      // ID
        0x02, 0x64, 0x02, 0x64,                          // X, Y
        0x02, 0x02, 0x02, 0x03, 0x02, 0x04, 0x02, 0x05,  // A0 .. A3
        0x02, 0x06,                                      // CS
        0x02, 0x07, 0x02, 0x08, 0x02, 0x09, 0x02, 0x0A,  // O3 .. O0
    };
    expected.insert(expected.end(), head.begin(), head.end());
    // Address 0 first, column 0 first within an address.
    const int cells[16][4] = {
        {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0},  {0, 0, 0, 0}, {0, 0, 0, 0},
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},  {0, 0, 0, 0}, {0, 0, 0, 0},
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, -1},
    };
    for (const auto& word : cells) {
        for (int cell : word) {
            expected.push_back(kInt8Tag);
            // The cast keeps the low eight bits, so -1 is written as 0xFF.
            expected.push_back(static_cast<std::uint8_t>(cell));
        }
    }
    expected.insert(expected.end(), {0x00, 0x01, 0x00, 0x01, 0x00});

    EXPECT_EQ(c.SaveToBytes(), expected);
}

// A switch and then a PROM whose cell 37 (address 9, column 1) is damaged.
TEST(MemoryChips, PROMCellOutsideItsRangeIsADamagedFile) {
    // The replacement includes its own tag and may be longer than the two bytes it stands in for.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> cell;
    };
    // Cells may hold -1, 0 or 1, so the first two cases sit just outside each end. The third is
    // 65536 + 1, low byte first; it is caught only if the range is tested before the value is
    // narrowed to 16 bits.
    const std::vector<Case> cases = {
        {"2", {0x02, 0x02}},
        {"-2", {0x02, 0xFE}},
        {"65537, which would wrap to 1 in 16 bits", {0x04, 0x01, 0x00, 0x01, 0x00}},
    };
    LCircuit source;
    // The switch comes first so that an intact element has been read before the damage is reached.
    source.NewSwitch()->Place(20, 20, false);
    source.NewPROMChip()->Place(100, 20, false);
    const std::vector<std::uint8_t> good = source.SaveToBytes();
    // After the cells come the element list's end and the two empty lists.
    const std::size_t cellsAt = good.size() - 5 - 2 * 64;
    // Each cell takes two bytes and each address four cells, so address 9, column 1 is cell 9 * 4
    // + 1 = 37, 74 bytes into the block.
    const std::size_t damagedAt = cellsAt + 2 * 37;

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + damagedAt);
        bytes.insert(bytes.end(), k.cell.begin(), k.cell.end());
        // Resumes after the two bytes of the old cell, so the rest of the file stays as it was
        // even when the new cell is longer.
        bytes.insert(bytes.end(), good.begin() + damagedAt + 2, good.end());
        LCircuit c;
        try {
            c.LoadFromBytes(bytes);
            // Reached only when loading did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const CircuitFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid property value");
        }
        // A failed load keeps what was read before the damage and leaves the circuit consistent:
        // the switch remains with its single pin, while the PROM and its nine pins are gone.
        EXPECT_EQ(c.CheckInvariants(), "");
        ASSERT_EQ(c.Gates().size(), 1u);
        EXPECT_EQ(std::string(c.Gates().front()->ClassName()), "LSwitchGate");
        EXPECT_EQ(c.Connections().size(), 1u);
    }
}
