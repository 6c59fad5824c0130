// SPDX-License-Identifier: GPL-3.0-or-later
#include "Kinds.h"

#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "AndGate.h"
#include "ClockGate.h"
#include "ClockedRSFlipFlop.h"
#include "CounterElement.h"
#include "DFlipFlop.h"
#include "DecoderElement.h"
#include "DemultiplexerElement.h"
#include "EncoderElement.h"
#include "FullAdder.h"
#include "HalfAdder.h"
#include "JKFlipFlop.h"
#include "MultiplexerElement.h"
#include "NandGate.h"
#include "NorGate.h"
#include "NotGate.h"
#include "OrGate.h"
#include "OutputGate.h"
#include "PROMChip.h"
#include "ParallelAdder.h"
#include "RAMChip.h"
#include "RSFlipFlop.h"
#include "ShiftRegisterElement.h"
#include "SwitchGate.h"
#include "XnorGate.h"
#include "XorGate.h"
#include "model/CirObj.h"

namespace {

using G = KindGroup;

// Adapts a factory that takes an input count to the plain function pointer held in
// ElementKind::Create. The member pointer and N are both template arguments, so each row gets its
// own function and no state has to be stored: Make<&LCircuit::NewAndGate, 3> calls c.NewAndGate(3)
// and returns the result as an LGate*. N has to agree with the row's Inputs, as it does in rows 3
// to 20, because ForRecord picks the row by Inputs while the element is built with N; change the
// two together.
template <auto Factory, int N>
LGate* Make(LCircuit& c) {
    // The parentheses are required, since a call binds tighter than the .* operator.
    return (c.*Factory)(N);
}
// The same adapter for factories without a count, where the element's own constructor fixes the
// pins. The row's Inputs and Outputs do not reach the factory, so they have to be kept equal to
// the constructor's figures by hand: row 28 says 5 and 2, as LJKFlipFlop passes to LGate.
// Factories such as LCircuit::NewFullAdder have a deduced return type, so the header that defines
// them must be included before a row takes their address.
template <auto Factory>
LGate* Make0(LCircuit& c) {
    return (c.*Factory)();
}

// clang-format off
constexpr ElementKind kKinds[] = {
    {1, "LSwitchGate", 0, 1, &Make0<&LCircuit::NewSwitch>, false,
     "SwitchMenu", "Switch", {G::Logic}, nullptr,
     "SpeedButtonSwitch", "Switch", {G::Logic, 0, 0, 26, 26},
     "Adding new SWITCH gate..."},
    {2, "LClockGate", 0, 1, &Make0<&LCircuit::NewClock>, false,
     "ClockMenu", "Clock", {G::Logic}, nullptr,
     "SpeedButtonClock", "Clock", {G::Logic, 26, 0, 26, 26},
     "Adding new CLOCK gate..."},
    {3, "LAndGate", 2, 1, &Make<&LCircuit::NewAndGate, 2>, true,
     "And2Menu", "2 Inputs", {G::Logic, "AndMenu", "And"}, nullptr,
     "SpeedButtonAnd2", "2 Input And", {G::Logic, 0, 26, 26, 26},
     "Adding new 2 input AND gate..."},
    {4, "LAndGate", 3, 1, &Make<&LCircuit::NewAndGate, 3>, true,
     "And3Menu", "3 Inputs", {G::Logic, "AndMenu", "And"}, nullptr,
     "SpeedButtonAnd3", "3 Input And", {G::Logic, 26, 26, 26, 26},
     "Adding new 3 input AND gate..."},
    {5, "LAndGate", 4, 1, &Make<&LCircuit::NewAndGate, 4>, true,
     "And4Menu", "4 Inputs", {G::Logic, "AndMenu", "And"}, nullptr,
     "SpeedButtonAnd4", "4 Input And", {G::Logic, 52, 26, 26, 26},
     "Adding new 4 input AND gate..."},
    {6, "LNandGate", 2, 1, &Make<&LCircuit::NewNandGate, 2>, true,
     "Nand2Menu", "2 Inputs", {G::Logic, "Nand1", "Nand"}, nullptr,
     "SpeedButtonNand2", "2 Input Nand", {G::Logic, 0, 52, 26, 26},
     "Adding new 2 input NAND gate..."},
    {7, "LNandGate", 3, 1, &Make<&LCircuit::NewNandGate, 3>, true,
     "Nand3Menu", "3 Inputs", {G::Logic, "Nand1", "Nand"}, nullptr,
     "SpeedButtonNand3", "3 Input Nand", {G::Logic, 26, 52, 26, 26},
     "Adding new 3 input NAND gate..."},
    {8, "LNandGate", 4, 1, &Make<&LCircuit::NewNandGate, 4>, true,
     "Nand4Menu", "4 Inputs", {G::Logic, "Nand1", "Nand"}, nullptr,
     "SpeedButtonNand4", "4 Input Nand", {G::Logic, 52, 52, 26, 26},
     "Adding new 4 input NAND gate..."},
    {9, "LOrGate", 2, 1, &Make<&LCircuit::NewOrGate, 2>, true,
     "Or2Menu", "2 Inputs", {G::Logic, "Or1", "Or"}, nullptr,
     "SpeedButtonOr2", "2 Input Or", {G::Logic, 0, 78, 26, 26},
     "Adding new 2 input OR gate..."},
    {10, "LOrGate", 3, 1, &Make<&LCircuit::NewOrGate, 3>, true,
     "Or3Menu", "3 Inputs", {G::Logic, "Or1", "Or"}, nullptr,
     "SpeedButtonOr3", "3 Input Or", {G::Logic, 26, 78, 26, 26},
     "Adding new 3 input OR gate..."},
    {11, "LOrGate", 4, 1, &Make<&LCircuit::NewOrGate, 4>, true,
     "Or4Menu", "4 Inputs", {G::Logic, "Or1", "Or"}, nullptr,
     "SpeedButtonOr4", "4 Input Or", {G::Logic, 52, 78, 26, 26},
     "Adding new 4 input OR gate..."},
    {12, "LNorGate", 2, 1, &Make<&LCircuit::NewNorGate, 2>, true,
     "Nor2Menu", "2 Inputs", {G::Logic, "Nor1", "Nor"}, nullptr,
     "SpeedButtonNor2", "2 Input Nor", {G::Logic, 0, 104, 26, 26},
     "Adding new 2 input NOR gate..."},
    {13, "LNorGate", 3, 1, &Make<&LCircuit::NewNorGate, 3>, true,
     "Nor3Menu", "3 Inputs", {G::Logic, "Nor1", "Nor"}, nullptr,
     "SpeedButtonNor3", "3 Input Nor", {G::Logic, 26, 104, 26, 26},
     "Adding new 3 input NOR gate..."},
    {14, "LNorGate", 4, 1, &Make<&LCircuit::NewNorGate, 4>, true,
     "Nor4Menu", "4 Inputs", {G::Logic, "Nor1", "Nor"}, nullptr,
     "SpeedButtonNor4", "4 Input Nor", {G::Logic, 52, 104, 26, 26},
     "Adding new 4 input NOR gate..."},
    {15, "LXorGate", 2, 1, &Make<&LCircuit::NewXorGate, 2>, true,
     "Xor2Menu", "2 Inputs", {G::Logic, "Xor1", "Xor"}, nullptr,
     "SpeedButtonXor2", "2 Input Xor", {G::Logic, 0, 130, 26, 26},
     "Adding new 2 input XOR gate..."},
    {16, "LXorGate", 3, 1, &Make<&LCircuit::NewXorGate, 3>, true,
     "Xor3Menu", "3 Inputs", {G::Logic, "Xor1", "Xor"}, nullptr,
     "SpeedButtonXor3", "3 Input Xor", {G::Logic, 26, 130, 26, 26},
     "Adding new 3 input XOR gate..."},
    {17, "LXorGate", 4, 1, &Make<&LCircuit::NewXorGate, 4>, true,
     "Xor4Menu", "4 Inputs", {G::Logic, "Xor1", "Xor"}, nullptr,
     "SpeedButtonXor4", "4 Input Xor", {G::Logic, 52, 130, 26, 26},
     "Adding new 4 input XOR gate..."},
    {18, "LXnorGate", 2, 1, &Make<&LCircuit::NewXnorGate, 2>, true,
     "Xnor2Menu", "2 Inputs", {G::Logic, "Xnor1", "Xnor"}, nullptr,
     "SpeedButtonXnor2", "2 Input Xnor", {G::Logic, 0, 156, 26, 26},
     "Adding new 2 input XNOR gate..."},
    {19, "LXnorGate", 3, 1, &Make<&LCircuit::NewXnorGate, 3>, true,
     "Xnor3Menu", "3 Inputs", {G::Logic, "Xnor1", "Xnor"}, nullptr,
     "SpeedButtonXnor3", "3 Input Xnor", {G::Logic, 26, 156, 26, 26},
     "Adding new 3 input XNOR gate..."},
    {20, "LXnorGate", 4, 1, &Make<&LCircuit::NewXnorGate, 4>, true,
     "Xnor4Menu", "4 Inputs", {G::Logic, "Xnor1", "Xnor"}, nullptr,
     "SpeedButtonXnor4", "4 Input Xnor", {G::Logic, 52, 156, 26, 26},
     "Adding new 4 input XNOR gate..."},
    {21, "LNotGate", 1, 1, &Make0<&LCircuit::NewNotGate>, false,
     "NotMenu", "Not", {G::Logic}, nullptr,
     "SpeedButtonNot", "Not", {G::Logic, 0, 182, 26, 26},
     "Adding new NOT gate..."},
    {22, "LOutputGate", 1, 0, &Make0<&LCircuit::NewOutputGate>, false,
     "OutputMenu", "Output", {G::Logic}, nullptr,
     "SpeedButtonOutput", "Output", {G::Logic, 26, 182, 26, 26},
     "Adding new OUTPUT gate..."},
    {23, "LConnection", 0, 0, nullptr, false,
     "ConnectionMenu", "Connection", {G::Logic, nullptr, nullptr, "N6"}, nullptr,
     "SpeedButtonConnection", "Connection", {G::Logic, 0, 208, 26, 26},
     "Adding new CONNECTION..."},
    {24, "LWire", 0, 0, nullptr, false,
     "WireMenu", "Wire", {G::Logic}, "Ctrl+D",
     "SpeedButtonWire", "Wire", {G::Logic, 26, 208, 26, 26},
     "Adding new WIRE..."},
    {25, "LRSFlipFlop", 2, 2, &Make0<&LCircuit::NewRSFlipFlop>, false,
     "RSMenu", "RS", {G::Elements, "FlipFlop2", "Flip Flop"}, nullptr,
     "SpeedButtonRS", "RS Flip Flop", {G::Elements, 0, 0, 41, 44},
     "Adding new RS flip flop..."},
    {26, "LClockedRSFlipFlop", 3, 2, &Make0<&LCircuit::NewClockedRSFlipFlop>, false,
     "ClockedRSMenu", "Clocked RS", {G::Elements, "FlipFlop2", "Flip Flop"}, nullptr,
     "SpeedButtonClockedRS", "Clocked RS Flip Flop", {G::Elements, 41, 0, 41, 44},
     "Adding new CLOCKED RS flip flop..."},
    {27, "LDFlipFlop", 4, 2, &Make0<&LCircuit::NewDFlipFlop>, false,
     "DMenu", "D", {G::Elements, "FlipFlop2", "Flip Flop"}, nullptr,
     "SpeedButtonD", "D Flip Flop", {G::Elements, 0, 44, 41, 45},
     "Adding new D flip flop..."},
    {28, "LJKFlipFlop", 5, 2, &Make0<&LCircuit::NewJKFlipFlop>, false,
     "JKMenu", "JK", {G::Elements, "FlipFlop2", "Flip Flop"}, nullptr,
     "SpeedButtonJK", "JK Flip Flop", {G::Elements, 41, 44, 41, 45},
     "Adding new JK flip flop..."},
    {29, "LEncoderElement", 9, 4, &Make0<&LCircuit::NewEncoder>, false,
     "EncoderMenu", "Encoder", {G::Elements}, nullptr,
     "SpeedButtonEncoder", "Encoder", {G::Elements, 0, 89, 41, 69},
     "Adding new ENCODER..."},
    {30, "LDecoderElement", 4, 10, &Make0<&LCircuit::NewDecoder>, false,
     "DecoderMenu", "Decoder", {G::Elements}, nullptr,
     "SpeedButtonDecoder", "Decoder", {G::Elements, 41, 89, 41, 69},
     "Adding new DECODER..."},
    {31, "LMultiplexerElement", 11, 1, &Make0<&LCircuit::NewMultiplexer>, false,
     "MultiplexerMenu", "Multiplexer", {G::Elements}, nullptr,
     "SpeedButtonMultiplexer", "Multiplexer", {G::Elements, 0, 158, 46, 74},
     "Adding new MULTIPLEXER..."},
    {32, "LDemultiplexerElement", 4, 8, &Make0<&LCircuit::NewDemultiplexer>, false,
     "DemultiplexerMenu", "Demultiplexer", {G::Elements}, nullptr,
     "SpeedButtonDemultiplexer", "Demultiplexer", {G::Elements, 46, 158, 46, 74},
     "Adding new DEMULTIPLEXER..."},
    {33, "LHalfAdder", 2, 2, &Make0<&LCircuit::NewHalfAdder>, false,
     "HalfAdderMenu", "Half Adder", {G::Elements, "AdderMenu", "Adder"}, nullptr,
     "SpeedButtonHA", "Half Adder", {G::Elements, 0, 232, 41, 41},
     "Adding new HALF ADDER..."},
    {34, "LFullAdder", 3, 2, &Make0<&LCircuit::NewFullAdder>, false,
     "FullAdderMenu", "Full Adder", {G::Elements, "AdderMenu", "Adder"}, nullptr,
     "SpeedButtonFA", "Full Adder", {G::Elements, 41, 232, 41, 41},
     "Adding new FULL ADDER..."},
    {35, "LParallelAdder", 9, 5, &Make0<&LCircuit::NewParallelAdder>, false,
     "ParallelAdderMenu", "4-Bit Parallel Adder", {G::Elements, "AdderMenu", "Adder"}, nullptr,
     "SpeedButtonParallelAdder", "4-bit Parallel Adder", {G::Elements, 0, 273, 46, 65},
     "Adding new PARALLEL ADDER..."},
    {36, "LCounterElement", 3, 4, &Make0<&LCircuit::NewCounter>, false,
     "CounterMenu", "Counter", {G::Elements}, nullptr,
     "SpeedButtonCounter", "Counter", {G::Elements, 46, 273, 48, 65},
     "Adding new COUNTER..."},
    {37, "LShiftRegisterElement", 10, 4, &Make0<&LCircuit::NewShiftRegister>, false,
     "ShiftRegisterMenu", "Shift Register", {G::Elements}, nullptr,
     "SpeedButtonShiftRegister", "Shift Register", {G::Elements, 0, 338, 47, 80},
     "Adding new SHIFT REGISTER..."},
    {38, "LRAMChip", 10, 4, &Make0<&LCircuit::NewRAMChip>, false,
     "RAMMenu", "RAM", {G::Elements}, nullptr,
     "SpeedButtonRAM", "RAM", {G::Elements, 47, 338, 47, 80},
     "Adding new RAM CHIP..."},
    {39, "LPROMChip", 5, 4, &Make0<&LCircuit::NewPROMChip>, false,
     "PROMMenu", "PROM", {G::Elements}, nullptr,
     "SpeedButtonPROM", "PROM", {G::Elements, 1, 418, 47, 51},
     "Adding new PROM CHIP..."},
};
// clang-format on

// Find takes a code for its row's index.
constexpr bool InCodeOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        // Row i must hold code i + 1: index 0 holds code 1 and index 38 holds code 39. A gap, a
        // duplicate or a swapped pair breaks the equality at some row.
        if (kKinds[i].Code != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}
// The compiler evaluates this, so a row inserted into or dropped from the middle stops the build
// instead of making Find return a neighbouring kind. A new kind therefore goes at the end with the
// next code. Only the codes are checked, not the names, pin counts or factories.
static_assert(InCodeOrder(), "the kinds stand in code order from 1");

}  // namespace

