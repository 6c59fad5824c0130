// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "PinRows.h"
#include "elements/DecoderElement.h"
#include "elements/DemultiplexerElement.h"
#include "elements/EncoderElement.h"
#include "elements/MultiplexerElement.h"
#include "model/CirObj.h"

using ww::test::ExpectRows;

// Inputs "1" .. "9"; outputs D C B A.
TEST(Encoder, HighestActiveInputWins) {
    LCircuit c;
    // Outputs are listed from D down to A, so a row's expected values read as the binary digit.
    // Only an input equal to 1 is active, and the highest one decides alone: all nine high must
    // give 9 = 1001, whereas combining the codes bit by bit would give 1111. With 9 undriven the
    // choice passes on to 8, giving 1000.
    ExpectRows(*c.NewEncoder(),
               {
                   {"no input high: 0000", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
                   {"every input undriven: 0000",
                    {255, 255, 255, 255, 255, 255, 255, 255, 255},
                    {0, 0, 0, 0}},
                   {"1 alone: 0001", {1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1}},
                   {"2 alone: 0010", {0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0}},
                   {"3 alone: 0011", {0, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1}},
                   {"4 alone: 0100", {0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 1, 0, 0}},
                   {"5 alone: 0101", {0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 1, 0, 1}},
                   {"6 alone: 0110", {0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 1, 0}},
                   {"7 alone: 0111", {0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 1, 1}},
                   {"8 alone: 1000", {0, 0, 0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 0}},
                   {"9 alone: 1001", {0, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 1}},
                   {"3 and 7 high: 7 wins", {0, 0, 1, 0, 0, 0, 1, 0, 0}, {0, 1, 1, 1}},
                   {"all high: 9 wins", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 1}},
                   {"9 undriven is inactive: 8 wins", {1, 0, 0, 0, 0, 0, 0, 1, 255}, {1, 0, 0, 0}},
               });
}

// Inputs A B C D (weights 1, 2, 4, 8); outputs "9" .. "0".
TEST(Decoder, OneOutputPerDigitNoneAboveNine) {
    LCircuit c;
    // The inputs start with the lowest weight, the reverse of the encoder's outputs, and the
    // outputs start with digit 9, so code n appears at position 9 - n: code 3 is {1, 1, 0, 0} and
    // lights position 6. The two ends are handled differently. A code of 10 to 15 lights nothing,
    // but a negative sum is taken as 0 and lights the last output. Undriven counts as -1 times its
    // weight: D alone gives -8, hence code 0, while A undriven with B 1 gives -1 + 2 = 1, hence
    // code 1.
    ExpectRows(*c.NewDecoder(),
               {
                   {"code 0: bottom output", {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                   {"code 1", {1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
                   {"code 2", {0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
                   {"code 3", {1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
                   {"code 4", {0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
                   {"code 5", {1, 0, 1, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
                   {"code 6", {0, 1, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
                   {"code 7", {1, 1, 1, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 8", {0, 0, 0, 1}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 9: top output", {1, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 10: none", {0, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 11: none", {1, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 12: none", {0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 13: none", {1, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 14: none", {0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"code 15: none", {1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                   {"all undriven (sum -15) acts as code 0",
                    {255, 255, 255, 255},
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                   {"D undriven, rest 0 (sum -8) acts as code 0",
                    {0, 0, 0, 255},
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                   {"A undriven, B = 1 (sum 1) acts as code 1",
                    {255, 1, 0, 0},
                    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
               });
}

// Data "1" .. "8", then S0 S1 S2 (S0 most significant); one output.
TEST(Multiplexer, SelectedDataPassesUnchanged) {
    LCircuit c;
    // The index is 4 * S0 + 2 * S1 + S2, counted from 0, so 011 is index 3 and picks the input
    // named 4. An undriven select counts as -1: 4 + 2 - 1 = 5 picks input 6, while S0 undriven
    // gives -4 and must yield 0. Index 8 needs its own bound check, because position 8 of the
    // input list is S0 itself; reading it would return 2 instead of 0. The chosen value is copied
    // as it is, so undriven data stays 255.
    ExpectRows(
        *c.NewMultiplexer(),
        {
            {"000 selects 1", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1}},
            {"011 selects 4", {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1}, {1}},
            {"100 selects 5: S0 is most significant", {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, {1}},
            {"100 with every other input high gives 0", {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0}, {0}},
            {"111 selects 8", {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {1}},
            {"undriven data passes as 255", {0, 0, 255, 0, 0, 0, 0, 0, 0, 1, 0}, {255}},
            {"S0 = S1 = 1, S2 undriven: index 5 selects 6",
             {0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 255},
             {1}},
            {"S0 undriven (index -4) gives 0", {1, 1, 1, 1, 1, 1, 1, 1, 255, 0, 0}, {0}},
            {"all selects undriven (index -7) gives 0",
             {1, 1, 1, 1, 1, 1, 1, 1, 255, 255, 255},
             {0}},
            {"S0 = 2 (index 8) reads no select pin: 0", {1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0}, {0}},
        });
}

// I, then S0 S1 S2; outputs "1" .. "8".
TEST(Demultiplexer, DataGoesToTheSelectedOutputOnly) {
    LCircuit c;
    // The select index is formed as in the multiplexer, with the data pin now first: {1, 1, 0, 0}
    // is data 1 and index 4, so the fifth output gets it. The seven other outputs are expected to
    // be driven 0, not left floating, even when the data is 255. An index outside 0 to 7, such as
    // -4 or 8, leaves 0 on all eight.
    ExpectRows(
        *c.NewDemultiplexer(),
        {
            {"000 routes to 1", {1, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
            {"100 routes to 5", {1, 1, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0}},
            {"111 routes to 8", {1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1}},
            {"data 0: every output 0", {0, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
            {"undriven data routed as 255", {255, 1, 0, 0}, {0, 0, 0, 0, 255, 0, 0, 0}},
            {"S0 = S1 = 1, S2 undriven: index 5 routes to 6",
             {1, 1, 1, 255},
             {0, 0, 0, 0, 0, 1, 0, 0}},
            {"S0 undriven (index -4): every output 0", {1, 255, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
            {"S0 = 2 (index 8): every output 0", {1, 2, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        });
}
