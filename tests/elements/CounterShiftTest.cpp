// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "PinRows.h"
#include "elements/CounterElement.h"
#include "elements/ShiftRegisterElement.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"

using ww::test::ExpectRows;
using ww::test::OutputValues;
using ww::test::Row;

namespace {

// Each sequence runs on a new element.
struct Sequence {
    const char* name;
    // Rows are applied in order to one element, so an expected output depends on the edges and
    // clears of the rows before it. Reordering or removing a row changes what the later ones mean.
    std::vector<Row> steps;
};

}  // namespace

// CLR CUP CDN; Q4 Q3 Q2 Q1.
TEST(Counter, EdgesWrapAndClear) {
    // An edge is a pin that was 0 at the previous evaluation and is 1 now; 255 to 1 is none. The
    // count has four bits and wraps both ways: down from 0 gives 15 = 1111, then 14 = 1110. Two
    // edges in one evaluation cancel, so 15 stays 15. Pin levels are remembered even while CLR
    // holds the count at 0, which is why CUP has to fall and rise again after CLR is released
    // before it counts.
    const std::vector<Sequence> sequences = {
        {"CUP rises: count goes up",
         {
             {"all low", {0, 0, 0}, {0, 0, 0, 0}},
             {"CUP rises: 1", {0, 1, 0}, {0, 0, 0, 1}},
             {"CUP stays high: still 1", {0, 1, 0}, {0, 0, 0, 1}},
             {"CUP falls: still 1", {0, 0, 0}, {0, 0, 0, 1}},
             {"CUP rises: 2", {0, 1, 0}, {0, 0, 1, 0}},
         }},
        {"CDN from 0 wraps to 15",
         {
             {"all low", {0, 0, 0}, {0, 0, 0, 0}},
             {"CDN rises: 15", {0, 0, 1}, {1, 1, 1, 1}},
             {"CDN falls", {0, 0, 0}, {1, 1, 1, 1}},
             {"CDN rises: 14", {0, 0, 1}, {1, 1, 1, 0}},
         }},
        {"CUP and CDN rising together cancel, also across the wrap",
         {
             {"both rise at 0: 0", {0, 1, 1}, {0, 0, 0, 0}},
             {"both fall", {0, 0, 0}, {0, 0, 0, 0}},
             {"CDN rises: 15", {0, 0, 1}, {1, 1, 1, 1}},
             {"both low", {0, 0, 0}, {1, 1, 1, 1}},
             {"both rise at 15: 15", {0, 1, 1}, {1, 1, 1, 1}},
         }},
        {"CLR holds 0 and an edge under it is lost",
         {
             {"all low", {0, 0, 0}, {0, 0, 0, 0}},
             {"CUP rises: 1", {0, 1, 0}, {0, 0, 0, 1}},
             {"CLR high clears", {1, 1, 0}, {0, 0, 0, 0}},
             {"CUP falls under CLR", {1, 0, 0}, {0, 0, 0, 0}},
             {"CUP and CDN rise under CLR: 0", {1, 1, 1}, {0, 0, 0, 0}},
             {"CLR falls, CUP still high: no count", {0, 1, 1}, {0, 0, 0, 0}},
             {"CUP falls", {0, 0, 1}, {0, 0, 0, 0}},
             {"CUP rises: 1", {0, 1, 1}, {0, 0, 0, 1}},
         }},
        {"undriven is neither 0 nor 1",
         {
             {"all undriven: CLR does not clear, outputs show 0", {255, 255, 255}, {0, 0, 0, 0}},
             {"CUP from undriven to 1: no edge", {255, 1, 255}, {0, 0, 0, 0}},
             {"CDN from undriven to 1: no edge", {255, 1, 1}, {0, 0, 0, 0}},
             {"CUP falls", {255, 0, 1}, {0, 0, 0, 0}},
             {"CUP rises with CLR undriven: 1", {255, 1, 1}, {0, 0, 0, 1}},
         }},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // A new counter for each sequence starts at 0 with no remembered edge from the previous
        // sequence.
        LCircuit c;
        ExpectRows(*c.NewCounter(), s.steps);
    }
}

