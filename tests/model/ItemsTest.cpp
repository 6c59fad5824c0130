// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/AndGate.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"

namespace {

// Keeps the list's own order, so a comparison with a literal vector checks the sequence of IDs as
// well as which ones are present.
std::vector<std::int32_t> Ids(const LCircuit::ConnectionList& list) {
    std::vector<std::int32_t> ids;
    for (const LConnection* c : list) {
        ids.push_back(c->ID);
    }
    return ids;
}

// Copies the wires into a plain vector so EXPECT_EQ can compare them with a literal. The braces
// hold two iterators, which are not LWire pointers, so they select the range constructor.
std::vector<LWire*> WireList(const LConnection* c) {
    return {c->Wires().begin(), c->Wires().end()};
}

}  // namespace

// Gates and connections draw from one counter. A two-input gate takes 1 for itself, then 2 and 3
// for its inputs and 4 for its output, so the next free connection gets 5.
TEST(Identifiers, FollowCreationOrderFromOne) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(2);
    EXPECT_EQ(a->ID, 1);
    EXPECT_EQ(a->Input(0)->ID, 2);
    EXPECT_EQ(a->Input(1)->ID, 3);
    EXPECT_EQ(a->Output(0)->ID, 4);
    EXPECT_EQ(c.Gates().size(), 1u);
    EXPECT_EQ(Ids(c.Connections()), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(c.NewConnection()->ID, 5);
}

TEST(Identifiers, PinsKnowTheirRoles) {
    LCircuit c;
    LNotGate* n = c.NewNotGate();
    EXPECT_TRUE(n->Input(0)->IsInput);
    EXPECT_FALSE(n->Output(0)->IsInput);
    EXPECT_EQ(n->Input(0)->Owner, n);
    EXPECT_EQ(n->Output(0)->Owner, n);
    EXPECT_EQ(n->Input(0)->Value, kUndriven);
    EXPECT_TRUE(n->Input(0)->Resettable);
    // A NOT gate has one input, so index 1 is the first bad index and must throw rather than
    // return null.
    EXPECT_THROW(n->Input(1), std::out_of_range);
    EXPECT_EQ(n->X, kUnplaced);
    EXPECT_EQ(n->Y, kUnplaced);
}

TEST(Geometry, PlaceCentredTruncates) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(2);
    a->Place(100, 100, true);
    // The box is 20 by 15 and each half is truncated before subtraction: 100 - 10 = 90 and 100 - 7
    // = 93. Subtracting 7.5 and then truncating would give 92.
    EXPECT_EQ(a->X, 90);
    EXPECT_EQ(a->Y, 93);
    a->Place(100, 100, false);
    EXPECT_EQ(a->X, 100);
    EXPECT_EQ(a->Y, 100);
    a->Place(-1, -1, true);  // -1 - 10 and -1 - 7: truncation toward zero of 20/2 and 15/2
    EXPECT_EQ(a->X, -11);
    EXPECT_EQ(a->Y, -8);
}

TEST(Geometry, GateHitTestIncludesAllEdges) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(2);
    a->Place(10, 20, false);
    // The box spans 10..30 by 20..35 with both ends included. The first four points are its
    // corners; the other four each lie one pixel beyond a different side.
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{10, 20, true}, {30, 35, true},  {30, 20, true},  {10, 35, true},
                 {9, 20, false}, {31, 25, false}, {15, 19, false}, {15, 36, false}};
    for (const Case& k : cases) {
        EXPECT_EQ(a->HitTest(k.x, k.y), k.hit) << k.x << ',' << k.y;
    }
}

TEST(Geometry, ConnectionHitTestReachesThreePixels) {
    LCircuit c;
    LConnection* j = c.NewConnection();
    j->SetPosition(50, 50);
    // The reach is measured per axis, so the target is a square. This corner is 3 away on both
    // axes, about 4.2 in a straight line, and still hits.
    EXPECT_TRUE(j->HitTest(53, 47));
    EXPECT_TRUE(j->HitTest(47, 53));
    EXPECT_FALSE(j->HitTest(54, 50));
    EXPECT_FALSE(j->HitTest(50, 46));
}

