// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/DFlipFlop.h"
#include "elements/JKFlipFlop.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"

TEST(Propagation, WorkedExampleRunsThreeWaves) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    LSwitchGate* t = c.NewSwitch();
    LAndGate* a = c.NewAndGate(2);
    LOutputGate* l = c.NewOutputGate();
    c.NewWire(s->Output(0), a->Input(0));
    c.NewWire(t->Output(0), a->Input(1));
    c.NewWire(a->Output(0), l->Input(0));
    s->Flip();
    t->Flip();
    c.ResetConnectionValues();
    c.PropagateFromSwitches();
    EXPECT_EQ(c.WaveCount, 3);
    EXPECT_EQ(c.EvaluationCount, 4u);  // S, T; A once although both inputs changed; L
    EXPECT_EQ(l->State, 1);
    EXPECT_EQ(a->Output(0)->Value, 1);
}

TEST(Propagation, NoSourcesEvaluatesNothing) {
    LCircuit c;
    c.NewAndGate(2);
    c.NewSwitch();
    c.PropagateFromClocks();
    EXPECT_EQ(c.EvaluationCount, 0u);
    EXPECT_EQ(c.WaveCount, 0);
    LCircuit d;
    d.NewClock();
    d.PropagateFromSwitches();
    EXPECT_EQ(d.EvaluationCount, 0u);
}

TEST(Propagation, UnchangedOutputSchedulesNothing) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    LNotGate* n = c.NewNotGate();
    c.NewWire(s->Output(0), n->Input(0));
    c.PropagateFromSwitches();
    EXPECT_EQ(c.WaveCount, 2);
    c.PropagateFromSwitches();  // the switch drives what its pin already holds
    EXPECT_EQ(c.WaveCount, 1);
}

TEST(Propagation, InputPinDoesNotPassValuesOn) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    LNotGate* first = c.NewNotGate();
    LNotGate* second = c.NewNotGate();
    c.NewWire(s->Output(0), first->Input(0));
    c.NewWire(first->Input(0), second->Input(0));
    c.PropagateFromSwitches();
    EXPECT_EQ(first->Input(0)->Value, 0);
    EXPECT_EQ(second->Input(0)->Value, kUndriven);
    EXPECT_EQ(second->Output(0)->Value, kUndriven);  // never evaluated
}

TEST(Propagation, JunctionFansOutToEveryWire) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    LOutputGate* l1 = c.NewOutputGate();
    LOutputGate* l2 = c.NewOutputGate();
    c.NewWire(l1->Input(0), j);  // the value arrives at the wire's second end
    c.NewWire(s->Output(0), j);
    c.NewWire(j, l2->Input(0));
    s->Flip();
    c.PropagateFromSwitches();
    EXPECT_EQ(l1->State, 1);
    EXPECT_EQ(l2->State, 1);
    EXPECT_EQ(j->Value, 1);
}

TEST(Propagation, WalksCopyValuesIntoOtherDriversPins) {
    // Two switches drive one junction. The first walk carries 0 through the net into the second
    // switch's output pin, so that switch's own walk finds nothing left to change. The next pass
    // evaluates the second switch again: it drives 1, which now travels on through the first
    // switch's pin into that pin's other wire.
    LCircuit c;
    LSwitchGate* low = c.NewSwitch();
    LSwitchGate* high = c.NewSwitch();
    high->Flip();
    LConnection* j = c.NewConnection();
    LOutputGate* lamp = c.NewOutputGate();
    LOutputGate* side = c.NewOutputGate();
    c.NewWire(low->Output(0), j);
    c.NewWire(high->Output(0), j);
    c.NewWire(j, lamp->Input(0));
    c.NewWire(low->Output(0), side->Input(0));
    c.PropagateFromSwitches();
    EXPECT_EQ(high->Output(0)->Value, 0);
    EXPECT_EQ(lamp->State, 0);
    EXPECT_EQ(side->State, 0);
    c.PropagateFromSwitches();
    EXPECT_EQ(low->Output(0)->Value, 1);
    EXPECT_EQ(lamp->State, 1);
    EXPECT_EQ(side->State, 1);
}

