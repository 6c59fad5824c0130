// SPDX-License-Identifier: GPL-3.0-or-later
#include "Netlist.h"

#include <algorithm>
#include <typeinfo>

#include "CirObj.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/ClockedRSFlipFlop.h"
#include "elements/DFlipFlop.h"
#include "elements/JKFlipFlop.h"
#include "elements/NandGate.h"
#include "elements/NorGate.h"
#include "elements/NotGate.h"
#include "elements/OrGate.h"
#include "elements/OutputGate.h"
#include "elements/RSFlipFlop.h"
#include "elements/SwitchGate.h"
#include "elements/XnorGate.h"
#include "elements/XorGate.h"

namespace {
// Steps a build may lay out, beyond one per connection: a net driven from many outputs is
// walked through the item graph rather than copied into every driver's walk.
constexpr std::size_t kExtraSteps = 4096;
// Work the edits between two passes may take to patch beyond the size of the circuit.
constexpr std::size_t kPatchWork = 1 << 16;
// Removed elements' records kept beyond as many as live ones before a build drops them: they
// cost only memory, while the build would hold up a running sheet's tick.
constexpr std::size_t kDeadElements = 1 << 16;
}  // namespace

void Netlist::Build(const LCircuit& circuit) {
    elements_.clear();
    pins_.clear();
    walks_.clear();
    steps_.clear();
    dirty_.clear();
    changed_ = false;
    patchWork_ = 0;
    deadElements_ = 0;
    deadSteps_ = 0;
    std::uint32_t index = 0;
    for (LGate* g : circuit.Gates()) {
        g->netIndex_ = index++;
    }
    // One mark per output for its walk, then at most one per output for its net. Half the
    // range is left for the patches that follow.
    std::size_t pinCount = 0;
    for (LGate* g : circuit.Gates()) {
        pinCount += g->Outputs().size();
    }
    if (marks_ > UINT32_MAX / 2 || !MarksLeft(2 * pinCount + 2)) {
        for (LConnection* c : circuit.Connections()) {
            c->mark_ = 0;
        }
        marks_ = 0;
    }
    const std::size_t budget = 2 * circuit.Connections().size() + kExtraSteps;
    // Patching the edits between two passes may cost about what a build of this size does.
    patchBudget_ = circuit.Connections().size() + kPatchWork;
    for (LGate* g : circuit.Gates()) {
        const Element e = Record(g);
        for (LConnection* pin : g->Outputs()) {
            const auto first = static_cast<std::uint32_t>(steps_.size());
            const bool compiled = Compile(pin, ++marks_, budget);
            const auto count = static_cast<std::uint32_t>(steps_.size()) - first;
            walks_.push_back({first, count, &pin->Value, pin, compiled, false, false});
        }
        elements_.push_back(e);
    }
    FindEarlyPins();
    links_.resize(elements_.size());
    linkBase_ = 0;
    for (std::uint32_t i = 0; i < elements_.size(); ++i) {
        Relink(i);
    }
    stamps_.assign(elements_.size(), 0);
    pending_.resize(walks_.size());
    nextWave_.resize(elements_.size());
    wave_.resize(elements_.size());
    olds_.resize(elements_.size());
}

namespace {
// Whether the element has the pins the inlined rules index.
bool Pins(const LGate* g, std::size_t inputs, std::size_t outputs) {
    return g->Inputs().size() == inputs && g->Outputs().size() == outputs;
}
}  // namespace

// The flag first: the type is compared by name.
bool Netlist::IsSink(const LGate* g) {
    return g->IsOutputLamp && typeid(*g) == typeid(LOutputGate) && Pins(g, 1, 0);
}

