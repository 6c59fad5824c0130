// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "../support/RecordingCanvas.h"
#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/Picture.h"

namespace {
// Checks the switch, clock and lamp elements by the values on their pins and the pictures they
// draw. Pictures are compared by name: DrawnPicture draws the gate on a RecordingCanvas and cuts
// the name out of its text log, so no pixels matter here. Each test makes its elements through its
// own LCircuit, so no state passes from one test to another.
std::string DrawnPicture(const LGate& g, bool ghost) {
    RecordingCanvas rec;
    g.Draw(rec, 0, 0, ghost);
    const std::string log = rec.Log();
    // The name runs from behind "picture " to the next space, so "picture Switch0 0,0 notsrc"
    // gives "Switch0".
    const auto at = log.find("picture ") + 8;
    return log.substr(at, log.find(' ', at) - at);
}
}  // namespace

TEST(Switch, FlipChoosesStateAndPicture) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    EXPECT_TRUE(s->IsSwitch);
    EXPECT_EQ(DrawnPicture(*s, false), "Switch0");
    s->Flip();
    EXPECT_EQ(DrawnPicture(*s, false), "Switch1");
    EXPECT_EQ(DrawnPicture(*s, true), "Switch1g");
    // The picture was read straight after Flip, but the pin is read only after Evaluate.
    s->Evaluate();
    EXPECT_EQ(s->Output(0)->Value, 1);
    s->Flip();
    EXPECT_EQ(s->State, 0);
    EXPECT_EQ(DrawnPicture(*s, false), "Switch0");
    s->Place(0, 0, false);
    EXPECT_EQ(s->Output(0)->X, 20);
    EXPECT_EQ(s->Output(0)->Y, 7);
}

TEST(Clock, TicksTogetherInAntiphaseWhenMadeLater) {
    LCircuit c;
    LClockGate* first = c.NewClock();
    EXPECT_EQ(DrawnPicture(*first, false), "Clock0");
    c.AdvanceClocks();
    c.PropagateFromClocks();
    EXPECT_EQ(first->Output(0)->Value, 1);
    EXPECT_EQ(DrawnPicture(*first, false), "Clock1");
    LClockGate* second = c.NewClock();
    // The second clock is made while the first stands at 1. The next tick takes the first to 0 and
    // the second to 1, so they change together but stay opposite.
    const std::uint8_t firstStates[] = {0, 1, 0};
    for (std::uint8_t v : firstStates) {
        c.AdvanceClocks();
        c.PropagateFromClocks();
        EXPECT_EQ(first->Output(0)->Value, v);
        EXPECT_EQ(second->Output(0)->Value, 1 - v);
    }
}

TEST(OutputLamp, PictureFollowsTheInput) {
    const struct {
        std::uint8_t in;
        const char* picture;
        const char* ghost;
    } cases[] = {
        {kUndriven, "OutputZ", "OutputZg"}, {0, "Output0", "Output0g"}, {1, "Output1", "Output1g"}};
    for (const auto& k : cases) {
        LCircuit c;
        LOutputGate* l = c.NewOutputGate();
        EXPECT_EQ(DrawnPicture(*l, false), "OutputZ");
        l->Input(0)->Value = k.in;
        l->Evaluate();
        EXPECT_EQ(l->State, k.in);
        EXPECT_EQ(DrawnPicture(*l, false), k.picture);
        EXPECT_EQ(DrawnPicture(*l, true), k.ghost);
    }
}

TEST(OutputLamp, UndrivenDriverShowsUndriven) {
    LCircuit c;
    LClockGate* k = c.NewClock();
    LOutputGate* l = c.NewOutputGate();
    c.NewWire(k->Output(0), l->Input(0));
    // No propagation runs before State is read, so the wired lamp must still be undriven.
    l->Place(50, 50, false);
    EXPECT_EQ(l->Input(0)->X, 50);
    EXPECT_EQ(l->Input(0)->Y, 57);
    EXPECT_EQ(l->State, kUndriven);
    EXPECT_TRUE(l->IsOutputLamp);
    EXPECT_EQ(l->Width, 20);
    EXPECT_EQ(l->Height, 15);
}

TEST(Looks, EveryPictureHasItsGhostTwinAtTheSameIndex) {
    LCircuit c;
    const LGate* kinds[] = {c.NewSwitch(), c.NewClock(), c.NewOutputGate()};
    const std::size_t looks[] = {2, 2, 3};
    for (std::size_t k = 0; k < 3; ++k) {
        // The sizes are asserted first because the loop below indexes both lists up to looks[k].
        ASSERT_EQ(kinds[k]->Pictures().size(), looks[k]) << kinds[k]->ClassName();
        ASSERT_EQ(kinds[k]->GhostPictures().size(), looks[k]) << kinds[k]->ClassName();
        for (std::size_t i = 0; i < looks[k]; ++i) {
            EXPECT_EQ(kinds[k]->GhostPictures()[i]->Name, kinds[k]->Pictures()[i]->Name + "g");
        }
    }
}
