// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"

namespace {

// Two switches into an AND gate, a NOT after it, a lamp, a clock, a PROM and two junctions
// between the NOT and the lamp; saved and loaded, so that every list is in the order of a load.
std::vector<std::uint8_t> FixtureBytes() {
    LCircuit c;
    LSwitchGate* a = c.NewSwitch();
    a->Place(20, 20, false);
    LSwitchGate* b = c.NewSwitch();
    b->Place(20, 80, false);
    LAndGate* gate = c.NewAndGate(2);
    gate->Place(100, 40, false);
    LNotGate* no = c.NewNotGate();
    no->Place(180, 40, false);
    LOutputGate* lamp = c.NewOutputGate();
    lamp->Place(320, 40, false);
    c.NewClock()->Place(20, 160, false);
    c.NewPROMChip()->Place(200, 160, false);
    LConnection* j1 = c.NewConnection();
    j1->IsJunction = true;
    j1->SetPosition(240, 30);
    LConnection* j2 = c.NewConnection();
    j2->IsJunction = true;
    j2->SetPosition(280, 30);
    c.NewWire(a->Output(0), gate->Input(0));
    c.NewWire(b->Output(0), gate->Input(1));
    c.NewWire(gate->Output(0), no->Input(0));
    c.NewWire(no->Output(0), j1);
    c.NewWire(j1, j2);
    c.NewWire(j2, lamp->Input(0));
    // Gives the lamp's input a second wire and the first junction a third, so the order of wires
    // at a connection has something to get wrong.
    c.NewWire(j1, lamp->Input(0));
    return c.SaveToBytes();
}

std::unique_ptr<LCircuit> Loaded(const std::vector<std::uint8_t>& bytes) {
    auto c = std::make_unique<LCircuit>();
    c->LoadFromBytes(bytes);
    return c;
}

// The fixture as another program could have written it: the elements' identifiers ascend but
// each one's pins are numbered apart from it, in descending order, or every list descends.
std::vector<std::uint8_t> Renumbered(bool allDescending) {
    const auto c = Loaded(FixtureBytes());
    const auto gates = static_cast<std::int32_t>(c->Gates().size());
    std::int32_t n = 0;
    for (LGate* g : c->Gates()) {
        // With ascending identifiers the elements get 100, 200 and so on, otherwise 5000, 4999 and
        // so on.
        g->ID = allDescending ? 5000 - n : 100 * (n + 1);
        std::int32_t k = 0;
        for (const auto pins : {g->Inputs(), g->Outputs()}) {
            for (LConnection* pin : pins) {
                // The pins of earlier elements get the higher numbers: with seven elements the
                // first one's pins start at 750 and the last one's at 150. The added 50 keeps them
                // off the multiples of 100 that the elements use.
                pin->ID = 100 * (gates - n) + 50 + k++;
            }
        }
        ++n;
    }
    n = 0;
    for (LConnection* x : c->Connections()) {
        if (x->IsJunction) {
            x->ID = allDescending ? 9000 - n : 8000 + n;
            ++n;
        }
    }
    n = 0;
    for (LWire* w : c->Wires()) {
        // Wires descend in both variants, starting far above the identifiers given to elements,
        // pins and junctions.
        w->ID = 12000 - n++;
    }
    return c->SaveToBytes();
}

// Keeps the order of the list, so comparing two results compares order as well as content.
template <class List>
std::vector<std::int32_t> Ids(const List& list) {
    std::vector<std::int32_t> ids;
    for (const auto* item : list) {
        ids.push_back(item->ID);
    }
    return ids;
}

// Everything a load decides besides the bytes: every list's order and each connection's wires.
struct Shape {
    std::vector<std::int32_t> Gates, Connections, Wires, Clocks, Switches, Lamps;
    // Keyed by the connection's identifier because the circuits compared are separate objects,
    // whose pointers never match.
    std::map<std::int32_t, std::vector<std::int32_t>> WiresAt;
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const LCircuit& c) {
    Shape s{Ids(c.Gates()),
            Ids(c.Connections()),
            Ids(c.Wires()),
            Ids(c.Clocks()),
            Ids(c.Switches()),
            Ids(c.OutputLamps()),
            {}};
    for (const LConnection* x : c.Connections()) {
        s.WiresAt[x->ID] = Ids(x->Wires());
    }
    return s;
}

// Resets first so that nothing from an earlier propagation remains, then drives the circuit from
// its switches and its clocks. Two circuits of the same structure must then agree pin by pin,
// whatever they went through before. The circuit passed in keeps the new values.
std::map<std::int32_t, int> Values(LCircuit& c) {
    c.ResetConnectionValues();
    c.PropagateFromSwitches();
    c.PropagateFromClocks();
    std::map<std::int32_t, int> values;
    for (const LConnection* x : c.Connections()) {
        values[x->ID] = x->Value;
    }
    return values;
}

std::set<std::int32_t> AllIds(const LCircuit& c) {
    std::set<std::int32_t> ids;
    for (const auto& list : {Ids(c.Gates()), Ids(c.Connections()), Ids(c.Wires())}) {
        ids.insert(list.begin(), list.end());
    }
    return ids;
}

// Counts elements in list order, which for the fixture is switch, switch, AND, NOT, lamp, clock,
// PROM from 0 to 6. The cast is unchecked, so T has to match that place, and an edit that changes
// the fixture's order must change the indices below too.
template <class T>
T* Nth(const LCircuit& c, int n) {
    return static_cast<T*>(*std::next(c.Gates().begin(), n));
}

LConnection* Junction(const LCircuit& c, int n) {
    for (LConnection* x : c.Connections()) {
        // The count goes down only at junctions, since the right side is not evaluated for other
        // connections. Junction(c, 0) is thus the first junction, and with too few of them the
        // result is null.
        if (x->IsJunction && n-- == 0) {
            return x;
        }
    }
    return nullptr;
}

struct EditCase {
    const char* Name;
    std::function<void(LCircuit&)> Edit;
};

// Each edit has to change the saved bytes, which the test of becoming asserts before anything
// else. The indices refer to the fixture's element order.
const EditCase kEdits[] = {
    {"an element in the middle goes with its wires",
     [](LCircuit& c) { c.RemoveGate(Nth<LGate>(c, 2)); }},
    {"a junction in the middle goes with its wires",
     [](LCircuit& c) { c.RemoveConnection(Junction(c, 0)); }},
    {"a wire in the middle goes",
     [](LCircuit& c) { c.RemoveWire(*std::next(c.Wires().begin(), 3)); }},
    {"an element, a junction and wires come",
     [](LCircuit& c) {
         LNotGate* n = c.NewNotGate();
         n->Place(400, 100, false);
         LConnection* j = c.NewConnection();
         j->IsJunction = true;
         j->SetPosition(380, 120);
         c.NewWire(Junction(c, 0), j);
         c.NewWire(j, n->Input(0));
         c.NewWire(Nth<LGate>(c, 0)->Output(0), n->Input(0));
     }},
    {"an element moves", [](LCircuit& c) { Nth<LGate>(c, 3)->Place(190, 90, false); }},
    {"a junction moves", [](LCircuit& c) { Junction(c, 1)->SetPosition(290, 60); }},
    {"a switch flips", [](LCircuit& c) { Nth<LSwitchGate>(c, 1)->Flip(); }},
    {"a clock ticks", [](LCircuit& c) { c.AdvanceClocks(); }},
    {"a PROM is written", [](LCircuit& c) { Nth<LPROMChip>(c, 6)->Storage[5][2] = 1; }},
    {"one element goes and another comes",
     [](LCircuit& c) {
         c.RemoveGate(Nth<LGate>(c, 1));
         c.NewAndGate(3)->Place(60, 240, false);
         // The switch at 0 stays in place when the element at 1 goes, and the new gate is last in
         // the list. Input 2 is the last of its three inputs.
         c.NewWire(Nth<LGate>(c, 0)->Output(0), c.Gates().back()->Input(2));
     }},
    {"everything goes", [](LCircuit& c) { c.RemoveAll(); }},
};

// The circuit made into another state in place, as the history does it.
void Become(LCircuit& c, const CircuitImage& target) {
    CircuitImage now;
    std::vector<LElement*> items;
    // The image and its items have to come from the same call, because Become takes them together
    // as the description of the present state.
    c.SaveImage(now, &items, nullptr);
    c.Become(now, items, target);
}

CircuitImage ImageOf(const LCircuit& c) {
    CircuitImage image;
    c.SaveImage(image, nullptr, nullptr);
    return image;
}

// The circuit a file holds after an edit, and its images before and after the edit.
struct Edited {
    std::unique_ptr<LCircuit> Circuit;
    CircuitImage Before;
    CircuitImage After;
};

Edited Edit(const std::vector<std::uint8_t>& fixture, const EditCase& edit) {
    Edited e{Loaded(fixture), {}, {}};
    e.Before = ImageOf(*e.Circuit);
    edit.Edit(*e.Circuit);
    // The circuit is left in the edited state, so the tests start from After and go back first.
    e.After = ImageOf(*e.Circuit);
    return e;
}

}  // namespace