TEST(Geometry, InRectIsStrictAndUsesScroll) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(2);
    a->Place(100, 100, false);  // box 100..120 x 100..115
    EXPECT_TRUE(a->InRect({99, 99, 121, 116}, 0, 0));
    // From here each rectangle moves one side onto the box's own edge; touching is not enough to
    // be inside.
    EXPECT_FALSE(a->InRect({100, 99, 121, 116}, 0, 0));
    EXPECT_FALSE(a->InRect({99, 99, 120, 116}, 0, 0));
    EXPECT_FALSE(a->InRect({99, 99, 121, 115}, 0, 0));
    // Scroll shifts the box before the test: 100..120 less 10 is 90..110, and 100..115 less 20 is
    // 80..95, both strictly inside this rectangle.
    EXPECT_TRUE(a->InRect({89, 79, 111, 96}, 10, 20));
    LConnection* j = c.NewConnection();
    j->SetPosition(10, 10);  // tested box 10..14, not centred on the dot
    EXPECT_TRUE(j->InRect({9, 9, 15, 15}, 0, 0));
    // The right side, 14, touches the edge of the 10..14 box, so this fails. A box centred on the
    // dot, 8..12, would have passed.
    EXPECT_FALSE(j->InRect({7, 7, 14, 14}, 0, 0));
}

TEST(Labels, EmptyMeansNone) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(2);
    EXPECT_FALSE(a->HasLabel());
    a->SetLabel("x");
    EXPECT_TRUE(a->HasLabel());
    EXPECT_EQ(a->GetLabel(), "x");
    a->SetLabel("");
    EXPECT_FALSE(a->HasLabel());
}

TEST(Wires, AttachToBothEndsAndStayUnplaced) {
    LCircuit c;
    LConnection* a = c.NewConnection();
    LConnection* b = c.NewConnection();
    LWire* w = c.NewWire(a, b);
    EXPECT_EQ(w->First, a);
    EXPECT_EQ(w->Second, b);
    EXPECT_EQ(WireList(a), std::vector<LWire*>{w});
    EXPECT_EQ(WireList(b), std::vector<LWire*>{w});
    EXPECT_EQ(w->X, kUnplaced);
    EXPECT_EQ(w->Y, kUnplaced);
}

// Transfer returns the end it changed, or null when nothing changed, so a caller can tell whether
// there is anything further to propagate.
TEST(Wires, TransferCopiesOnlyAChangeFromAKnownEnd) {
    LCircuit c;
    LConnection* a = c.NewConnection();
    LConnection* b = c.NewConnection();
    LConnection* other = c.NewConnection();
    LWire* w = c.NewWire(a, b);
    a->Value = 1;
    EXPECT_EQ(w->Transfer(*a), b);
    EXPECT_EQ(b->Value, 1);
    EXPECT_EQ(w->Transfer(*a), nullptr);  // already equal
    // Makes the ends differ again, so the call from the second end has a change to carry back.
    b->Value = 0;
    EXPECT_EQ(w->Transfer(*b), a);  // no direction
    EXPECT_EQ(a->Value, 0);
    // This connection is on neither end of the wire. Its differing value must not leak into either
    // end.
    other->Value = 1;
    EXPECT_EQ(w->Transfer(*other), nullptr);
    EXPECT_EQ(a->Value, 0);
    EXPECT_EQ(b->Value, 0);
}

TEST(Removal, GateTakesItsPinsAndTheirWires) {
    LCircuit c;
    LNotGate* src = c.NewNotGate();
    LNotGate* d1 = c.NewNotGate();
    LNotGate* d2 = c.NewNotGate();
    c.NewWire(src->Output(0), d1->Input(0));
    c.NewWire(src->Output(0), d2->Input(0));
    // Shares d2's input with a wire that is about to go, so the test shows that only the removed
    // gate's wires are detached from that pin.
    LWire* keep = c.NewWire(d1->Output(0), d2->Input(0));
    c.RemoveGate(src);
    EXPECT_EQ(c.Gates().size(), 2u);
    EXPECT_EQ(c.Wires().size(), 1u);
    EXPECT_EQ(c.Wires().front(), keep);
    EXPECT_TRUE(d1->Input(0)->Wires().empty());
    EXPECT_EQ(WireList(d2->Input(0)), std::vector<LWire*>{keep});
    // Three NOT gates have two pins each; removing one leaves 4 of the 6.
    EXPECT_EQ(c.Connections().size(), 4u);
    EXPECT_EQ(c.CheckInvariants(), "");
}

