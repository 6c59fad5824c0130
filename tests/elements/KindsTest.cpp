// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "elements/Kinds.h"

// Circuit files and menus depend on these codes and class names.
TEST(Kinds, CodesAndClassNamesAreFrozen) {
    // The position gives the code: entry 0 is code 1 and the last, LPROMChip, is code 39.
    // Inserting or removing a name in the middle shifts the code expected for each later one, so
    // new kinds belong at the end. Repeated names are intended, as one class serves several codes;
    // LAndGate has 3, 4 and 5.
    const char* expected[] = {"LSwitchGate",
                              "LClockGate",
                              "LAndGate",
                              "LAndGate",
                              "LAndGate",
                              "LNandGate",
                              "LNandGate",
                              "LNandGate",
                              "LOrGate",
                              "LOrGate",
                              "LOrGate",
                              "LNorGate",
                              "LNorGate",
                              "LNorGate",
                              "LXorGate",
                              "LXorGate",
                              "LXorGate",
                              "LXnorGate",
                              "LXnorGate",
                              "LXnorGate",
                              "LNotGate",
                              "LOutputGate",
                              "LConnection",
                              "LWire",
                              "LRSFlipFlop",
                              "LClockedRSFlipFlop",
                              "LDFlipFlop",
                              "LJKFlipFlop",
                              "LEncoderElement",
                              "LDecoderElement",
                              "LMultiplexerElement",
                              "LDemultiplexerElement",
                              "LHalfAdder",
                              "LFullAdder",
                              "LParallelAdder",
                              "LCounterElement",
                              "LShiftRegisterElement",
                              "LRAMChip",
                              "LPROMChip"};
    int code = 1;
    for (const char* name : expected) {
        const ElementKind* k = ww::kinds::Find(code);
        // Stops at the first missing code, because the checks below read through the pointer.
        ASSERT_NE(k, nullptr) << code;
        // The name alone can't catch a lookup that returns a neighbour: codes 3 and 4 both say
        // LAndGate.
        EXPECT_EQ(k->Code, code);
        EXPECT_EQ(std::string(k->ClassName), name) << code;
        // The loop ends with the list, so a kind with a code above 39 is not checked until its
        // name is added.
        ++code;
    }
}