TEST(CircuitImage, BecomingAnotherStateLeavesTheCircuitAsALoadOfItWould) {
    for (const auto& fixture : {FixtureBytes(), Renumbered(false), Renumbered(true)}) {
        for (const EditCase& edit : kEdits) {
            SCOPED_TRACE(edit.Name);
            const auto [c, before, after] = Edit(fixture, edit);
            ASSERT_NE(before.Bytes, after.Bytes);
            const std::set<std::int32_t> used = AllIds(*c);

            // The circuit starts in the edited state, goes back, forward and back again. The later
            // rounds start from a state that Become itself has made, not from one the edit left.
            for (const CircuitImage* target : {&before, &after, &before}) {
                Become(*c, *target);
                EXPECT_EQ(c->SaveToBytes(), target->Bytes);
                EXPECT_EQ(c->CheckInvariants(), "");
                const auto load = Loaded(target->Bytes);
                EXPECT_EQ(ShapeOf(*c), ShapeOf(*load));
                EXPECT_EQ(Values(*c), Values(*load));
            }
            // Whatever comes later takes an identifier neither state has used.
            std::set<std::int32_t> taken = used;
            // The identifiers of the state before the edit include those of items the edit
            // removed, which the circuit itself no longer showed when used was filled.
            const std::set<std::int32_t> first = AllIds(*Loaded(fixture));
            taken.insert(first.begin(), first.end());
            EXPECT_EQ(taken.count(c->NewConnection()->ID), 0u);
            EXPECT_EQ(taken.count(c->NewNotGate()->ID), 0u);
        }
    }
}