TEST(Propagation, SelfFedInverterRunsToTheWaveLimit) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    LNotGate* n = c.NewNotGate();
    c.NewWire(s->Output(0), n->Input(0));
    c.NewWire(n->Output(0), n->Input(0));
    c.ResetConnectionValues();
    c.PropagateFromSwitches();
    EXPECT_EQ(c.EvaluationCount, 1u + 2499u);  // the switch, then the inverter in waves 2..2500
    EXPECT_EQ(c.WaveCount, LCircuit::kWaveLimit + 1);
    EXPECT_EQ(n->Input(0)->Value, n->Output(0)->Value);
    c.EvaluationCount = 0;
    c.PropagateFromSwitches();  // a new pass counts from 0 again
    EXPECT_EQ(c.WaveCount, 1);
}

TEST(Propagation, ResetKeepsPresetAndClearPins) {
    LCircuit c;
    LDFlipFlop* d = c.NewDFlipFlop();
    LJKFlipFlop* jk = c.NewJKFlipFlop();
    LConnection* j = c.NewConnection();
    j->Value = 0;
    d->Input(0)->Value = 1;
    jk->Input(4)->Value = 0;  // as if a wire had carried 0 into CLR
    c.ResetConnectionValues();
    EXPECT_EQ(j->Value, kUndriven);
    EXPECT_EQ(d->Input(0)->Value, kUndriven);
    EXPECT_EQ(d->Output(0)->Value, kUndriven);
    EXPECT_EQ(d->Input(2)->Value, 1);
    EXPECT_EQ(d->Input(3)->Value, 1);
    EXPECT_EQ(jk->Input(3)->Value, 1);
    EXPECT_EQ(jk->Input(4)->Value, 0);
}

TEST(Propagation, ClockTickTogglesAndDrives) {
    LCircuit c;
    LClockGate* k = c.NewClock();
    LOutputGate* l = c.NewOutputGate();
    c.NewWire(k->Output(0), l->Input(0));
    const std::uint8_t expected[] = {1, 0, 1};
    for (std::uint8_t v : expected) {
        c.AdvanceClocks();
        c.PropagateFromClocks();
        EXPECT_EQ(k->State, v);
        EXPECT_EQ(l->State, v);
    }
}

// Ticks go on from the clocks there are now, whether the netlist was patched or built anew
// (which numbers the elements again).
TEST(Propagation, TicksFollowClocksThatComeAndGo) {
    LCircuit c;
    LNotGate* first = c.NewNotGate();
    LClockGate* k1 = c.NewClock();
    LOutputGate* l1 = c.NewOutputGate();
    c.NewWire(k1->Output(0), l1->Input(0));
    auto tick = [&c] {
        const std::uint64_t before = c.EvaluationCount;
        c.AdvanceClocks();
        c.PropagateFromClocks();
        return c.EvaluationCount - before;
    };
    EXPECT_EQ(tick(), 2u);

    LClockGate* k2 = c.NewClock();
    LOutputGate* l2 = c.NewOutputGate();
    c.NewWire(k2->Output(0), l2->Input(0));
    EXPECT_EQ(tick(), 4u);
    EXPECT_EQ(l2->State, k2->State);

    c.RemoveGate(k1);
    EXPECT_EQ(tick(), 2u);
    EXPECT_EQ(l2->State, k2->State);

    c.RemoveGate(first);
    c.DropNetlist();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tick(), 2u);
        EXPECT_EQ(l2->State, k2->State);
    }
}

// A build for a pass from the switches numbers the elements anew, also for the next tick.
TEST(Propagation, TicksAfterABuildForTheSwitchesFindTheClocks) {
    LCircuit c;
    LNotGate* before = c.NewNotGate();
    LClockGate* k = c.NewClock();
    LOutputGate* lamp = c.NewOutputGate();
    c.NewWire(k->Output(0), lamp->Input(0));
    c.PropagateFromClocks();
    c.RemoveGate(before);
    c.DropNetlist();
    c.PropagateFromSwitches();
    const std::uint64_t evaluations = c.EvaluationCount;
    c.AdvanceClocks();
    c.PropagateFromClocks();
    EXPECT_EQ(c.EvaluationCount - evaluations, 2u);
    EXPECT_EQ(lamp->State, k->State);
}

TEST(Propagation, LongJunctionChainNeedsNoDeepStack) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    LConnection* prev = s->Output(0);
    for (int i = 0; i < 100000; ++i) {
        LConnection* j = c.NewConnection();
        j->IsJunction = true;
        c.NewWire(prev, j);
        prev = j;
    }
    LOutputGate* l = c.NewOutputGate();
    c.NewWire(prev, l->Input(0));
    s->Flip();
    c.PropagateFromSwitches();
    EXPECT_EQ(l->State, 1);
    EXPECT_EQ(c.WaveCount, 2);
}
