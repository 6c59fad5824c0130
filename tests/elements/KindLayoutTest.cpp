// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "elements/Kinds.h"
#include "model/CirObj.h"

namespace {

using Offsets = std::vector<std::pair<int, int>>;

// Pin positions relative to the top-left corner.
struct Layout {
    // The key handed to Find. The table runs through codes 29 to 39, one entry each.
    int code;
    int width;
    int height;
    // Order matters here. The vectors are compared element by element with the gate's own pin
    // order, so swapping two entries fails the test even when the set of positions is right.
    Offsets inputs;
    Offsets outputs;
};

// Built on the first call and then shared by reference, so both tests walk the same entries in the
// same order.
const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {29,
         35,
         55,
         {{0, 3}, {0, 9}, {0, 15}, {0, 21}, {0, 27}, {0, 33}, {0, 39}, {0, 45}, {0, 51}},
         {{35, 10}, {35, 21}, {35, 32}, {35, 43}}},
        {30,
         35,
         61,
         {{0, 12}, {0, 23}, {0, 34}, {0, 45}},
         {{35, 3},
          {35, 9},
          {35, 15},
          {35, 21},
          {35, 27},
          {35, 33},
          {35, 39},
          {35, 45},
          {35, 51},
          {35, 57}}},
        {31,
         40,
         62,
         {{0, 3},
          {0, 9},
          {0, 15},
          {0, 21},
          {0, 27},
          {0, 33},
          {0, 39},
          {0, 45},
          {9, 61},
          {19, 62},
          {30, 62}},
         {{40, 7}}},
        {32,
         40,
         62,
         {{0, 7}, {9, 61}, {20, 62}, {30, 62}},
         {{40, 3}, {40, 9}, {40, 15}, {40, 21}, {40, 27}, {40, 33}, {40, 39}, {40, 45}}},
        {33, 35, 30, {{0, 5}, {0, 24}}, {{35, 5}, {35, 24}}},
        {34, 35, 30, {{0, 5}, {0, 14}, {0, 24}}, {{35, 5}, {35, 24}}},
        {35,
         35,
         55,
         {{0, 3}, {0, 9}, {0, 15}, {0, 21}, {0, 27}, {0, 33}, {0, 39}, {0, 45}, {0, 51}},
         {{35, 8}, {35, 18}, {35, 28}, {35, 38}, {35, 47}}},
        {36, 40, 41, {{0, 4}, {0, 20}, {0, 36}}, {{40, 3}, {40, 14}, {40, 25}, {40, 36}}},
        {37,
         40,
         70,
         {{0, 3},
          {0, 10},
          {0, 17},
          {0, 24},
          {0, 31},
          {0, 38},
          {0, 45},
          {0, 52},
          {12, 69},
          {30, 69}},
         {{40, 3}, {40, 14}, {40, 25}, {40, 36}}},
        {38,
         40,
         71,
         {{0, 3}, {0, 10}, {0, 17}, {0, 24}, {0, 31}, {0, 38}, {0, 45}, {0, 52}, {0, 59}, {0, 66}},
         {{40, 3}, {40, 14}, {40, 25}, {40, 36}}},
        {39,
         40,
         42,
         {{0, 3}, {0, 10}, {0, 17}, {0, 24}, {0, 31}},
         {{40, 3}, {40, 14}, {40, 25}, {40, 36}}},
    };
    return layouts;
}

// Subtracting the element's corner makes the result independent of where it was placed: with the
// corner at 100,200 a pin at 135,210 becomes {35, 10}. Pin order is kept, and a missing or extra
// pin shows up as a different length.
Offsets Relative(const LGate& g, std::span<LConnection* const> pins) {
    Offsets o;
    for (const LConnection* pin : pins) {
        o.emplace_back(pin->X - g.X, pin->Y - g.Y);
    }
    return o;
}

}  // namespace