// The element's record, its pins appended; its walks are to follow at e.walks.
Netlist::Element Netlist::Record(LGate* g) {
    Element e{};
    const std::type_info& type = typeid(*g);
    // The basic gates read InputCount pins; one that a file gave no input is left to itself.
    const bool basic = g->InputCount >= 1 && g->OutputCount == 1;
    if (basic && type == typeid(LAndGate)) {
        e.op = Op::And;
    } else if (basic && type == typeid(LNandGate)) {
        e.op = Op::Nand;
    } else if (basic && type == typeid(LOrGate)) {
        e.op = Op::Or;
    } else if (basic && type == typeid(LNorGate)) {
        e.op = Op::Nor;
    } else if (basic && type == typeid(LXorGate)) {
        e.op = Op::Xor;
    } else if (basic && type == typeid(LXnorGate)) {
        e.op = Op::Xnor;
    } else if (type == typeid(LNotGate)) {
        e.op = Op::Not;
    } else if (type == typeid(LSwitchGate)) {
        e.op = Op::Source;
        e.state = &static_cast<LSwitchGate*>(g)->State;
    } else if (type == typeid(LClockGate)) {
        e.op = Op::Source;
        e.state = &static_cast<LClockGate*>(g)->State;
    } else if (type == typeid(LOutputGate)) {
        e.op = Op::Lamp;
        e.state = &static_cast<LOutputGate*>(g)->State;
    } else if (type == typeid(LJKFlipFlop) && Pins(g, 5, 2)) {
        e.op = Op::JK;
    } else if (type == typeid(LDFlipFlop) && Pins(g, 4, 2)) {
        e.op = Op::D;
    } else if (type == typeid(LRSFlipFlop) && Pins(g, 2, 2)) {
        e.op = Op::RS;
    } else if (type == typeid(LClockedRSFlipFlop) && Pins(g, 3, 2)) {
        e.op = Op::ClockedRS;
    } else {
        e.op = Op::Other;
    }
    e.lamp = g->IsOutputLamp;
    e.sink = IsSink(g);
    e.inputs = static_cast<std::uint8_t>(g->inputCount_);
    e.outputs = static_cast<std::uint8_t>(g->pinCount_ - g->inputCount_);
    e.pins = static_cast<std::uint32_t>(pins_.size());
    e.walks = static_cast<std::uint32_t>(walks_.size());
    e.gate = g;
    for (LConnection* pin : g->AllPins()) {
        pins_.push_back(&pin->Value);
    }
    return e;
}

// ---- Patching -------------------------------------------------------------------------------

// Records go at the end whatever the element's place in the list: a record's index only names
// it, the order of evaluation comes from the waves.
void Netlist::AddElement(LGate* gate) {
    changed_ = true;
    gate->netIndex_ = static_cast<std::uint32_t>(elements_.size());
    const Element e = Record(gate);
    for (LConnection* pin : gate->Outputs()) {
        // Laid out by the next patch, with the net it lies in.
        walks_.push_back(
            {static_cast<std::uint32_t>(steps_.size()), 0, &pin->Value, pin, true, false, true});
        dirty_.push_back(static_cast<std::uint32_t>(walks_.size() - 1));
    }
    elements_.push_back(e);
    // Its walks are laid out, and it is linked, by the patch before the next pass.
    links_.push_back({});
    stamps_.push_back(0);
    pending_.resize(walks_.size());
    nextWave_.resize(elements_.size());
    wave_.resize(elements_.size());
    olds_.resize(elements_.size());
}

// The record stays, never scheduled again: every wire to its inputs goes with its pins, and
// the walks that reached them are patched.
void Netlist::RemoveElement(const LGate* gate) {
    changed_ = true;
    Element& e = elements_[gate->netIndex_];
    e.gate = nullptr;
    links_[gate->netIndex_] = {};
    for (std::uint32_t o = 0; o < e.outputs; ++o) {
        Walk& w = walks_[e.walks + o];
        deadSteps_ += w.count;
        w.count = 0;
        w.pin = nullptr;
    }
    ++deadElements_;
}

