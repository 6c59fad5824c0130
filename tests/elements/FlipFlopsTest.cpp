// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/ClockedRSFlipFlop.h"
#include "elements/DFlipFlop.h"
#include "elements/JKFlipFlop.h"
#include "elements/NotGate.h"
#include "elements/RSFlipFlop.h"
#include "model/CirObj.h"

namespace {

// Expected outputs use this too: the latches start with both outputs undriven, and a reset returns
// them there.
constexpr std::uint8_t Z = kUndriven;
// Steps tests for this marker before writing, so it never reaches a pin and only has to differ
// from the values a row may set.
constexpr std::uint8_t Keep = 254;  // leave the input as it is

// One evaluation: the inputs to set, then the expected Q and not-Q.
struct Step {
    const char* name;
    std::vector<std::uint8_t> in;
    std::uint8_t q;
    std::uint8_t nq;
};

// Runs the rows in order on one gate with no reset between them, so each expectation depends on
// the state left by the rows above; inserting or reordering rows changes what later ones must
// expect. Entry i goes to input i. A row may list fewer inputs than the gate has, and the rest
// keep their values, but it must not list more.
void Steps(LGate* g, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        for (std::size_t i = 0; i < s.in.size(); ++i) {
            if (s.in[i] != Keep) {
                g->Input(static_cast<int>(i))->Value = s.in[i];
            }
        }
        g->Evaluate();
        // Widened to int so that a failure prints plain numbers instead of character forms.
        EXPECT_EQ(static_cast<int>(g->Output(0)->Value), static_cast<int>(s.q)) << s.name;
        EXPECT_EQ(static_cast<int>(g->Output(1)->Value), static_cast<int>(s.nq)) << s.name;
    }
}

}  // namespace

// Input 0 is S and input 1 is R. The last row shows that holding keeps both outputs as they were,
// since not-Q is not recomputed from Q.
TEST(RSFlipFlop, ActiveLowSetAndReset) {
    LCircuit c;
    Steps(c.NewRSFlipFlop(), {
                                 {"S low sets", {0, 1}, 1, 0},
                                 {"both high hold", {1, 1}, 1, 0},
                                 {"R low resets", {1, 0}, 0, 1},
                                 {"undriven S holds", {Z, 1}, 0, 1},
                                 {"both low give 1, 1", {0, 0}, 1, 1},
                                 {"both high afterwards keep 1, 1", {1, 1}, 1, 1},
                             });
}

// Inputs are S, clock, R, active high. The second row changes only the clock, and the third
// changes S and R under a steady high clock, so the level matters and not the edge.
TEST(ClockedRSFlipFlop, FollowsWhileClockIsHigh) {
    LCircuit c;
    LClockedRSFlipFlop* f = c.NewClockedRSFlipFlop();
    Steps(f, {
                 {"clock low: set ignored", {1, 0, 0}, Z, Z},
                 {"clock rises with S: set at once", {Keep, 1, Keep}, 1, 0},
                 {"clock stays high: R resets", {0, 1, 1}, 0, 1},
                 {"undriven R holds", {1, 1, Z}, 0, 1},
                 {"both high give 1, 1", {1, 1, 1}, 1, 1},
                 {"clock undriven changes nothing", {0, Z, 1}, 1, 1},
             });
}

// Inputs are D, clock, preset, clear, the last two active low. The first row expects an edge
// although no low clock was evaluated before it, whereas going from undriven to 1 is none.
TEST(DFlipFlop, RisingEdgeAndPriorities) {
    LCircuit c;
    LDFlipFlop* d = c.NewDFlipFlop();
    // Preset must start at 1, because the clock rows leave it at Keep and a 0 there would force Q.
    EXPECT_EQ(d->Input(2)->Value, 1);
    EXPECT_FALSE(d->Input(3)->Resettable);
    Steps(d, {
                 {"rising edge clocks in 1", {1, 1, Keep, Keep}, 1, 0},
                 {"falling edge changes nothing", {0, 0, Keep, Keep}, 1, 0},
                 {"rising edge with undriven D clocks in 0", {Z, 1, Keep, Keep}, 0, 1},
                 {"clock to undriven", {1, Z, Keep, Keep}, 0, 1},
                 {"undriven to 1 is no edge", {1, 1, Keep, Keep}, 0, 1},
                 {"preset wins over the clock", {0, 0, 0, 1}, 1, 0},
                 {"clear", {Keep, Keep, 1, 0}, 0, 1},
                 {"preset and clear give 1, 1", {Keep, Keep, 0, 0}, 1, 1},
             });
}

