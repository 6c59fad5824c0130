// SPDX-License-Identifier: GPL-3.0-or-later
#include "Kinds.h"

#include <array>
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

template <auto Factory, int N>
LGate* Make(LCircuit& c) {
    return (c.*Factory)(N);
}
template <auto Factory>
LGate* Make0(LCircuit& c) {
    return (c.*Factory)();
}

// clang-format off
constexpr std::array<ElementKind, 39> kKinds = {{
    {1, "LSwitchGate", 0, 1, &Make0<&LCircuit::NewSwitch>, false, "SwitchMenu", "Switch", "SpeedButtonSwitch", "Switch", "Adding new SWITCH gate..."},
    {2, "LClockGate", 0, 1, &Make0<&LCircuit::NewClock>, false, "ClockMenu", "Clock", "SpeedButtonClock", "Clock", "Adding new CLOCK gate..."},
    {3, "LAndGate", 2, 1, &Make<&LCircuit::NewAndGate, 2>, true, "And2Menu", "2 Inputs", "SpeedButtonAnd2", "2 Input And", "Adding new 2 input AND gate..."},
    {4, "LAndGate", 3, 1, &Make<&LCircuit::NewAndGate, 3>, true, "And3Menu", "3 Inputs", "SpeedButtonAnd3", "3 Input And", "Adding new 3 input AND gate..."},
    {5, "LAndGate", 4, 1, &Make<&LCircuit::NewAndGate, 4>, true, "And4Menu", "4 Inputs", "SpeedButtonAnd4", "4 Input And", "Adding new 4 input AND gate..."},
    {6, "LNandGate", 2, 1, &Make<&LCircuit::NewNandGate, 2>, true, "Nand2Menu", "2 Inputs", "SpeedButtonNand2", "2 Input Nand", "Adding new 2 input NAND gate..."},
    {7, "LNandGate", 3, 1, &Make<&LCircuit::NewNandGate, 3>, true, "Nand3Menu", "3 Inputs", "SpeedButtonNand3", "3 Input Nand", "Adding new 3 input NAND gate..."},
    {8, "LNandGate", 4, 1, &Make<&LCircuit::NewNandGate, 4>, true, "Nand4Menu", "4 Inputs", "SpeedButtonNand4", "4 Input Nand", "Adding new 4 input NAND gate..."},
    {9, "LOrGate", 2, 1, &Make<&LCircuit::NewOrGate, 2>, true, "Or2Menu", "2 Inputs", "SpeedButtonOr2", "2 Input Or", "Adding new 2 input OR gate..."},
    {10, "LOrGate", 3, 1, &Make<&LCircuit::NewOrGate, 3>, true, "Or3Menu", "3 Inputs", "SpeedButtonOr3", "3 Input Or", "Adding new 3 input OR gate..."},
    {11, "LOrGate", 4, 1, &Make<&LCircuit::NewOrGate, 4>, true, "Or4Menu", "4 Inputs", "SpeedButtonOr4", "4 Input Or", "Adding new 4 input OR gate..."},
    {12, "LNorGate", 2, 1, &Make<&LCircuit::NewNorGate, 2>, true, "Nor2Menu", "2 Inputs", "SpeedButtonNor2", "2 Input Nor", "Adding new 2 input NOR gate..."},
    {13, "LNorGate", 3, 1, &Make<&LCircuit::NewNorGate, 3>, true, "Nor3Menu", "3 Inputs", "SpeedButtonNor3", "3 Input Nor", "Adding new 3 input NOR gate..."},
    {14, "LNorGate", 4, 1, &Make<&LCircuit::NewNorGate, 4>, true, "Nor4Menu", "4 Inputs", "SpeedButtonNor4", "4 Input Nor", "Adding new 4 input NOR gate..."},
    {15, "LXorGate", 2, 1, &Make<&LCircuit::NewXorGate, 2>, true, "Xor2Menu", "2 Inputs", "SpeedButtonXor2", "2 Input Xor", "Adding new 2 input XOR gate..."},
    {16, "LXorGate", 3, 1, &Make<&LCircuit::NewXorGate, 3>, true, "Xor3Menu", "3 Inputs", "SpeedButtonXor3", "3 Input Xor", "Adding new 3 input XOR gate..."},
    {17, "LXorGate", 4, 1, &Make<&LCircuit::NewXorGate, 4>, true, "Xor4Menu", "4 Inputs", "SpeedButtonXor4", "4 Input Xor", "Adding new 4 input XOR gate..."},
    {18, "LXnorGate", 2, 1, &Make<&LCircuit::NewXnorGate, 2>, true, "Xnor2Menu", "2 Inputs", "SpeedButtonXnor2", "2 Input Xnor", "Adding new 2 input XNOR gate..."},
    {19, "LXnorGate", 3, 1, &Make<&LCircuit::NewXnorGate, 3>, true, "Xnor3Menu", "3 Inputs", "SpeedButtonXnor3", "3 Input Xnor", "Adding new 3 input XNOR gate..."},
    {20, "LXnorGate", 4, 1, &Make<&LCircuit::NewXnorGate, 4>, true, "Xnor4Menu", "4 Inputs", "SpeedButtonXnor4", "4 Input Xnor", "Adding new 4 input XNOR gate..."},
    {21, "LNotGate", 1, 1, &Make0<&LCircuit::NewNotGate>, false, "NotMenu", "Not", "SpeedButtonNot", "Not", "Adding new NOT gate..."},
    {22, "LOutputGate", 1, 0, &Make0<&LCircuit::NewOutputGate>, false, "OutputMenu", "Output", "SpeedButtonOutput", "Output", "Adding new OUTPUT gate..."},
    {23, "LConnection", 0, 0, nullptr, false, "ConnectionMenu", "Connection", "SpeedButtonConnection", "Connection", "Adding new CONNECTION..."},
    {24, "LWire", 0, 0, nullptr, false, "WireMenu", "Wire", "SpeedButtonWire", "Wire", "Adding new WIRE..."},
    {25, "LRSFlipFlop", 2, 2, &Make0<&LCircuit::NewRSFlipFlop>, false, "RSMenu", "RS", "SpeedButtonRS", "RS Flip Flop", "Adding new RS flip flop..."},
    {26, "LClockedRSFlipFlop", 3, 2, &Make0<&LCircuit::NewClockedRSFlipFlop>, false, "ClockedRSMenu", "Clocked RS", "SpeedButtonClockedRS", "Clocked RS Flip Flop", "Adding new CLOCKED RS flip flop..."},
    {27, "LDFlipFlop", 4, 2, &Make0<&LCircuit::NewDFlipFlop>, false, "DMenu", "D", "SpeedButtonD", "D Flip Flop", "Adding new D flip flop..."},
    {28, "LJKFlipFlop", 5, 2, &Make0<&LCircuit::NewJKFlipFlop>, false, "JKMenu", "JK", "SpeedButtonJK", "JK Flip Flop", "Adding new JK flip flop..."},
    {29, "LEncoderElement", 9, 4, &Make0<&LCircuit::NewEncoder>, false, "EncoderMenu", "Encoder", "SpeedButtonEncoder", "Encoder", "Adding new ENCODER..."},
    {30, "LDecoderElement", 4, 10, &Make0<&LCircuit::NewDecoder>, false, "DecoderMenu", "Decoder", "SpeedButtonDecoder", "Decoder", "Adding new DECODER..."},
    {31, "LMultiplexerElement", 11, 1, &Make0<&LCircuit::NewMultiplexer>, false, "MultiplexerMenu", "Multiplexer", "SpeedButtonMultiplexer", "Multiplexer", "Adding new MULTIPLEXER..."},
    {32, "LDemultiplexerElement", 4, 8, &Make0<&LCircuit::NewDemultiplexer>, false, "DemultiplexerMenu", "Demultiplexer", "SpeedButtonDemultiplexer", "Demultiplexer", "Adding new DEMULTIPLEXER..."},
    {33, "LHalfAdder", 2, 2, &Make0<&LCircuit::NewHalfAdder>, false, "HalfAdderMenu", "Half Adder", "SpeedButtonHA", "Half Adder", "Adding new HALF ADDER..."},
    {34, "LFullAdder", 3, 2, &Make0<&LCircuit::NewFullAdder>, false, "FullAdderMenu", "Full Adder", "SpeedButtonFA", "Full Adder", "Adding new FULL ADDER..."},
    {35, "LParallelAdder", 9, 5, &Make0<&LCircuit::NewParallelAdder>, false, "ParallelAdderMenu", "4-Bit Parallel Adder", "SpeedButtonParallelAdder", "4-bit Parallel Adder", "Adding new PARALLEL ADDER..."},
    {36, "LCounterElement", 3, 4, &Make0<&LCircuit::NewCounter>, false, "CounterMenu", "Counter", "SpeedButtonCounter", "Counter", "Adding new COUNTER..."},
    {37, "LShiftRegisterElement", 10, 4, &Make0<&LCircuit::NewShiftRegister>, false, "ShiftRegisterMenu", "Shift Register", "SpeedButtonShiftRegister", "Shift Register", "Adding new SHIFT REGISTER..."},
    {38, "LRAMChip", 10, 4, &Make0<&LCircuit::NewRAMChip>, false, "RAMMenu", "RAM", "SpeedButtonRAM", "RAM", "Adding new RAM CHIP..."},
    {39, "LPROMChip", 5, 4, &Make0<&LCircuit::NewPROMChip>, false, "PROMMenu", "PROM", "SpeedButtonPROM", "PROM", "Adding new PROM CHIP..."},
}};
// clang-format on

}  // namespace

namespace ww::kinds {

std::span<const ElementKind> All() {
    return kKinds;
}

const ElementKind* Find(int code) {
    if (code < 1 || code > static_cast<int>(kKinds.size())) {
        return nullptr;
    }
    return &kKinds[static_cast<std::size_t>(code - 1)];
}

const ElementKind* ForRecord(std::string_view className, int storedInputs) {
    static const auto byClass = [] {
        std::unordered_map<std::string, std::vector<const ElementKind*>> m;
        for (const ElementKind& k : kKinds) {
            if (k.Create != nullptr) {
                m[k.ClassName].push_back(&k);
            }
        }
        return m;
    }();
    const auto it = byClass.find(std::string(className));
    if (it == byClass.end()) {
        return nullptr;
    }
    const int inputs = static_cast<std::int8_t>(storedInputs & 0xFF);
    for (const ElementKind* k : it->second) {
        if (!k->VariableInputs || k->Inputs == inputs) {
            return k;
        }
    }
    return nullptr;
}

}  // namespace ww::kinds