std::size_t Netlist::VisitNet(LConnection* c, std::uint32_t mark,
                              std::vector<std::uint32_t>& outputs) {
    std::size_t work = 0;
    netStack_.clear();
    netStack_.push_back(c);
    c->mark_ = mark;
    while (!netStack_.empty()) {
        LConnection* x = netStack_.back();
        netStack_.pop_back();
        ++work;
        if (const LGate* g = x->Owner; g != nullptr) {
            const Element& e = elements_[g->netIndex_];
            if (e.gate != nullptr) {
                const auto outs = g->Outputs();
                const auto at = std::find(outs.begin(), outs.end(), x) - outs.begin();
                outputs.push_back(e.walks + static_cast<std::uint32_t>(at));
            }
        }
        for (const LWire* wire : x->Wires()) {
            ++work;
            LConnection* d = wire->First == x ? wire->Second : wire->First;
            if (!d->IsInput && d->mark_ != mark) {
                d->mark_ = mark;
                netStack_.push_back(d);
            }
        }
    }
    return work;
}

bool Netlist::NetsChanged(LConnection* a, LConnection* b) {
    if (!MarksLeft(1)) {
        return false;
    }
    changed_ = true;
    const std::uint32_t mark = ++marks_;
    netWalks_.clear();
    for (LConnection* c : {a, b}) {
        if (!c->IsInput && c->mark_ != mark) {
            patchWork_ += VisitNet(c, mark, netWalks_);
        }
    }
    for (std::uint32_t i : netWalks_) {
        if (!walks_[i].queued) {
            walks_[i].queued = true;
            dirty_.push_back(i);
        }
    }
    return patchWork_ <= patchBudget_;
}

bool Netlist::Patch() {
    changed_ = false;
    const std::size_t live = elements_.size() - deadElements_;
    // Records of removed elements pile up until a build drops them.
    bool ok = deadElements_ <= live + kDeadElements && MarksLeft(dirty_.size() + walks_.size() + 1);
    // Each changed net once: its outputs, and the work of laying out a walk from each.
    const std::uint32_t base = marks_ + 1;
    netGroups_.clear();
    netWalks_.clear();
    for (std::size_t i = 0; ok && i < dirty_.size(); ++i) {
        const Walk& w = walks_[dirty_[i]];
        if (w.pin == nullptr || w.pin->mark_ >= base) {
            continue;
        }
        const auto first = static_cast<std::uint32_t>(netWalks_.size());
        const std::size_t size = VisitNet(w.pin, ++marks_, netWalks_);
        const auto count = static_cast<std::uint32_t>(netWalks_.size()) - first;
        netGroups_.push_back({first, count});
        patchWork_ += size * count;
        ok = patchWork_ <= patchBudget_;
    }
    for (std::uint32_t i : dirty_) {
        walks_[i].queued = false;
    }
    dirty_.clear();
    patchWork_ = 0;
    if (!ok) {
        return false;
    }
    for (const NetGroup& net : netGroups_) {
        for (std::uint32_t k = net.first; k < net.first + net.count; ++k) {
            Walk& w = walks_[netWalks_[k]];
            deadSteps_ += w.count;
            w.first = static_cast<std::uint32_t>(steps_.size());
            w.compiled = Compile(w.pin, ++marks_, SIZE_MAX);
            w.count = static_cast<std::uint32_t>(steps_.size()) - w.first;
            w.early = net.count == 1;
            const std::uint32_t owner = w.pin->Owner->netIndex_;
            Classify(elements_[owner]);
            Relink(owner);
        }
    }
    if (deadSteps_ > steps_.size() / 2 + kExtraSteps) {
        CompactSteps();
    }
    return true;
}

// The walks' steps copied together again, leaving out those patches replaced.
void Netlist::CompactSteps() {
    compactSteps_.clear();
    compactSteps_.reserve(steps_.size() - deadSteps_);
    for (Walk& w : walks_) {
        const auto first = static_cast<std::uint32_t>(compactSteps_.size());
        compactSteps_.insert(compactSteps_.end(), steps_.begin() + w.first,
                             steps_.begin() + w.first + w.count);
        w.first = first;
    }
    steps_.swap(compactSteps_);
    deadSteps_ = 0;
}