TEST(KindLayout, PinsAfterPlace) {
    for (const Layout& l : Layouts()) {
        // Everything below dereferences the entry, so an unknown code has to stop the test here.
        const ElementKind* kind = ww::kinds::Find(l.code);
        ASSERT_NE(kind, nullptr) << l.code;
        SCOPED_TRACE(kind->ClassName);
        LCircuit c;
        LGate* g = kind->Create(c);
        // Wrapping one side in std::string compares the characters rather than two pointers.
        EXPECT_EQ(std::string(g->ClassName()), kind->ClassName);
        EXPECT_EQ(static_cast<int>(g->InputCount), kind->Inputs);
        EXPECT_EQ(static_cast<int>(g->OutputCount), kind->Outputs);
        EXPECT_EQ(g->Width, l.width);
        EXPECT_EQ(g->Height, l.height);

        // With false, the given point is the top-left corner itself.
        g->Place(100, 200, false);
        EXPECT_EQ(g->X, 100);
        EXPECT_EQ(g->Y, 200);
        EXPECT_EQ(Relative(*g, g->Inputs()), l.inputs);
        EXPECT_EQ(Relative(*g, g->Outputs()), l.outputs);

        // Placing the same element again also shows that pins follow the new corner instead of
        // adding to their earlier offsets.
        g->Place(100, 200, true);
        // With true, the point is the centre, and the halves round down. For code 29, 35 x 55, the
        // corner lands at 100 - 17 = 83 and 200 - 27 = 173.
        EXPECT_EQ(g->X, 100 - l.width / 2);
        EXPECT_EQ(g->Y, 200 - l.height / 2);
        EXPECT_EQ(Relative(*g, g->Inputs()), l.inputs) << "centred";
    }
}

// The loader ignores the stored input count of these kinds and lays the pins out again.
TEST(KindLayout, EveryKindSurvivesSaveAndLoad) {
    LCircuit c;
    int x = 10;
    for (const Layout& l : Layouts()) {
        ww::kinds::Find(l.code)->Create(c)->Place(x, 30, false);
        // The widest element is 40, so a step of 60 leaves at least 20 between neighbours and
        // gives each element its own X to compare after loading.
        x += 60;
    }
    LCircuit loaded;
    loaded.LoadFromBytes(c.SaveToBytes());
    // An empty string means that no broken invariant was reported.
    EXPECT_EQ(loaded.CheckInvariants(), "");
    // Must be fatal: the loop below advances a second iterator in step with this list, and a
    // longer loaded list would run it past the end.
    ASSERT_EQ(loaded.Gates().size(), c.Gates().size());
    // Elements are paired by position, so this also requires that saving and loading keep their
    // order.
    auto original = c.Gates().begin();
    for (const LGate* g : loaded.Gates()) {
        const LGate* o = *original;
        ++original;
        SCOPED_TRACE(o->ClassName());
        EXPECT_EQ(std::string(g->ClassName()), o->ClassName());
        EXPECT_EQ(g->ID, o->ID);
        EXPECT_EQ(g->X, o->X);
        EXPECT_EQ(g->Y, o->Y);
        // The sizes must agree before one index is used on both pin lists.
        ASSERT_EQ(g->Inputs().size(), o->Inputs().size());
        for (std::size_t i = 0; i < g->Inputs().size(); ++i) {
            // Pins have IDs of their own, which must survive as well. Their positions are compared
            // as absolute coordinates, since both elements stand at the same place.
            EXPECT_EQ(g->Inputs()[i]->ID, o->Inputs()[i]->ID);
            EXPECT_EQ(g->Inputs()[i]->X, o->Inputs()[i]->X);
            EXPECT_EQ(g->Inputs()[i]->Y, o->Inputs()[i]->Y);
        }
        ASSERT_EQ(g->Outputs().size(), o->Outputs().size());
        for (std::size_t j = 0; j < g->Outputs().size(); ++j) {
            EXPECT_EQ(g->Outputs()[j]->ID, o->Outputs()[j]->ID);
            EXPECT_EQ(g->Outputs()[j]->X, o->Outputs()[j]->X);
            EXPECT_EQ(g->Outputs()[j]->Y, o->Outputs()[j]->Y);
        }
    }
}
