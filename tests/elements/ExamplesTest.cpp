// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "examples/Examples.h"
#include "model/CirObj.h"

namespace {

// Reads the whole file in binary mode, so no newline translation alters the bytes. A file that
// cannot be opened gives an empty vector, which then fails the comparison with the generated
// bytes.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads an example and settles it, first from the switches and then from the clocks, so that the
// lamps can be read before the first Tick.
std::unique_ptr<LCircuit> Open(const std::string& name) {
    auto c = std::make_unique<LCircuit>();
    c->LoadFromFile((std::filesystem::path(WW_EXAMPLES_DIR) / name).string());
    c->PropagateFromSwitches();
    c->PropagateFromClocks();
    return c;
}

// Returns the lamp states in the circuit's own lamp order; the expected lists below depend on that
// order.
std::vector<int> Lamps(const LCircuit& c) {
    std::vector<int> v;
    for (const LGate* g : c.OutputLamps()) {
        v.push_back(static_cast<const LOutputGate*>(g)->State);
    }
    return v;
}

// Half a clock period: the clocks change level and the change is carried through the circuit. A
// full period, and so one count, takes two calls.
void Tick(LCircuit& c) {
    c.AdvanceClocks();
    c.PropagateFromClocks();
}

}  // namespace

// Run tools/make_examples examples after changing a generator or the file format.
TEST(Examples, CommittedFilesMatchTheirGenerator) {
    for (const auto& e : ww::examples::BuildAll()) {
        const auto file = ReadFile(std::filesystem::path(WW_EXAMPLES_DIR) / e.FileName);
        EXPECT_EQ(file, e.Circuit->SaveToBytes()) << e.FileName;
        // An empty string means that no broken invariant was found.
        EXPECT_EQ(e.Circuit->CheckInvariants(), "") << e.FileName;
    }
}

TEST(Examples, CounterHoldsClearUntilResetIsFlippedThenCounts) {
    auto c = Open("counter4.cir");
    EXPECT_EQ(Lamps(*c), (std::vector<int>{0, 0, 0, 0}));
    // A full period contains a rising edge, so lamps still at 0 show that the clear is holding.
    Tick(*c);
    Tick(*c);
    EXPECT_EQ(Lamps(*c), (std::vector<int>{0, 0, 0, 0}));
    // The reset switch is the last one in the circuit's switch list.
    auto* reset = static_cast<LSwitchGate*>(c->Switches().back());
    reset->Flip();
    c->PropagateFromSwitches();
    // Twenty counts run past the wrap at 16. Lamps show the lowest bit first, and only four bits
    // are compared: count 17 expects 1,0,0,0.
    for (int count = 0; count < 20; ++count) {
        std::vector<int> expected;
        for (int bit = 0; bit < 4; ++bit) {
            expected.push_back((count >> bit) & 1);
        }
        EXPECT_EQ(Lamps(*c), expected) << "count " << count;
        Tick(*c);
        Tick(*c);
    }
}

TEST(Examples, FullAdderAddsItsThreeSwitches) {
    auto c = Open("fulladder.cir");
    std::vector<LSwitchGate*> sw;
    for (LGate* g : c->Switches()) {
        sw.push_back(static_cast<LSwitchGate*>(g));
    }
    ASSERT_EQ(sw.size(), 3u);
    for (int m = 0; m < 8; ++m) {
        int sum = 0;
        for (int i = 0; i < 3; ++i) {
            const int want = (m >> i) & 1;
            // Flip toggles, so it is called only when the switch differs from bit i of m.
            if (sw[static_cast<std::size_t>(i)]->State != want) {
                sw[static_cast<std::size_t>(i)]->Flip();
            }
            sum += want;
        }
        c->PropagateFromSwitches();
        // Sum lamp first, then carry: m = 5 sets two switches, and sum 2 gives 0, 1.
        EXPECT_EQ(Lamps(*c), (std::vector<int>{sum & 1, sum >> 1})) << "inputs " << m;
    }
}

TEST(Examples, SequencerRunsItsLightAndShowsTheStep) {
    auto c = Open("sequencer.cir");
    // The light pattern for count % 6, with the first lamp as bit 3: the light runs from lamp 0 to
    // lamp 3 and back.
    const int pattern[6] = {8, 4, 2, 1, 2, 4};
    for (int step = 0; step < 16; ++step) {
        Tick(*c);  // the counter counts on the clock's rising edge
        // The first Tick already counts, so step 0 shows 1 and step 15 wraps to 0.
        const int count = (step + 1) % 16;
        const std::vector<int> lamps = Lamps(*c);
        ASSERT_EQ(lamps.size(), 14u);
        for (int j = 0; j < 4; ++j) {
            // Count 13 has remainder 1 and pattern 4 = 0100, so only lamp 1 is lit.
            EXPECT_EQ(lamps[static_cast<std::size_t>(j)], (pattern[count % 6] >> (3 - j)) & 1)
                << "count " << count << " lamp " << j;
        }
        // Digit lamps follow the four light lamps and run from 9 down to 0: count 3 lights d = 6,
        // lamp 10. Counts 10 to 15 match no d, so all ten stay dark.
        for (int d = 0; d < 10; ++d) {
            EXPECT_EQ(lamps[4 + static_cast<std::size_t>(d)], count == 9 - d ? 1 : 0)
                << "count " << count << " digit lamp " << d;
        }
        // The falling half of the period; without it the next Tick would bring no rising edge.
        Tick(*c);
    }
}