// Lays the walk out as the depth-first walk would go if every end differed from the walk's
// value; at run time an end that already agrees cuts off the steps of what lies beyond it. That
// is the walk itself only when each connection is reached by one wire alone, so any other
// net is refused.
bool Netlist::Compile(LConnection* pin, std::uint32_t mark, std::size_t budget) {
    const std::size_t first = steps_.size();
    pin->mark_ = mark;
    buildStack_.clear();
    buildStack_.push_back({pin, nullptr, 0, 0});
    while (!buildStack_.empty()) {
        BuildFrame& f = buildStack_.back();
        if (f.next == f.c->wires_.size()) {
            if (buildStack_.size() > 1) {
                steps_[f.step].skip = static_cast<std::uint32_t>(steps_.size() - f.step - 1);
            }
            buildStack_.pop_back();
            continue;
        }
        const LWire* w = f.c->wires_[f.next++];
        // A wire looping back to its end never carries anything, nor does the one the walk
        // came by: the end behind it already holds the walk's value.
        if (w->First == w->Second || w == f.via) {
            continue;
        }
        LConnection* d = w->First == f.c ? w->Second : w->First;
        if (d->mark_ == mark || steps_.size() >= budget) {
            steps_.resize(first);
            return false;
        }
        d->mark_ = mark;
        const auto step = static_cast<std::uint32_t>(steps_.size());
        const std::uint32_t target =
            d->IsInput ? (d->Owner->netIndex_ + 1) | (IsSink(d->Owner) ? kSink : 0) : 0;
        steps_.push_back({&d->Value, 0, target});
        if (!d->IsInput) {
            buildStack_.push_back({d, w, 0, step});
        }
    }
    return true;
}

// Walks pass through every connection but input pins, so the walk from one output can reach
// another output exactly when the two lie in one net of such connections.
void Netlist::FindEarlyPins() {
    const std::uint32_t base = marks_ + 1;
    netOutputs_.clear();
    for (const Walk& w : walks_) {
        if (w.pin->mark_ >= base) {
            continue;
        }
        const std::uint32_t net = ++marks_;
        std::uint32_t outputs = 0;
        netStack_.clear();
        netStack_.push_back(w.pin);
        w.pin->mark_ = net;
        while (!netStack_.empty()) {
            LConnection* c = netStack_.back();
            netStack_.pop_back();
            if (c->Owner != nullptr) {
                ++outputs;
            }
            for (const LWire* wire : c->Wires()) {
                LConnection* d = wire->First == c ? wire->Second : wire->First;
                if (!d->IsInput && d->mark_ != net) {
                    d->mark_ = net;
                    netStack_.push_back(d);
                }
            }
        }
        netOutputs_.push_back(outputs);
    }
    for (Walk& w : walks_) {
        w.early = netOutputs_[w.pin->mark_ - base] == 1;
    }
    for (Element& e : elements_) {
        Classify(e);
    }
}

// An output wired to nothing but itself has nothing to follow: an element whose other outputs
// are all such is direct when that one is.
void Netlist::Classify(Element& e) {
    const Walk* w = walks_.data() + e.walks;
    e.early = e.outputs == 1 && w[0].early;
    e.direct = false;
    e.main = 0;
    if (e.outputs == 0 || e.lamp) {
        return;
    }
    std::uint8_t main = e.outputs;
    for (std::uint8_t o = 0; o < e.outputs; ++o) {
        if (w[o].compiled && w[o].count == 0) {
            continue;
        }
        if (main != e.outputs) {
            return;
        }
        main = o;
    }
    e.main = main == e.outputs ? 0 : main;
    e.direct = w[e.main].early && w[e.main].compiled;
}