TEST(Removal, JunctionTakesItsWiresOnly) {
    LCircuit c;
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    std::vector<LConnection*> far;
    for (int i = 0; i < 3; ++i) {
        far.push_back(c.NewConnection());
        c.NewWire(j, far.back());
    }
    // Joins two far ends without touching the junction, so it must survive while their wires to
    // the junction disappear.
    LWire* other = c.NewWire(far[0], far[1]);
    c.RemoveConnection(j);
    EXPECT_EQ(c.Wires().size(), 1u);
    EXPECT_EQ(WireList(far[0]), std::vector<LWire*>{other});
    EXPECT_EQ(WireList(far[1]), std::vector<LWire*>{other});
    EXPECT_TRUE(far[2]->Wires().empty());
    EXPECT_EQ(c.CheckInvariants(), "");
}

TEST(HitTests, FirstCreatedWinsAndRolesFilter) {
    LCircuit c;
    LAndGate* first = c.NewAndGate(2);
    LSwitchGate* sw = c.NewSwitch();
    first->Place(0, 0, false);
    sw->Place(5, 5, false);
    // The point lies in both boxes, and the gate created earlier wins. SwitchAt skips the AND gate
    // and finds the switch beneath it.
    EXPECT_EQ(c.GateAt(10, 10), first);
    EXPECT_EQ(c.SwitchAt(10, 10), sw);
    EXPECT_EQ(c.SwitchAt(1, 1), nullptr);
    EXPECT_EQ(c.GateAt(100, 100), nullptr);

    LConnection* j = c.NewConnection();
    j->SetPosition(sw->Output(0)->X, sw->Output(0)->Y);
    EXPECT_EQ(c.ConnectionAt(j->X, j->Y), sw->Output(0));
    // The third argument excludes one connection from the search, which exposes the next match at
    // the same spot.
    EXPECT_EQ(c.ConnectionAt(j->X, j->Y, sw->Output(0)), j);
    EXPECT_EQ(c.JunctionAt(j->X, j->Y), nullptr);
    // The role is read at query time, so setting the flag on an existing connection is enough for
    // JunctionAt to find it.
    j->IsJunction = true;
    EXPECT_EQ(c.JunctionAt(j->X, j->Y), j);
}

TEST(HitTests, TheFirstMatchInListOrderWinsWhereverItLies) {
    // Every choice of which gates, in lists of one to eight, lie under the point.
    for (int n = 1; n <= 8; ++n) {
        // Bit i of the mask puts gate i under the point. Zero is included, so the case where
        // nothing matches and null is expected is covered for each length.
        for (unsigned under = 0; under < (1u << n); ++under) {
            LCircuit c;
            std::vector<LGate*> gates;
            for (int i = 0; i < n; ++i) {
                gates.push_back(c.NewNotGate());
                gates.back()->Place((under >> i & 1u) != 0 ? 0 : 200 + 50 * i, 0, false);
            }
            LGate* expected = nullptr;
            // Walks downward so the last assignment is the lowest set bit. With n = 3 and mask 6,
            // gate 2 is stored first and then replaced by gate 1.
            for (int i = n - 1; i >= 0; --i) {
                if ((under >> i & 1u) != 0) {
                    expected = gates[static_cast<std::size_t>(i)];
                }
            }
            EXPECT_EQ(c.GateAt(5, 5), expected) << n << " gates, under the point: " << under;
        }
    }
}

TEST(HitTests, ItemsInRectListsElementsThenJunctionsNeverPins) {
    LCircuit c;
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(50, 50);
    LConnection* loose = c.NewConnection();
    loose->SetPosition(60, 60);
    LAndGate* a = c.NewAndGate(2);
    a->Place(20, 20, false);
    const std::vector<LElement*> items = c.ItemsInRect({0, 0, 200, 200}, 0, 0);
    // The gate comes first although the junction was created earlier. The loose connection is
    // inside the rectangle but is left out because it is not a junction.
    EXPECT_EQ(items, (std::vector<LElement*>{a, j}));
}

TEST(Destruction, FreesEverythingOnce) {
    // Run under the sanitizers, this catches double frees and leaks.
    auto c = std::make_unique<LCircuit>();
    LNotGate* n = c->NewNotGate();
    // The junction is an end of both wires below, so teardown meets each wire from two sides and
    // must still free it once.
    LConnection* j = c->NewConnection();
    j->IsJunction = true;
    c->NewWire(n->Output(0), j);
    c->NewWire(j, n->Input(0));
    c->NewConnection();
    c.reset();
    SUCCEED();
}

TEST(Clocks, AdvanceWithoutClocksChangesNothing) {
    LCircuit c;
    LSwitchGate* s = c.NewSwitch();
    c.AdvanceClocks();
    EXPECT_EQ(s->State, 0);
}
