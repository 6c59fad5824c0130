#include "GoldenCircuits.h"

#include <algorithm>
#include <string>

#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/DFlipFlop.h"
#include "elements/FullAdder.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/RSFlipFlop.h"
#include "elements/SwitchGate.h"
#include "elements/XorGate.h"
#include "model/CirObj.h"

namespace ww::test {
namespace {
LConnection* Junction(LCircuit& c, int x, int y) {
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(x, y);
    return j;
}

template <class T>
T* At(T* g, int x, int y) {
    g->Place(x, y, false);
    return g;
}

// Every kind of record and field info prints: switch state 1, a clock, a PROM with 0, 1 and
// undriven cells, a junction and wires.
void InfoEveryRecord(LCircuit& c) {
    LSwitchGate* s = At(c.NewSwitch(), 40, 40);
    s->Flip();
    LClockGate* k = At(c.NewClock(), 40, 80);
    LAndGate* a = At(c.NewAndGate(2), 120, 50);
    LOutputGate* l = At(c.NewOutputGate(), 200, 50);
    LPROMChip* p = At(c.NewPROMChip(), 120, 120);
    p->Storage[0] = {0, 1, -1, 1};
    p->Storage[3] = {-1, -1, 0, 0};
    p->Storage[15] = {1, 1, 1, 1};
    LConnection* j = Junction(c, 90, 47);
    c.NewWire(s->Output(0), j);
    c.NewWire(j, a->Input(0));
    c.NewWire(k->Output(0), a->Input(1));
    c.NewWire(a->Output(0), l->Input(0));
}

// A D flip-flop fed its own not-Q halves the clock.
void RunClockDivider(LCircuit& c) {
    LClockGate* k = At(c.NewClock(), 40, 40);
    LDFlipFlop* d = At(c.NewDFlipFlop(), 120, 40);
    LOutputGate* clockLamp = At(c.NewOutputGate(), 220, 100);
    LOutputGate* q = At(c.NewOutputGate(), 220, 40);
    c.NewWire(k->Output(0), d->Input(1));
    c.NewWire(k->Output(0), clockLamp->Input(0));
    c.NewWire(d->Output(1), d->Input(0));
    c.NewWire(d->Output(0), q->Input(0));
}

// Switch A reaches an AND and an XOR through a junction; B is the AND's other input and the
// clock the XOR's.
void RunSetWatch(LCircuit& c) {
    LSwitchGate* sa = At(c.NewSwitch(), 40, 40);
    LSwitchGate* sb = At(c.NewSwitch(), 40, 90);
    LClockGate* k = At(c.NewClock(), 40, 140);
    LAndGate* a = At(c.NewAndGate(2), 140, 60);
    LXorGate* x = At(c.NewXorGate(2), 140, 120);
    LOutputGate* la = At(c.NewOutputGate(), 220, 60);
    LOutputGate* lx = At(c.NewOutputGate(), 220, 120);
    LConnection* j = Junction(c, 100, 47);
    c.NewWire(sa->Output(0), j);
    c.NewWire(j, a->Input(0));
    c.NewWire(j, x->Input(1));
    c.NewWire(sb->Output(0), a->Input(1));
    c.NewWire(k->Output(0), x->Input(0));
    c.NewWire(a->Output(0), la->Input(0));
    c.NewWire(x->Output(0), lx->Input(0));
}

// An inverted clock and a lamp that nothing drives.
void RunQuietVcd(LCircuit& c) {
    LClockGate* k = At(c.NewClock(), 40, 40);
    LNotGate* n = At(c.NewNotGate(), 100, 40);
    LOutputGate* l = At(c.NewOutputGate(), 160, 40);
    At(c.NewOutputGate(), 160, 90);
    c.NewWire(k->Output(0), n->Input(0));
    c.NewWire(n->Output(0), l->Input(0));
}

// Switches Ci, A, B into a full adder; lamps on S and Co.
void TableFullAdder(LCircuit& c) {
    LFullAdder* f = At(c.NewFullAdder(), 120, 40);
    for (int i = 0; i < 3; ++i) {
        LSwitchGate* s = At(c.NewSwitch(), 40, 30 + 25 * i);
        c.NewWire(s->Output(0), f->Input(i));
    }
    for (int i = 0; i < 2; ++i) {
        LOutputGate* l = At(c.NewOutputGate(), 220, 40 + 30 * i);
        c.NewWire(f->Output(i), l->Input(0));
    }
}

// An RS latch with active-low inputs: its last row holds what the row before it stored.
void TableRsLatch(LCircuit& c) {
    LSwitchGate* s = At(c.NewSwitch(), 40, 40);
    LSwitchGate* r = At(c.NewSwitch(), 40, 80);
    LRSFlipFlop* ff = At(c.NewRSFlipFlop(), 120, 50);
    LOutputGate* q = At(c.NewOutputGate(), 220, 40);
    LOutputGate* nq = At(c.NewOutputGate(), 220, 80);
    c.NewWire(s->Output(0), ff->Input(0));
    c.NewWire(r->Output(0), ff->Input(1));
    c.NewWire(ff->Output(0), q->Input(0));
    c.NewWire(ff->Output(1), nq->Input(0));
}

Bytes Sound() {
    LCircuit c;
    RunQuietVcd(c);
    return c.SaveToBytes();
}

Bytes BadSignature() {
    Bytes b = Sound();
    b[3] = '1';
    return b;
}

// Cut after the first byte of the last wire record's own identifier.
Bytes CutInWireList() {
    Bytes b = Sound();
    b.resize(b.size() - 8);
    return b;
}

Bytes UnknownClass() {
    Bytes b = Sound();
    const std::string from = "LNotGate";
    const std::string to = "LBadGate";
    const auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return b;
}

constexpr GoldenCircuit kGolden[] = {
    {"info-every-record", InfoEveryRecord}, {"run-clock-divider", RunClockDivider},
    {"run-set-watch-csv", RunSetWatch},     {"run-quiet-vcd", RunQuietVcd},
    {"table-full-adder", TableFullAdder},   {"table-rs-latch-csv", TableRsLatch},
};

constexpr DamagedCircuit kDamaged[] = {
    {"bad-signature", BadSignature},
    {"cut-in-wire-list", CutInWireList},
    {"unknown-class", UnknownClass},
};
}  // namespace

std::span<const GoldenCircuit> GoldenCircuits() {
    return kGolden;
}
std::span<const DamagedCircuit> DamagedCircuits() {
    return kDamaged;
}
}  // namespace ww::test