void Netlist::Relink(std::uint32_t element) {
    Link& link = links_[element];
    link = {};
    const Element& e = elements_[element];
    if (e.gate == nullptr || !e.direct) {
        return;
    }
    const Walk& w = walks_[e.walks + e.main];
    if (w.count > 2) {
        return;
    }
    const Step* s = steps_.data() + w.first;
    if (std::any_of(s, s + w.count, [](const Step& step) { return step.target == 0; })) {
        return;
    }
    std::uint8_t* out = pins_[e.pins + e.inputs + e.main];
    if (linkBase_ == 0) {
        linkBase_ = reinterpret_cast<std::uintptr_t>(out);
    }
    bool near = true;
    auto offset = [this, &near](const std::uint8_t* p) {
        const auto d = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(p) - linkBase_);
        near = near && d >= INT32_MIN && d <= INT32_MAX;
        return static_cast<std::int32_t>(d);
    };
    for (std::uint32_t k = 0; k < w.count; ++k) {
        link.to[k] = offset(s[k].value);
        link.target[k] = (s[k].target & ~kSink) - 1;
        link.sinks |= static_cast<std::uint8_t>((s[k].target & kSink) != 0 ? 1u << k : 0u);
    }
    // Any other element is evaluated through its record.
    const bool rule = e.op <= Op::Xnor  ? e.inputs <= 2
                      : e.op == Op::Not ? e.inputs == 1
                                        : e.op == Op::Source && e.inputs == 0;
    link.op = rule ? e.op : Op::Other;
    link.out = offset(out);
    if (rule) {
        if (e.op == Op::Source) {
            link.state = e.state;
        }
        for (std::uint32_t k = 0; k < e.inputs; ++k) {
            link.in[k] = offset(pins_[e.pins + k]);
        }
    }
    if (!near) {
        link = {};
        return;
    }
    link.inputs = e.inputs;
    link.steps = static_cast<std::uint8_t>(w.count);
}

// Whether every element of the wave is linked; a wave of none is not.
bool Netlist::AllLinked(const Link* links, const std::uint32_t* wave, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k) {
        if (links[wave[k]].op == Op::Unlinked) {
            return false;
        }
    }
    return size > 0;
}

namespace {
// The rules of the gates, the sources and the lamps, which need no element behind them: in(i)
// is an input pin, out() the output.
template <class Op, class In, class Out>
[[gnu::always_inline]] inline void EvaluateRule(Op op, std::uint8_t n, std::uint8_t* state, In in,
                                                Out out) {
    switch (op) {
        case Op::And:
        case Op::Nand: {
            std::uint8_t r = in(0);
            for (std::uint8_t i = 1; i < n; ++i) {
                if (in(i) != kHigh) {
                    r = kLow;
                }
            }
            out() = op == Op::And ? r : r == kLow ? kHigh : kLow;
            break;
        }
        case Op::Or:
        case Op::Nor: {
            std::uint8_t r = in(0);
            for (std::uint8_t i = 1; i < n; ++i) {
                if (in(i) == kHigh) {
                    r = kHigh;
                }
            }
            out() = op == Op::Or ? r : r == kHigh ? kLow : kHigh;
            break;
        }
        case Op::Xor:
        case Op::Xnor: {
            std::uint8_t r = kLow;
            for (std::uint8_t i = 0; i < n; ++i) {
                if (in(i) == kHigh) {
                    r ^= 1;
                }
            }
            out() = op == Op::Xor ? r : r == kHigh ? kLow : kHigh;
            break;
        }
        case Op::Not:
            out() = in(0) == kLow ? kHigh : kLow;
            break;
        case Op::Source:
            out() = *state;
            break;
        case Op::Lamp:
            *state = in(0);
            break;
        default:
            break;
    }
}

template <class Element, class Op>
[[gnu::always_inline]] inline void Evaluate(const Element& e, std::uint8_t* const* p) {
    auto pin = [p](int i) -> std::uint8_t& { return *p[i]; };
    switch (e.op) {
        case Op::JK:
            static_cast<LJKFlipFlop*>(e.gate)->Step(pin);
            break;
        case Op::D:
            static_cast<LDFlipFlop*>(e.gate)->Step(pin);
            break;
        case Op::RS:
            static_cast<LRSFlipFlop*>(e.gate)->Step(pin);
            break;
        case Op::ClockedRS:
            static_cast<LClockedRSFlipFlop*>(e.gate)->Step(pin);
            break;
        case Op::Other:
            e.gate->Evaluate();
            break;
        default:
            EvaluateRule(
                e.op, e.inputs, e.state, [p](std::uint8_t i) -> std::uint8_t& { return *p[i]; },
                [p, &e]() -> std::uint8_t& { return *p[e.inputs]; });
            break;
    }
}
}  // namespace