TEST(Counter, SixteenEdgesComeBackToZero) {
    LCircuit c;
    LCounterElement* counter = c.NewCounter();
    // One count takes two evaluations: the 0 makes the following 1 a rising edge, since the
    // previous pulse left CUP high. CLR and CDN are driven to 0 so that neither can change the
    // count.
    auto pulseUp = [&] {
        for (int up : {0, 1}) {
            counter->Input(0)->Value = 0;
            counter->Input(1)->Value = static_cast<std::uint8_t>(up);
            counter->Input(2)->Value = 0;
            counter->Evaluate();
        }
    };
    for (int i = 0; i < 6; ++i) {
        pulseUp();
    }
    // Six pulses: 6 = 0110, highest bit first.
    EXPECT_EQ(OutputValues(*counter), (std::vector<int>{0, 1, 1, 0}));
    // The index carries on from 6, so nine more pulses bring the total to 15.
    for (int i = 6; i < 15; ++i) {
        pulseUp();
    }
    EXPECT_EQ(OutputValues(*counter), (std::vector<int>{1, 1, 1, 1}));
    pulseUp();
    EXPECT_EQ(OutputValues(*counter), (std::vector<int>{0, 0, 0, 0}));
    // The stored count must have wrapped too; outputs that merely show the low four bits of 16
    // would also read 0000.
    EXPECT_EQ(counter->Count, 0);
}

// A reset of values floats the outputs but keeps the count; the next evaluation shows it.
TEST(Counter, CountsThroughWiresAndSurvivesAValueReset) {
    LCircuit c;
    LSwitchGate* up = c.NewSwitch();
    LCounterElement* counter = c.NewCounter();
    c.NewWire(up->Output(0), counter->Input(1));
    // Puts the switch's low level on CUP before the first flip. Without it CUP would go from
    // undriven to 1, which is no edge, and the first count would be lost.
    c.PropagateFromSwitches();
    // Each turn flips the switch up, which counts, and down again, which arms the next edge, so
    // three turns give 3 = 0011. CLR and CDN have no wire and stay undriven, which neither clears
    // nor counts.
    for (int i = 0; i < 3; ++i) {
        up->Flip();
        c.PropagateFromSwitches();
        up->Flip();
        c.PropagateFromSwitches();
    }
    EXPECT_EQ(OutputValues(*counter), (std::vector<int>{0, 0, 1, 1}));

    // The fourth edge gives 4 = 0100, and the switch is deliberately left high for the reset that
    // follows.
    up->Flip();
    c.PropagateFromSwitches();
    EXPECT_EQ(OutputValues(*counter), (std::vector<int>{0, 1, 0, 0}));
    c.ResetConnectionValues();
    EXPECT_EQ(OutputValues(*counter), (std::vector<int>{255, 255, 255, 255}));
    // The switch is still high, so CUP gets its 1 back without a rising edge: the outputs must
    // return to 4, not go on to 5.
    c.PropagateFromSwitches();
    EXPECT_EQ(OutputValues(*counter), (std::vector<int>{0, 1, 0, 0}));
}

