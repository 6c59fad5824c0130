// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "examples/Build.h"
#include "model/CirObj.h"
#include "model/CirStream.h"

namespace ww::test {
namespace {
using build::At;
using build::Junction;

// Every kind of record and field info prints: switch state 1, a clock, a PROM with 0, 1 and
// undriven cells, a junction and wires.
void InfoEveryRecord(LCircuit& c) {
    // A builder change that alters the saved bytes makes CommittedFilesMatchTheirBuilders fail
    // until the circuit files are written again.
    LSwitchGate* s = At(c.NewSwitch(), 40, 40);
    s->Flip();
    LClockGate* k = At(c.NewClock(), 40, 80);
    LAndGate* a = At(c.NewAndGate(2), 120, 50);
    LOutputGate* l = At(c.NewOutputGate(), 200, 50);
    LPROMChip* p = At(c.NewPROMChip(), 120, 120);
    // Rows 0 and 15 are the first and last of 16 rows of four cells, so both ends of the storage
    // appear in the file; rows not set here keep what NewPROMChip gave them.
    p->Storage[0] = {0, 1, -1, 1};
    p->Storage[3] = {-1, -1, 0, 0};
    p->Storage[15] = {1, 1, 1, 1};
    // A switch's output pin lies 20 right of and 7 below its position, here at (60, 47), so y = 47
    // puts the junction level with it.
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
    // Input 1 is the clock and input 0 is D; output 0 is Q and output 1 is not-Q.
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
    // Input i gets the switch at y = 30 + 25 * i, so Ci, A and B stand at 30, 55 and 80 from top
    // to bottom.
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
    // With active-low inputs, 1 on both is the pair that stores nothing new.
    c.NewWire(s->Output(0), ff->Input(0));
    c.NewWire(r->Output(0), ff->Input(1));
    c.NewWire(ff->Output(0), q->Input(0));
    c.NewWire(ff->Output(1), nq->Input(0));
}

// The bytes that the patched and cut files start from. They are those of run-quiet-vcd, so a
// change to that builder changes these damaged files too.
Bytes Sound() {
    LCircuit c;
    RunQuietVcd(c);
    return c.SaveToBytes();
}

// Changes the last of the four signature bytes, so a check that compared fewer of them would let
// the file through.
Bytes BadSignature() {
    Bytes b = Sound();
    b[3] = '1';
    return b;
}

// Cut after the first byte of the last wire record's own identifier.
Bytes CutInWireList() {
    // The 8 counts back from the end of the file, so it holds only while the fields that end the
    // last wire record keep their encoded size.
    Bytes b = Sound();
    b.resize(b.size() - 8);
    return b;
}

// Both names have eight letters, so the new one fits over the old and the string's stored length
// stays right. The search result is used as it is: Sound() must contain a NOT gate.
Bytes UnknownClass() {
    Bytes b = Sound();
    const std::string from = "LNotGate";
    const std::string to = "LBadGate";
    const auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return b;
}

// Damaged files put together value by value: the signature, an element list, and empty
// junction and wire lists unless a case gives its own.
struct Stream {
    CirWriter w;
    Stream() {
        // The element list is open from the start, so a case begins directly with its first
        // element record and closes the list itself with End().
        w.WriteSignature();
        w.WriteListBegin();
    }
    Stream& Str(const std::string& s) {
        w.WriteString(s);
        return *this;
    }
    Stream& Int(std::int32_t v) {
        w.WriteInteger(v);
        return *this;
    }
    Stream& Begin() {
        w.WriteListBegin();
        return *this;
    }
    Stream& End() {
        w.WriteListEnd();
        return *this;
    }
    // A NOT gate record with identifiers id, id + 1, id + 2.
    Stream& Not(std::int32_t id) {
        // The order of the fields is class, number of inputs, own identifier, x, y, then the pins
        // with inputs first. Not(1) therefore takes the identifiers 1, 2 for the input and 3 for
        // the output.
        return Str("LNotGate").Int(1).Int(id).Int(10).Int(10).Int(id + 1).Int(id + 2);
    }
    // Closes nothing, so a case can stop in the middle of a list or record and get a file that
    // ends there.
    Bytes Done() const { return w.Bytes(); }
};

// The four pin identifiers 11 to 14 are written whatever the count says, so the files made from
// this differ in the count field alone. The AND's own identifier, 10, stays clear of the NOT
// gate's 1 to 3.
Bytes AndWithInputs(int count) {
    Stream s;
    s.Not(1).Str("LAndGate").Int(count).Int(10).Int(40).Int(10);
    for (int i = 0; i < 4; ++i) {
        s.Int(11 + i);
    }
    return s.End().Begin().End().Begin().End().Done();
}

// The size must not exceed that of Sound(), since resize would otherwise append zeros instead of
// cutting.
Bytes CutAt(std::size_t size) {
    Bytes b = Sound();
    b.resize(size);
    return b;
}

Bytes CutInSignature() {
    return CutAt(2);
}
// Inside the first element record's class name.
Bytes CutInElementList() {
    // Bytes 0 to 3 are the signature and byte 4 opens the element list, which leaves four bytes
    // for the first record.
    return CutAt(9);
}
// The junction record ends after its identifier, 4, where its x and y would follow.
Bytes CutInJunctionList() {
    Stream s;
    s.Not(1).End().Begin().Str("LConnection").Int(4);
    return s.Done();
}
// Byte 4, right after the signature, opens the element list. The tag put there is a known one but
// of the wrong kind, so the loader has to check which tag it finds.
Bytes ListBeginMissing() {
    Bytes b = Sound();
    b[4] = ww::tag::kInt8;
    return b;
}
// The tag stands where the number of inputs belongs. It is appended to the finished bytes because
// the writer's calls choose their own tags, and a further byte follows so that the file does not
// end at the tag.
Bytes UnknownTag() {
    Stream s;
    s.Str("LNotGate");
    Bytes b = s.Done();
    b.push_back(0x05);  // no value has this tag
    b.push_back(0x01);
    return b;
}
// The 7 is a well-formed integer in the place of the first record's class name.
Bytes IntegerForClassName() {
    return Stream().Int(7).Done();
}
Bytes AndWith0Inputs() {
    return AndWithInputs(0);
}
Bytes AndWith1Input() {
    return AndWithInputs(1);
}
Bytes AndWith5Inputs() {
    return AndWithInputs(5);
}
Bytes AndWith127Inputs() {
    return AndWithInputs(127);
}
Bytes AndWithMinus1Inputs() {
    return AndWithInputs(-1);
}
// The wire record holds its two ends, its own identifier and two more integers. It starts at 3,
// the NOT gate's output, and ends at 99, which nothing in the file has.
Bytes DanglingWireEnd() {
    Stream s;
    s.Not(1).End().Begin().End().Begin().Str("LWire").Int(3).Int(99).Int(4).Int(-5000).Int(-5000);
    return s.End().Done();
}
// Both ends are 3, an identifier that exists, so looking up the ends is not enough to refuse this
// wire.
Bytes WireToItself() {
    Stream s;
    s.Not(1).End().Begin().End().Begin().Str("LWire").Int(3).Int(3).Int(4).Int(-5000).Int(-5000);
    return s.End().Done();
}
// The state is the last field, after the output pin 5. Identifiers 4 and 5 are free because the
// NOT gate takes 1 to 3, which leaves the state as the only wrong value.
Bytes SwitchState2() {
    Stream s;
    s.Not(1).Str("LSwitchGate").Int(0).Int(4).Int(10).Int(40).Int(5).Int(2);
    return s.End().Begin().End().Begin().End().Done();
}
// The string claims 0xFFFFFFFF = 4,294,967,295 bytes and two follow. The expected message is the
// one for running out of data, so the loader must not depend on getting a buffer of that size.
Bytes FourGiBString() {
    Stream s;
    s.Not(1);
    Bytes b = s.Done();
    const std::uint8_t longString[] = {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 'L', 'N'};
    b.insert(b.end(), std::begin(longString), std::end(longString));
    return b;
}
// Not(1) takes 1, 2 and 3 and Not(3) takes 3, 4 and 5, so they clash on 3 alone.
Bytes DuplicateIdentifier() {
    Stream s;
    s.Not(1).Not(3);  // the second gate's identifier is the first gate's output pin
    return s.End().Begin().End().Begin().End().Done();
}
// The junction's identifier 2 is already the NOT gate's input pin, so identifiers must be unique
// across the lists and not just within one.
Bytes DuplicateJunction() {
    Stream s;
    s.Not(1).End().Begin().Str("LConnection").Int(2).Int(50).Int(50).End();
    return s.Begin().End().Done();
}
// The nine pins, five inputs and four outputs, take the identifiers 2 to 10. Of the 64 cells only
// number 17 holds a value other than 0, so the loader has to check beyond the first cells.
Bytes PromCell2() {
    Stream s;
    s.Str("LPROMChip").Int(5).Int(1).Int(10).Int(10);
    for (int i = 0; i < 9; ++i) {
        s.Int(2 + i);
    }
    for (int cell = 0; cell < 64; ++cell) {
        s.Int(cell == 17 ? 2 : 0);
    }
    return s.End().Begin().End().Begin().End().Done();
}
// LWire is a class the format knows, but here it stands in the junction list.
Bytes WrongJunctionClass() {
    Stream s;
    s.Not(1).End().Begin().Str("LWire").Int(4).Int(0).Int(0).End();
    return s.Begin().End().Done();
}
// The x of 2,000,000,000 still fits a signed 32-bit integer, so it reads without trouble and has
// to be refused for its range.
Bytes CoordinateBeyondTheSheet() {
    Stream s;
    s.Str("LNotGate").Int(1).Int(1).Int(2000000000).Int(10).Int(2).Int(3);
    return s.End().Begin().End().Begin().End().Done();
}

constexpr GoldenCircuit kGolden[] = {
    {"info-every-record", InfoEveryRecord}, {"run-clock-divider", RunClockDivider},
    {"run-set-watch-csv", RunSetWatch},     {"run-quiet-vcd", RunQuietVcd},
    {"table-full-adder", TableFullAdder},   {"table-rs-latch-csv", TableRsLatch},
};

// The message follows the kind of damage: a wrong or cut signature, data that ends too early, or
// bytes that can be read but hold something not allowed. A new case needs the text the loader
// really gives, since the tests compare it exactly.
constexpr DamagedCircuit kDamaged[] = {
    {"bad-signature", BadSignature, "Invalid stream format"},
    {"cut-in-signature", CutInSignature, "Invalid stream format"},
    {"cut-in-element-list", CutInElementList, "Stream read error"},
    {"cut-in-junction-list", CutInJunctionList, "Stream read error"},
    {"cut-in-wire-list", CutInWireList, "Stream read error"},
    {"four-gib-string", FourGiBString, "Stream read error"},
    {"list-begin-missing", ListBeginMissing, "Invalid property value"},
    {"unknown-tag", UnknownTag, "Invalid property value"},
    {"integer-for-class-name", IntegerForClassName, "Invalid property value"},
    {"unknown-class", UnknownClass, "Invalid property value"},
    {"and-with-0-inputs", AndWith0Inputs, "Invalid property value"},
    {"and-with-1-input", AndWith1Input, "Invalid property value"},
    {"and-with-5-inputs", AndWith5Inputs, "Invalid property value"},
    {"and-with-127-inputs", AndWith127Inputs, "Invalid property value"},
    {"and-with-minus-1-inputs", AndWithMinus1Inputs, "Invalid property value"},
    {"dangling-wire-end", DanglingWireEnd, "Invalid property value"},
    {"wire-to-itself", WireToItself, "Invalid property value"},
    {"switch-state-2", SwitchState2, "Invalid property value"},
    {"duplicate-identifier", DuplicateIdentifier, "Invalid property value"},
    {"duplicate-junction-identifier", DuplicateJunction, "Invalid property value"},
    {"prom-cell-2", PromCell2, "Invalid property value"},
    {"wrong-junction-class", WrongJunctionClass, "Invalid property value"},
    {"coordinate-beyond-the-sheet", CoordinateBeyondTheSheet, "Invalid property value"},
};
}  // namespace

// The span refers to a static table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const GoldenCircuit> GoldenCircuits() {
    return kGolden;
}
std::span<const DamagedCircuit> DamagedCircuits() {
    return kDamaged;
}
}  // namespace ww::test