namespace {
template <class Step, class Scheduler>
[[gnu::always_inline]] inline void FollowSteps(const Step* s, const Step* end, std::uint8_t v,
                                               Scheduler& sched) {
    while (s < end) {
        if (*s->value == v) {
            s += 1 + s->skip;
            continue;
        }
        *s->value = v;
        if (s->target != 0) {
            sched.Reach(s->target, v);
        }
        ++s;
    }
}
}  // namespace

void Netlist::Run(const std::vector<std::uint32_t>& first, std::int32_t& waveCount,
                  std::uint64_t& evaluations) {
    // Each wave's elements carry the stamp before the wave's own, the first one's too.
    for (std::size_t k = 0; k < first.size(); ++k) {
        wave_[k] = first[k];
        stamps_[first[k]] = waveStamp_;
    }
    std::size_t size = first.size();
    const Element* elements = elements_.data();
    std::uint8_t* const* pins = pins_.data();
    const Step* steps = steps_.data();
    Pending* pending = pending_.data();
    std::uint32_t* wave = wave_.data();
    std::uint32_t* next = nextWave_.data();
    const Walk* allWalks = walks_.data();
    std::uint32_t* stamps = stamps_.data();
    // Counted in locals: a value byte stored through a pointer could be any of these members.
    std::uint32_t stamp = waveStamp_;
    std::int32_t waves = 0;
    std::uint64_t evaluated = 0;
    const Link* links = links_.data();
    bool linked = AllLinked(links, wave, size);
    while (size > 0) {
        if (linked) {
            PassState pass{wave, next, size, waves, stamp, evaluated};
            LinkedWaves(pass);
            wave = pass.wave;
            next = pass.next;
            size = pass.size;
            waves = pass.waves;
            stamp = pass.stamp;
            evaluated = pass.evaluated;
            linked = false;
            if (waves > LCircuit::kWaveLimit || size == 0) {
                break;
            }
        }
        ++waves;
        if (waves > LCircuit::kWaveLimit) {
            break;
        }
        ++stamp;
        if (stamp == 0) {
            // After 2^32 waves the stamps could repeat: start them afresh.
            std::fill(stamps_.begin(), stamps_.end(), 0);
            stamp = 1;
        }
        Scheduler sched{stamps, stamp, next, elements, 0, waves < LCircuit::kWaveLimit};
        // While the elements are early and their walks compiled, each is followed right after
        // its evaluation, up to a pin of an element of this wave, which would read it still to
        // come: from there on every evaluation comes first, as the lists have them.
        const std::uint32_t current = stamp - 1;
        const Step* resume = nullptr;
        const Step* resumeEnd = nullptr;
        std::uint8_t resumeValue = 0;
        std::size_t i = 0;
        for (; i < size; ++i) {
            const Element& e = elements[wave[i]];
            if (!e.direct) {
                break;
            }
            std::uint8_t* out = pins[e.pins + e.inputs + e.main];
            const std::uint8_t old = *out;
            Evaluate<Element, Op>(e, pins + e.pins);
            const std::uint8_t v = *out;
            if (v == old) {
                continue;
            }
            const Walk& w = allWalks[e.walks + e.main];
            const Step* s = steps + w.first;
            const Step* end = s + w.count;
            while (s < end) {
                if (*s->value == v) {
                    s += 1 + s->skip;
                    continue;
                }
                if ((s->target & kSink) != 0 && sched.absorb) {
                    *s->value = v;
                    sched.Absorb((s->target & ~kSink) - 1, v);
                } else if (s->target != 0) {
                    const std::uint32_t t = (s->target & ~kSink) - 1;
                    const std::uint32_t at = stamps[t];
                    if (at == current) {
                        break;
                    }
                    *s->value = v;
                    if (at != stamp) {
                        stamps[t] = stamp;
                        *sched.end++ = t;
                    }
                } else {
                    *s->value = v;
                }
                ++s;
            }
            if (s < end) {
                resume = s;
                resumeEnd = end;
                resumeValue = v;
                ++i;
                break;
            }
        }
        Pending* pendingEnd = pending;
        for (; i < size; ++i) {
            const Element& e = elements[wave[i]];
            std::uint8_t* const* outs = pins + e.pins + e.inputs;
            const Walk* walks = allWalks + e.walks;
            if (e.early) {
                const std::uint8_t old = *outs[0];
                Evaluate<Element, Op>(e, pins + e.pins);
                if (*outs[0] != old) {
                    *pendingEnd++ = {walks, old, true};
                }
                continue;
            }
            Pending* at = pendingEnd;
            for (std::uint8_t o = 0; o < e.outputs; ++o) {
                *pendingEnd++ = {walks + o, *outs[o], false};
            }
            Evaluate<Element, Op>(e, pins + e.pins);
            // Nothing is followed from a lamp.
            if (e.lamp) {
                pendingEnd = at;
            }
        }
        evaluated += size;
        if (resume != nullptr) {
            FollowSteps(resume, resumeEnd, resumeValue, sched);
        }
        for (const Pending* p = pending; p < pendingEnd; ++p) {
            const Walk& w = *p->walk;
            const std::uint8_t v = *w.value;
            if (!p->decided && v == p->old) {
                continue;
            }
            if (!w.compiled) {
                sched = FollowThroughItems(w.pin, sched);
                continue;
            }
            FollowSteps(steps + w.first, steps + w.first + w.count, v, sched);
        }
        size = static_cast<std::size_t>(sched.end - next);
        std::swap(wave, next);
        linked = AllLinked(links, wave, size);
        evaluated += sched.absorbed;
        if (size == 0 && sched.absorbed > 0) {
            SinksAlone(waves, stamp);
        }
    }
    waveStamp_ = stamp;
    waveCount = waves;
    evaluations += evaluated;
}

