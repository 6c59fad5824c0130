// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "PinRows.h"
#include "elements/FullAdder.h"
#include "elements/HalfAdder.h"
#include "elements/ParallelAdder.h"
#include "model/CirObj.h"

using ww::test::ExpectRows;

// A B; S Co.
TEST(HalfAdder, SumAndCarry) {
    LCircuit c;
    // A row holds a name, the values put on A and B, and the S and Co expected from them. The row
    // number quoted in some names is A + 2 * B, with undriven (255) counted as -1. A undriven with
    // B 1 gives -1 + 2 = 1, the same entry as A alone, so S is 1. A number below 0, or past the
    // four entries such as 2 * 2 = 4, has to give 0 on both outputs.
    ExpectRows(*c.NewHalfAdder(), {
                                      {"0 + 0", {0, 0}, {0, 0}},
                                      {"1 + 0", {1, 0}, {1, 0}},
                                      {"0 + 1", {0, 1}, {1, 0}},
                                      {"1 + 1 carries", {1, 1}, {0, 1}},
                                      {"A undriven, B 0 (row -1): 0, 0", {255, 0}, {0, 0}},
                                      {"A undriven, B 1 (row 1): S", {255, 1}, {1, 0}},
                                      {"A 1, B undriven (row -1): 0, 0", {1, 255}, {0, 0}},
                                      {"both undriven: 0, 0", {255, 255}, {0, 0}},
                                      {"B = 2 (row 4, past the table): 0, 0", {0, 2}, {0, 0}},
                                  });
}

// Ci A B; S Co.
TEST(FullAdder, SumAndCarry) {
    LCircuit c;
    // The weights are 1, 2 and 4 in pin order Ci, A, B, and undriven again counts as -1. Ci
    // undriven with A 1 is -1 + 2 = 1, which reads like Ci alone, while 1 + 2 - 4 = -1 lies before
    // the table and gives 0, 0.
    ExpectRows(*c.NewFullAdder(), {
                                      {"0 + 0 + 0", {0, 0, 0}, {0, 0}},
                                      {"Ci alone", {1, 0, 0}, {1, 0}},
                                      {"A alone", {0, 1, 0}, {1, 0}},
                                      {"Ci + A carries", {1, 1, 0}, {0, 1}},
                                      {"B alone", {0, 0, 1}, {1, 0}},
                                      {"Ci + B carries", {1, 0, 1}, {0, 1}},
                                      {"A + B carries", {0, 1, 1}, {0, 1}},
                                      {"all three: S and Co", {1, 1, 1}, {1, 1}},
                                      {"Ci undriven, A 1 (row 1): S", {255, 1, 0}, {1, 0}},
                                      {"Ci 1, A 1, B undriven (row -1): 0, 0", {1, 1, 255}, {0, 0}},
                                      {"all undriven: 0, 0", {255, 255, 255}, {0, 0}},
                                  });
}

// A1 .. A4, B1 .. B4, Ci; Σ1 .. Σ4 (weights 1, 2, 4, 8), Co (16).
TEST(ParallelAdder, FourBitSumWithCarry) {
    LCircuit c;
    // The weighted sum is split into bits, lowest first. 5 + 6 is entered as 1,0,1,0 and 0,1,1,0,
    // and 11 = 1 + 2 + 8 comes out as 1,1,0,1 with Co 0. An undriven bit subtracts its weight, so
    // nine of them give -15 - 15 - 1 = -31. A negative sum must leave the outputs at 0 and not
    // expose the low bits of a negative number.
    ExpectRows(
        *c.NewParallelAdder(),
        {
            {"0 + 0", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
            {"A1 alone: Σ1 has weight 1", {1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
            {"Ci alone adds 1", {0, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}},
            {"B2 alone: Σ2 has weight 2", {0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
            {"A4 alone: Σ4 has weight 8", {0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}},
            {"8 + 8 = 16: Co alone", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}},
            {"5 + 6 = 11", {1, 0, 1, 0, 0, 1, 1, 0, 0}, {1, 1, 0, 1, 0}},
            {"9 + 9 + 1 = 19", {1, 0, 0, 1, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1}},
            {"15 + 15 + 1 = 31: all high", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
            {"all undriven (-31): all 0",
             {255, 255, 255, 255, 255, 255, 255, 255, 255},
             {0, 0, 0, 0, 0}},
            {"A1 undriven, A2 1 (sum 1)", {255, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
            {"A4 undriven, B1 1 (sum -7): all 0", {0, 0, 0, 255, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        });
}