// Inputs are J, clock, K, preset, clear. The clock must rise again between two falling edges,
// hence the rows that expect no change. The final toggle starts from 1, 1 and must stay there,
// which rules out inverting each output separately, as that would give 0, 0.
TEST(JKFlipFlop, FallingEdgeModes) {
    LCircuit c;
    LJKFlipFlop* f = c.NewJKFlipFlop();
    Steps(
        f,
        {
            {"first low clock counts as a falling edge: J alone sets", {1, 0, 0, Keep, Keep}, 1, 0},
            {"rising edge does nothing", {0, 1, 1, Keep, Keep}, 1, 0},
            {"falling edge with K alone resets", {Keep, 0, Keep, Keep, Keep}, 0, 1},
            {"rise", {1, 1, 1, Keep, Keep}, 0, 1},
            {"J = K = 1 toggles", {Keep, 0, Keep, Keep, Keep}, 1, 0},
            {"rise again", {Keep, 1, Keep, Keep, Keep}, 1, 0},
            {"toggles back", {Keep, 0, Keep, Keep, Keep}, 0, 1},
            {"rise with J = K = 0", {0, 1, 0, Keep, Keep}, 0, 1},
            {"J = K = 0 holds", {Keep, 0, Keep, Keep, Keep}, 0, 1},
            {"rise with J = 0, K undriven", {0, 1, Z, Keep, Keep}, 0, 1},
            {"undriven K sets", {Keep, 0, Keep, Keep, Keep}, 1, 0},
            {"clock to undriven", {Keep, Z, Keep, Keep, Keep}, 1, 0},
            {"undriven to 0 is no edge", {0, 0, 1, Keep, Keep}, 1, 0},
            {"clear at once", {Keep, Keep, Keep, 1, 0}, 0, 1},
            {"preset at once", {Keep, 1, Keep, 0, 1}, 1, 0},
            {"preset and clear give 1, 1", {Keep, Keep, Keep, 0, 0}, 1, 1},
            {"release both, rise", {1, 1, 1, 1, 1}, 1, 1},
            {"toggle after 1, 1 stays 1, 1", {Keep, 0, Keep, Keep, Keep}, 1, 1},
        });
}

TEST(JKFlipFlop, HoldShowsTheStateKeptAcrossAReset) {
    LCircuit c;
    LJKFlipFlop* f = c.NewJKFlipFlop();
    Steps(f, {{"J sets", {1, 0, 0, Keep, Keep}, 1, 0}, {"rise", {0, 1, 0, Keep, Keep}, 1, 0}});
    // Clears the output pins but not the state inside the flip-flop: the rise then still shows Z,
    // and only the falling edge with J = K = 0 writes the stored 1, 0 back.
    c.ResetConnectionValues();
    EXPECT_EQ(f->Output(0)->Value, Z);
    Steps(f, {{"rise after reset", {0, 1, 0, Keep, Keep}, Z, Z},
              {"hold shows the stored Q", {Keep, 0, Keep, Keep, Keep}, 1, 0}});
}

TEST(FlipFlops, AResetLeavesOnlyTheFlipFlopsKeptPins) {
    LCircuit c;
    LJKFlipFlop* jk = c.NewJKFlipFlop();
    LDFlipFlop* d = c.NewDFlipFlop();
    LNotGate* n = c.NewNotGate();
    LConnection* j = c.NewConnection();
    const auto setAll = [&c] {
        for (LConnection* pin : c.Connections()) {
            pin->Value = 1;
        }
    };
    // Collects IDs in the order of Connections(), the same order as the expected list, so the two
    // vectors compare directly.
    const auto undriven = [&c] {
        std::vector<std::int32_t> ids;
        for (const LConnection* pin : c.Connections()) {
            if (pin->Value == Z) {
                ids.push_back(pin->ID);
            }
        }
        return ids;
    };
    setAll();
    c.ResetConnectionValues();
    std::vector<std::int32_t> expected;
    for (const LConnection* pin : c.Connections()) {
        if (pin->Resettable) {
            expected.push_back(pin->ID);
        }
    }
    EXPECT_EQ(undriven(), expected);
    // The list above relies on the Resettable flags themselves, so these checks name concrete
    // pins: clear stays at 1 on both flip-flops, while an ordinary gate input and a free
    // connection are cleared.
    EXPECT_EQ(jk->Input(3)->Value, 1);
    EXPECT_EQ(d->Input(3)->Value, 1);
    EXPECT_EQ(n->Input(0)->Value, Z);
    EXPECT_EQ(j->Value, Z);
    // The bytes of a removed flip-flop's pins serve other connections, which a reset clears.
    c.RemoveGate(jk);
    c.RemoveGate(d);
    // If the exemption from resets outlived the removed pins, some connections created here could
    // stay at 1 and the final count would fall short.
    for (int i = 0; i < 6; ++i) {
        c.NewNotGate();
    }
    setAll();
    c.ResetConnectionValues();
    EXPECT_EQ(undriven().size(), c.Connections().size());
}

TEST(FlipFlops, PinLayout) {
    LCircuit c;
    const struct {
        LGate* g;
        // Input offsets from the gate's top left corner, as x, y in input order.
        std::vector<std::pair<int, int>> in;
    } cases[] = {
        {c.NewRSFlipFlop(), {{0, 10}, {0, 29}}},
        {c.NewClockedRSFlipFlop(), {{0, 10}, {0, 19}, {0, 29}}},
        {c.NewDFlipFlop(), {{0, 10}, {0, 19}, {18, 0}, {18, 39}}},
        {c.NewJKFlipFlop(), {{0, 10}, {0, 19}, {0, 29}, {18, 0}, {18, 39}}},
    };
    for (const auto& k : cases) {
        k.g->Place(100, 50, false);
        EXPECT_EQ(k.g->Width, 35);
        EXPECT_EQ(k.g->Height, 40);
        for (std::size_t i = 0; i < k.in.size(); ++i) {
            EXPECT_EQ(k.g->Input(static_cast<int>(i))->X, 100 + k.in[i].first) << k.g->ClassName();
            EXPECT_EQ(k.g->Input(static_cast<int>(i))->Y, 50 + k.in[i].second)
                << k.g->ClassName() << " input " << i;
        }
        // Outputs sit at x offset 35, the full width and so one past the last column, while the
        // bottom pin at y offset 39 is on the last row of the 40.
        EXPECT_EQ(k.g->Output(0)->X, 135);
        EXPECT_EQ(k.g->Output(0)->Y, 60);
        EXPECT_EQ(k.g->Output(1)->X, 135);
        EXPECT_EQ(k.g->Output(1)->Y, 79);
    }
}