// Waves of linked elements alone, without the lists, for as long as the next wave is one too:
// each element followed to its pins right after its evaluation, while none of them belongs to
// an element of this wave, which would read it still to come. Stops past the wave limit.
[[gnu::always_inline]] inline void Netlist::LinkedWaves(PassState& pass) {
    const Link* links = links_.data();
    const std::uintptr_t base = linkBase_;
    const Element* elements = elements_.data();
    std::uint8_t* const* pins = pins_.data();
    std::uint32_t* stamps = stamps_.data();
    std::uint8_t* olds = olds_.data();
    std::uint32_t* wave = pass.wave;
    std::uint32_t* next = pass.next;
    std::size_t size = pass.size;
    std::int32_t waves = pass.waves;
    std::uint32_t stamp = pass.stamp;
    std::uint64_t evaluated = pass.evaluated;
    auto at = [base](std::int32_t offset) -> std::uint8_t& {
        return *reinterpret_cast<std::uint8_t*>(
            base + static_cast<std::uintptr_t>(static_cast<std::intptr_t>(offset)));
    };
    auto evaluate =
        [ elements, pins, at ](std::uint32_t i, const Link& link) __attribute__((always_inline)) {
        if (link.op == Op::Other) {
            const Element& e = elements[i];
            Evaluate<Element, Op>(e, pins + e.pins);
        } else {
            EvaluateRule(
                link.op, link.inputs, link.op == Op::Source ? link.state : nullptr,
                [&link, at](std::uint8_t k) -> std::uint8_t& { return at(link.in[k]); },
                [&link, at]() -> std::uint8_t& { return at(link.out); });
        }
    };
    bool linked = true;
    while (size > 0 && linked) {
        ++waves;
        if (waves > LCircuit::kWaveLimit) {
            break;
        }
        ++stamp;
        if (stamp == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            stamp = 1;
        }
        const std::uint32_t current = stamp - 1;
        // The last wave the limit lets run lists its sinks instead.
        const bool absorb = waves < LCircuit::kWaveLimit;
        std::uint32_t* end = next;
        std::uint32_t absorbed = 0;
        // The pins of one element, reached with v.
        auto follow = [&](const Link& link, std::uint8_t v) __attribute__((always_inline)) {
            for (std::uint32_t j = 0; j < link.steps; ++j) {
                std::uint8_t& to = at(link.to[j]);
                if (to == v) {
                    continue;
                }
                to = v;
                const std::uint32_t t = link.target[j];
                if ((link.sinks >> j & 1) != 0 && absorb) {
                    *elements[t].state = v;
                    if (stamps[t] != stamp) {
                        stamps[t] = stamp;
                        ++absorbed;
                    }
                    continue;
                }
                if (stamps[t] != stamp) {
                    stamps[t] = stamp;
                    *end++ = t;
                    linked = linked & (links[t].op != Op::Unlinked);
                }
            }
        };
        std::size_t k = 0;
        for (; k < size; ++k) {
            const std::uint32_t i = wave[k];
            const Link& link = links[i];
            std::uint8_t& out = at(link.out);
            const std::uint8_t old = out;
            if (link.op == Op::Not) {
                out = at(link.in[0]) == kLow ? kHigh : kLow;
            } else {
                evaluate(i, link);
            }
            const std::uint8_t v = out;
            if (v == old) {
                continue;
            }
            if (link.steps == 1 && link.sinks == 0) {
                // As below, for the one pin of a chain.
                std::uint8_t& to = at(link.to[0]);
                if (to == v) {
                    continue;
                }
                const std::uint32_t t = link.target[0];
                const std::uint32_t seen = stamps[t];
                if (seen == current) {
                    olds[k] = old;
                    break;
                }
                to = v;
                if (seen != stamp) {
                    stamps[t] = stamp;
                    *end++ = t;
                    linked = linked & (links[t].op != Op::Unlinked);
                }
                continue;
            }
            // A pin of this wave's elements leaves the element to the lists, whole.
            bool clash = false;
            for (std::uint32_t j = 0; j < link.steps; ++j) {
                const bool absorbed = (link.sinks >> j & 1) != 0 && absorb;
                clash = clash ||
                        (at(link.to[j]) != v && !absorbed && stamps[link.target[j]] == current);
            }
            if (clash) {
                olds[k] = old;
                break;
            }
            follow(link, v);
        }
        evaluated += size;
        if (k < size) {
            // The rest as the lists would: every evaluation before any follow.
            for (std::size_t j = k + 1; j < size; ++j) {
                const Link& link = links[wave[j]];
                olds[j] = at(link.out);
                evaluate(wave[j], link);
            }
            for (; k < size; ++k) {
                const Link& link = links[wave[k]];
                const std::uint8_t v = at(link.out);
                if (v != olds[k]) {
                    follow(link, v);
                }
            }
        }
        size = static_cast<std::size_t>(end - next);
        std::swap(wave, next);
        evaluated += absorbed;
        if (size == 0 && absorbed > 0) {
            SinksAlone(waves, stamp);
        }
    }
    pass = {wave, next, size, waves, stamp, evaluated};
}

// A wave of sinks alone, already evaluated, ends the pass.
void Netlist::SinksAlone(std::int32_t& waves, std::uint32_t& stamp) {
    ++waves;
    ++stamp;
    if (stamp == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp = 1;
    }
}

// Depth first in wire-list order, with an explicit stack so long chains cannot overflow it.
// The stack holds only connections that pass values on; input pins just schedule their owner.
Netlist::Scheduler Netlist::FollowThroughItems(LConnection* c, Scheduler sched) {
    stack_.clear();
    LConnection* from = c;
    std::size_t next = 0;
    for (;;) {
        if (next < from->wires_.size()) {
            LConnection* d = from->wires_[next++]->Transfer(*from);
            if (d == nullptr) {
                continue;
            }
            if (d->IsInput) {
                const std::uint32_t index = d->Owner->netIndex_;
                if (sched.absorb && elements_[index].sink) {
                    sched.Absorb(index, d->Value);
                } else {
                    sched.Add(index);
                }
                continue;
            }
            stack_.push_back({from, next});
            from = d;
            next = 0;
            continue;
        }
        if (stack_.empty()) {
            return sched;
        }
        from = stack_.back().c;
        next = stack_.back().next;
        stack_.pop_back();
    }
}