// A B C D DSR DSL CLK CLR S0 S1; Q1 Q2 Q3 Q4.
TEST(ShiftRegister, ModesOnRisingEdges) {
    // CLR is active low and acts without a clock edge; the other modes need CLK to go from 0 to 1.
    // S0 = 1 with S1 = 0 moves 1,1,0,0 to 0,1,1,0 when DSR is 0, and S1 = 1 with S0 = 0 moves
    // 0,0,1,1 to 0,1,1,0 when DSL is 0. Both 0 holds, and every other tested pair loads, including
    // one with an undriven pin. The clock level is remembered during a clear, so a rise under CLR
    // low is used up and releasing CLR loads nothing.
    const std::vector<Sequence> sequences = {
        {"new register floats until CLR low clears it at once",
         {
             {"CLR undriven, clock low", {1, 1, 1, 1, 1, 1, 0, 255, 0, 0}, {255, 255, 255, 255}},
             {"CLR low, no clock edge", {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 0}},
         }},
        {"S0 = 1 shifts towards Q4, DSR into Q1",
         {
             {"clear", {0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0}},
             {"rise", {0, 0, 0, 0, 1, 0, 1, 1, 1, 0}, {1, 0, 0, 0}},
             {"fall", {0, 0, 0, 0, 1, 0, 0, 1, 1, 0}, {1, 0, 0, 0}},
             {"rise", {0, 0, 0, 0, 1, 0, 1, 1, 1, 0}, {1, 1, 0, 0}},
             {"fall, DSR 0", {0, 0, 0, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0}},
             {"rise", {0, 0, 0, 0, 0, 0, 1, 1, 1, 0}, {0, 1, 1, 0}},
         }},
        {"S1 = 1 shifts towards Q1, DSL into Q4",
         {
             {"clear", {0, 0, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 0}},
             {"rise", {0, 0, 0, 0, 0, 1, 1, 1, 0, 1}, {0, 0, 0, 1}},
             {"fall", {0, 0, 0, 0, 0, 1, 0, 1, 0, 1}, {0, 0, 0, 1}},
             {"rise", {0, 0, 0, 0, 0, 1, 1, 1, 0, 1}, {0, 0, 1, 1}},
             {"fall, DSL 0", {0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, {0, 0, 1, 1}},
             {"rise", {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, {0, 1, 1, 0}},
         }},
        {"S0 = S1 = 1 loads A .. D; S0 = S1 = 0 holds",
         {
             {"clock low", {1, 0, 1, 1, 0, 0, 0, 1, 1, 1}, {255, 255, 255, 255}},
             {"rise loads, serial inputs ignored", {1, 0, 1, 1, 0, 0, 1, 1, 1, 1}, {1, 0, 1, 1}},
             {"fall, hold, new data", {0, 1, 0, 0, 1, 1, 0, 1, 0, 0}, {1, 0, 1, 1}},
             {"rise in hold changes nothing", {0, 1, 0, 0, 1, 1, 1, 1, 0, 0}, {1, 0, 1, 1}},
         }},
        {"an undriven mode input loads",
         {
             {"S0 undriven, S1 0: clock low",
              {1, 1, 0, 0, 0, 0, 0, 1, 255, 0},
              {255, 255, 255, 255}},
             {"rise loads", {1, 1, 0, 0, 0, 0, 1, 1, 255, 0}, {1, 1, 0, 0}},
             {"S0 0, S1 undriven: fall", {0, 0, 1, 1, 0, 0, 0, 1, 0, 255}, {1, 1, 0, 0}},
             {"rise loads", {0, 0, 1, 1, 0, 0, 1, 1, 0, 255}, {0, 0, 1, 1}},
         }},
        {"an undriven serial input shifts in as 255",
         {
             {"clear", {0, 0, 0, 0, 255, 0, 0, 0, 1, 0}, {0, 0, 0, 0}},
             {"rise", {0, 0, 0, 0, 255, 0, 1, 1, 1, 0}, {255, 0, 0, 0}},
         }},
        {"CLR low wins over an edge, which it swallows",
         {
             {"clock low", {1, 1, 1, 1, 0, 0, 0, 1, 1, 1}, {255, 255, 255, 255}},
             {"rise under CLR low: cleared", {1, 1, 1, 1, 0, 0, 1, 0, 1, 1}, {0, 0, 0, 0}},
             {"CLR high, clock still high: no load", {1, 1, 1, 1, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0}},
         }},
        {"clock from undriven to 1 is no edge",
         {
             {"clock undriven", {1, 1, 1, 1, 0, 0, 255, 1, 1, 1}, {255, 255, 255, 255}},
             {"clock 1", {1, 1, 1, 1, 0, 0, 1, 1, 1, 1}, {255, 255, 255, 255}},
         }},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // The register has to be new for each sequence: several of them expect the outputs to
        // float at 255 until the first load or clear.
        LCircuit c;
        ExpectRows(*c.NewShiftRegister(), s.steps);
    }
}