namespace ww::kinds {

// Gives a view of the static table without copying it, valid for the whole run. The junction and
// the wire are among the rows, so a caller has to test Create for null before calling it.
std::span<const ElementKind> All() {
    return kKinds;
}

// Goes from code to row by arithmetic instead of a search, which is correct only while the
// static_assert above holds. The result points into the static table, so the caller neither owns
// nor frees it.
const ElementKind* Find(int code) {
    // Both ends are rejected before the subtraction below: code 0 would turn into index -1 and,
    // once cast, a huge unsigned number, while 40 would read one row past the 39 in the table.
    // Casting the size to int keeps the comparison signed on both sides.
    if (code < 1 || code > static_cast<int>(std::size(kKinds))) {
        return nullptr;
    }
    // Code 23, the junction, reads index 22.
    return &kKinds[static_cast<std::size_t>(code - 1)];
}

// Finds the class's rows by exact, case-sensitive name, then takes the first that accepts the
// stored count. "LAndGate" with 2, 3 or 4 gives kinds 3, 4 or 5. A class with fixed pins has a
// single row, which matches whatever count was stored: "LJKFlipFlop" gives kind 28 even with a
// count of 2.
const ElementKind* ForRecord(std::string_view className, int storedInputs) {
    // Built on the first call and kept for later ones; the language runs this initialiser once
    // even if several threads arrive together. The map stores pointers to rows of the static
    // table, so they stay valid as long as it does.
    static const auto byClass = [] {
        std::unordered_map<std::string, std::vector<const ElementKind*>> m;
        for (const ElementKind& k : kKinds) {
            // Rows without a factory are left out, so "LConnection" and "LWire" give null here
            // although Find knows their codes. Any kind ForRecord returns therefore has a Create
            // that can be called.
            if (k.Create != nullptr) {
                // Indexing creates an empty list at a class's first row, and later rows are
                // appended in table order: "LOrGate" ends up with kinds 9, 10 and 11.
                m[k.ClassName].push_back(&k);
            }
        }
        return m;
    }();
    // The map's keys are std::string and its default hash does not accept a string_view, so the
    // name is copied for the lookup.
    const auto it = byClass.find(std::string(className));
    if (it == byClass.end()) {
        return nullptr;
    }
    // Only the low byte counts, read as signed: 3 and 259 both give 3, while 255 gives -1, which
    // equals no row's Inputs.
    const int inputs = static_cast<std::int8_t>(storedInputs & 0xFF);
    for (const ElementKind* k : it->second) {
        // Inputs is compared only for the variable-input gates; for the others the stored count is
        // ignored, so a mismatch there does not reject the record.
        if (!k->VariableInputs || k->Inputs == inputs) {
            return k;
        }
    }
    // Reached when the class is known but no row has the count, such as "LNandGate" with 5. The
    // caller sees the same null as for an unknown class name.
    return nullptr;
}

}  // namespace ww::kinds
