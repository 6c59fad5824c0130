// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/AndGate.h"
#include "elements/NandGate.h"
#include "elements/NorGate.h"
#include "elements/NotGate.h"
#include "elements/OrGate.h"
#include "elements/XnorGate.h"
#include "elements/XorGate.h"
#include "model/CirObj.h"
#include "model/Picture.h"

namespace {

constexpr std::uint8_t Z = kUndriven;

// Builds the gate inside c, so the returned pointer may be used only while that circuit lives. A
// kind that matches none of the names falls through to the NOT gate, and n is ignored there; a
// misspelt kind in a table therefore shows up as a wrong InputCount or output, not as an error
// here.
LGate* Make(LCircuit& c, const std::string& kind, int n) {
    if (kind == "AND")
        return c.NewAndGate(n);
    if (kind == "NAND")
        return c.NewNandGate(n);
    if (kind == "OR")
        return c.NewOrGate(n);
    if (kind == "NOR")
        return c.NewNorGate(n);
    if (kind == "XOR")
        return c.NewXorGate(n);
    if (kind == "XNOR")
        return c.NewXnorGate(n);
    return c.NewNotGate();
}

struct Row {
    const char* name;
    const char* kind;
    // One value per input pin; the length of this list is also the input count the gate is built
    // with.
    std::vector<std::uint8_t> in;
    std::uint8_t out;
};

// The first input is treated differently from the further ones. With the others high, an undriven
// first input of AND passes through as undriven, but an undriven further input forces 0; OR
// likewise passes it through when the others are low. NAND and NOR give a driven level in those
// cases, 0 and 1. XOR and XNOR only count the highs, so undriven acts as low: {Z, 1} has one high
// and XOR gives 1.
const Row kRows[] = {
    {"AND all high", "AND", {1, 1, 1, 1}, 1},
    {"AND undriven further input pulls to 0", "AND", {1, 1, Z, 1}, 0},
    {"AND undriven first input reaches the output", "AND", {Z, 1, 1, 1}, Z},
    {"AND undriven first, low second", "AND", {Z, 0}, 0},
    {"AND undriven both", "AND", {Z, Z}, 0},
    {"AND low first", "AND", {0, 1, 1}, 0},
    {"NAND undriven first, others high", "NAND", {Z, 1, 1}, 0},
    {"NAND all undriven", "NAND", {Z, Z}, 1},
    {"NAND one low", "NAND", {1, 0}, 1},
    {"OR undriven first, others low", "OR", {Z, 0, 0}, Z},
    {"OR high further input", "OR", {Z, 1}, 1},
    {"OR low first, undriven second", "OR", {0, Z}, 0},
    {"OR high first", "OR", {1, Z}, 1},
    {"NOR undriven first, others low", "NOR", {Z, 0, 0}, 1},
    {"NOR high further input", "NOR", {0, 0, 0, 1}, 0},
    {"XOR three highs: odd parity", "XOR", {1, 1, 1}, 1},
    {"XOR four highs: even parity", "XOR", {1, 1, 1, 1}, 0},
    {"XOR undriven counts as low", "XOR", {Z, 1}, 1},
    {"XOR undriven both", "XOR", {Z, Z}, 0},
    {"XNOR four highs", "XNOR", {1, 1, 1, 1}, 1},
    {"XNOR undriven and high", "XNOR", {Z, 1}, 0},
    {"XNOR undriven and low", "XNOR", {Z, 0}, 1},
    {"NOT low", "NOT", {0}, 1},
    {"NOT high", "NOT", {1}, 0},
    {"NOT undriven gives 0", "NOT", {Z}, 0},
};

}  // namespace

TEST(BasicGates, TruthTable) {
    for (const Row& r : kRows) {
        // A new circuit for each row keeps pin values and gate state from leaking into the next
        // row.
        LCircuit c;
        LGate* g = Make(c, r.kind, static_cast<int>(r.in.size()));
        // The input loop below indexes pins by the row's length, so a mismatch has to stop the
        // test before that.
        ASSERT_EQ(g->InputCount, static_cast<int>(r.in.size())) << r.name;
        for (std::size_t i = 0; i < r.in.size(); ++i) {
            g->Input(static_cast<int>(i))->Value = r.in[i];
        }
        g->Evaluate();
        // Both sides are widened to int because gtest would print a uint8_t as a character.
        EXPECT_EQ(static_cast<int>(g->Output(0)->Value), static_cast<int>(r.out)) << r.name;
    }
}

TEST(BasicGates, PinRows) {
    const struct {
        // Number of inputs, followed by the expected y offset of each input pin from the gate's
        // top edge.
        int n;
        std::vector<int> rows;
    } cases[] = {{2, {3, 11}}, {3, {2, 7, 12}}, {4, {1, 5, 9, 13}}};
    for (const auto& k : cases) {
        for (const char* kind : {"AND", "NAND", "OR", "NOR", "XOR", "XNOR"}) {
            LCircuit c;
            LGate* g = Make(c, kind, k.n);
            // With false the coordinates are the top left corner: inputs sit on x = 100, and the
            // output on 100 + 20 = 120 at y = 200 + 7.
            g->Place(100, 200, false);
            EXPECT_EQ(g->Width, 20);
            EXPECT_EQ(g->Height, 15);
            for (int i = 0; i < k.n; ++i) {
                EXPECT_EQ(g->Input(i)->X, 100) << kind << k.n;
                EXPECT_EQ(g->Input(i)->Y, 200 + k.rows[static_cast<std::size_t>(i)])
                    << kind << k.n << " input " << i;
            }
            EXPECT_EQ(g->Output(0)->X, 120);
            EXPECT_EQ(g->Output(0)->Y, 207);
        }
    }
    LCircuit c;
    LNotGate* n = c.NewNotGate();
    // With true the coordinates are the centre. The corner moves by half of 20 and by 15 / 2 = 7
    // in integers, to 90 and 193, which puts the input pin back on y = 200.
    n->Place(100, 200, true);
    EXPECT_EQ(n->X, 90);
    EXPECT_EQ(n->Y, 193);
    EXPECT_EQ(n->Input(0)->Y, 200);
    EXPECT_EQ(n->Output(0)->X, 110);
}

TEST(BasicGates, NewGateHoldsUndrivenAndSharesItsPicture) {
    LCircuit c;
    LAndGate* a = c.NewAndGate(2);
    // Nothing has been evaluated yet, so the output must still float instead of showing a level.
    EXPECT_EQ(a->Output(0)->Value, kUndriven);
    LAndGate* b = c.NewAndGate(2);
    // The addresses are compared, not the contents, so an equal copy would fail.
    EXPECT_EQ(&a->GetPicture(0), &b->GetPicture(0));  // shared, never copied
    EXPECT_EQ(a->GetPicture(0).Name, "And2");
    EXPECT_EQ(a->GetGhostPicture(0).Name, "And2g");
}
