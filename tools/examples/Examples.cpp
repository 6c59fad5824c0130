// SPDX-License-Identifier: GPL-3.0-or-later
#include "Examples.h"

#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/CounterElement.h"
#include "elements/DecoderElement.h"
#include "elements/JKFlipFlop.h"
#include "elements/OrGate.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/SwitchGate.h"
#include "elements/XorGate.h"
#include "examples/Build.h"
#include "model/CirObj.h"

namespace ww::examples {
namespace {

using build::At;
using build::Junction;

// A 4-bit binary ripple counter: a clock drives the first JK flip-flop, each Q the next clock
// input; J and K held at 1 make every stage toggle on a falling edge. Lamps show Q, least
// significant bit at the left. The reset switch starts at 0, holding every stage clear (a
// flip-flop holds no defined value until something sets it); flip it to 1 to count.
std::unique_ptr<LCircuit> Counter4() {
    auto c = std::make_unique<LCircuit>();
    LSwitchGate* one = At(c->NewSwitch(), 30, 63);
    one->Flip();
    LClockGate* clock = At(c->NewClock(), 30, 112);
    LSwitchGate* reset = At(c->NewSwitch(), 30, 163);
    LConnection* rail = one->Output(0);
    LConnection* clk = clock->Output(0);
    LConnection* clear = reset->Output(0);
    for (int i = 0; i < 4; ++i) {
        const int x = 120 + i * 110;
        LJKFlipFlop* ff = At(c->NewJKFlipFlop(), x, 100);
        LOutputGate* lamp = At(c->NewOutputGate(), x + 55, 20);
        LConnection* j = Junction(*c, x - 12, 70);
        c->NewWire(rail, j);
        c->NewWire(j, ff->Input(0));
        c->NewWire(j, ff->Input(2));
        c->NewWire(clk, ff->Input(1));
        c->NewWire(ff->Output(0), lamp->Input(0));
        LConnection* r = Junction(*c, x + 18, 170);
        c->NewWire(clear, r);
        c->NewWire(r, ff->Input(4));
        rail = j;
        clk = ff->Output(0);
        clear = r;
    }
    return c;
}

// A full adder of gates: S = A xor B xor Ci, Co = A·B + Ci·(A xor B).
std::unique_ptr<LCircuit> FullAdder() {
    auto c = std::make_unique<LCircuit>();
    LSwitchGate* a = At(c->NewSwitch(), 30, 40);
    LSwitchGate* b = At(c->NewSwitch(), 30, 100);
    LSwitchGate* ci = At(c->NewSwitch(), 30, 200);
    LXorGate* x1 = At(c->NewXorGate(2), 150, 60);
    LXorGate* x2 = At(c->NewXorGate(2), 290, 110);
    LAndGate* a1 = At(c->NewAndGate(2), 150, 150);
    LAndGate* a2 = At(c->NewAndGate(2), 290, 190);
    LOrGate* o = At(c->NewOrGate(2), 400, 170);
    LOutputGate* sum = At(c->NewOutputGate(), 420, 110);
    LOutputGate* carry = At(c->NewOutputGate(), 500, 170);

    LConnection* ja = Junction(*c, 90, 47);
    LConnection* jb = Junction(*c, 110, 107);
    LConnection* jx = Junction(*c, 220, 67);
    LConnection* jc = Junction(*c, 250, 207);
    c->NewWire(a->Output(0), ja);
    c->NewWire(ja, x1->Input(0));
    c->NewWire(ja, a1->Input(0));
    c->NewWire(b->Output(0), jb);
    c->NewWire(jb, x1->Input(1));
    c->NewWire(jb, a1->Input(1));
    c->NewWire(x1->Output(0), jx);
    c->NewWire(jx, x2->Input(0));
    c->NewWire(jx, a2->Input(0));
    c->NewWire(ci->Output(0), jc);
    c->NewWire(jc, x2->Input(1));
    c->NewWire(jc, a2->Input(1));
    c->NewWire(x2->Output(0), sum->Input(0));
    c->NewWire(a1->Output(0), o->Input(0));
    c->NewWire(a2->Output(0), o->Input(1));
    c->NewWire(o->Output(0), carry->Input(0));
    return c;
}

// A sequencer: a counter steps through the addresses of a PROM whose words light a running
// light on four lamps, and a decoder shows the step number on ten lamps (steps 0 to 9).
std::unique_ptr<LCircuit> Sequencer() {
    auto c = std::make_unique<LCircuit>();
    LClockGate* clock = At(c->NewClock(), 30, 80);
    LSwitchGate* clear = At(c->NewSwitch(), 30, 30);
    LSwitchGate* select = At(c->NewSwitch(), 30, 200);
    LCounterElement* counter = At(c->NewCounter(), 110, 40);
    LPROMChip* prom = At(c->NewPROMChip(), 250, 20);
    LDecoderElement* decoder = At(c->NewDecoder(), 250, 150);
    c->NewWire(clear->Output(0), counter->Input(0));
    c->NewWire(clock->Output(0), counter->Input(1));
    c->NewWire(select->Output(0), prom->Input(4));

    // Counter Q4..Q1 are outputs 0..3; the PROM's A0 and the decoder's A are least significant.
    for (int bit = 0; bit < 4; ++bit) {
        LConnection* q = counter->Output(3 - bit);
        LConnection* j = Junction(*c, 190 + 8 * bit, q->Y);
        c->NewWire(q, j);
        c->NewWire(j, prom->Input(bit));
        c->NewWire(j, decoder->Input(bit));
    }
    for (int j = 0; j < 4; ++j) {
        LOutputGate* lamp = At(c->NewOutputGate(), 340, prom->Output(j)->Y - 7);
        c->NewWire(prom->Output(j), lamp->Input(0));
    }
    for (int j = 0; j < 10; ++j) {
        LOutputGate* lamp = At(c->NewOutputGate(), 340 + 30 * (j % 2), decoder->Output(j)->Y - 7);
        c->NewWire(decoder->Output(j), lamp->Input(0));
    }

    // A light that runs out and back: 1000 0100 0010 0001 0010 0100, then again.
    const int pattern[6] = {8, 4, 2, 1, 2, 4};
    for (int word = 0; word < 16; ++word) {
        const int bits = pattern[word % 6];
        for (int col = 0; col < 4; ++col) {
            prom->Storage[word][col] = static_cast<std::int16_t>((bits >> (3 - col)) & 1);
        }
    }
    return c;
}

}  // namespace

std::vector<Example> BuildAll() {
    std::vector<Example> all;
    all.push_back({"counter4.cir", "4-bit binary counter of JK flip-flops", Counter4()});
    all.push_back({"fulladder.cir", "Full adder of gates", FullAdder()});
    all.push_back({"sequencer.cir", "Counter, PROM running light and decoder", Sequencer()});
    return all;
}

}  // namespace ww::examples