TEST(CircuitImage, APatchMakesOneStateFromTheOtherAndTurnedRoundMakesItBack) {
    const auto expectImage = [](const CircuitImage& made, const CircuitImage& to) {
        EXPECT_EQ(made.Bytes, to.Bytes);
        for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
            // A difference in length ends the comparison here, before the loop below could index
            // past the shorter list.
            ASSERT_EQ(made.Records[s].size(), to.Records[s].size());
            for (std::size_t i = 0; i < made.Records[s].size(); ++i) {
                const CircuitImage::Record& m = made.Records[s][i];
                const CircuitImage::Record& t = to.Records[s][i];
                EXPECT_EQ(m.ID, t.ID);
                EXPECT_TRUE(std::ranges::equal(made.Of(m), to.Of(t)));
            }
        }
    };
    const std::vector<std::uint8_t> fixture = FixtureBytes();
    for (const EditCase& edit : kEdits) {
        SCOPED_TRACE(edit.Name);
        const auto [c, before, after] = Edit(fixture, edit);
        // Every edit is tried in both directions, so each removal is also tested as an addition.
        for (const auto& [from, to] : {std::pair{&before, &after}, std::pair{&after, &before}}) {
            const ImagePatch patch = ImagePatch::Between(*from, *to);
            const CircuitImage made = patch.ApplyTo(*from);
            expectImage(made, *to);
            // It keeps no record that comparing the two would have found alike.
            const ImagePatch back = patch.Reverse(*from, made);
            expectImage(back.ApplyTo(made), *from);
            EXPECT_EQ(back.Size(), ImagePatch::Between(made, *from).Size());
        }
    }
}

TEST(CircuitImage, APatchOfASmallEditIsSmall) {
    LCircuit c;
    LGate* prev = c.NewSwitch();
    for (int i = 0; i < 2000; ++i) {
        LGate* n = c.NewNotGate();
        // Forty elements to a row: i = 41 goes to x = 80, y = 80.
        n->Place(20 + (i % 40) * 60, 40 + (i / 40) * 40, false);
        c.NewWire(prev->Output(0), n->Input(0));
        prev = n;
    }
    const CircuitImage before = ImageOf(c);
    Nth<LGate>(c, 1000)->Place(5, 5, false);
    c.RemoveWire(*std::next(c.Wires().begin(), 500));
    const CircuitImage after = ImageOf(c);
    const ImagePatch back = ImagePatch::Between(after, before);
    // The circuit has 2001 elements and 2000 wires, so this bound holds only if the patch leaves
    // out the records that are alike in both images.
    EXPECT_LT(back.Size(), 200u);
    EXPECT_LT(ImagePatch::Between(before, after).Size(), 200u);
    EXPECT_EQ(back.ApplyTo(after).Bytes, before.Bytes);
}

TEST(CircuitImage, PinsMadeAfterTheJunctionsGoBeforeThemAsInALoad) {
    const auto c = Loaded(FixtureBytes());
    LNotGate* late = c->NewNotGate();
    late->Place(400, 200, false);
    c->NewWire(Junction(*c, 1), late->Input(0));
    // Saved after the wire is made and before the second move, so the two states have the same
    // items and differ in one position.
    const CircuitImage placed = ImageOf(*c);
    late->Place(420, 240, false);
    // Only a position differs, yet the pins of the late element must end before the junctions.
    Become(*c, placed);
    EXPECT_EQ(c->SaveToBytes(), placed.Bytes);
    EXPECT_EQ(ShapeOf(*c), ShapeOf(*Loaded(placed.Bytes)));
    EXPECT_EQ(c->CheckInvariants(), "");
}
