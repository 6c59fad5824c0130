// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit's engine against the pointer-walking reference, pass by pass, on seeded random
// circuits edited between passes, and against a twin whose netlist is built in full before every
// pass while the engine's own is patched edit by edit. WW_ENGINE_DIFF_SEEDS sets the number of
// seeds (64) for a longer run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ReferenceEngine.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/ClockedRSFlipFlop.h"
#include "elements/CounterElement.h"
#include "elements/DFlipFlop.h"
#include "elements/JKFlipFlop.h"
#include "elements/Kinds.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/RAMChip.h"
#include "elements/RSFlipFlop.h"
#include "elements/ShiftRegisterElement.h"
#include "elements/SwitchGate.h"
#include "elements/XorGate.h"
#include "model/CirObj.h"

namespace {

// Draws the same sequence of choices for both circuits of a pair.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : rng_(seed) {}
    // 0 .. n-1; n > 0.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

  private:
    std::mt19937 rng_;
};

std::vector<LConnection*> ConnectionsOf(const LCircuit& c) {
    return {c.Connections().begin(), c.Connections().end()};
}
std::vector<LGate*> GatesOf(const LCircuit& c) {
    return {c.Gates().begin(), c.Gates().end()};
}

// Every kind that can be placed, each input count of the basic gates its own.
const std::vector<const ElementKind*>& KindsToBuild() {
    static const std::vector<const ElementKind*> kinds = [] {
        std::vector<const ElementKind*> all;
        for (const ElementKind& k : ww::kinds::All()) {
            if (k.Create != nullptr) {
                all.push_back(&k);
            }
        }
        return all;
    }();
    return kinds;
}

// Every element kind, several of each input count, junctions, loose ends, and wires between
// any two connections: several drivers on a net, output to output, input to input, meshes of
// junctions, elements wired back into themselves.
void Build(LCircuit& c, Dice& dice) {
    const std::vector<const ElementKind*>& kinds = KindsToBuild();
    const std::size_t elements = 4 + dice.Below(40);
    for (std::size_t i = 0; i < elements; ++i) {
        LGate* g = kinds[dice.Below(kinds.size())]->Create(c);
        if (auto* s = dynamic_cast<LSwitchGate*>(g); s != nullptr && dice.OneIn(2)) {
            s->Flip();
        }
        ww::ChipStorage* storage = nullptr;
        if (auto* ram = dynamic_cast<LRAMChip*>(g)) {
            storage = &ram->Storage;
        } else if (auto* prom = dynamic_cast<LPROMChip*>(g)) {
            storage = &prom->Storage;
        }
        if (storage != nullptr) {
            for (auto& word : *storage) {
                for (std::int16_t& cell : word) {
                    cell = static_cast<std::int16_t>(static_cast<int>(dice.Below(3)) - 1);
                }
            }
        }
    }
    // Every circuit has a source of each kind, so both passes have work.
    c.NewSwitch();
    c.NewClock();
    const std::size_t junctions = dice.Below(12);
    for (std::size_t i = 0; i < junctions; ++i) {
        c.NewConnection()->IsJunction = true;
    }
    const std::size_t looseEnds = dice.Below(4);
    for (std::size_t i = 0; i < looseEnds; ++i) {
        c.NewConnection();
    }
    std::vector<LConnection*> all = ConnectionsOf(c);
    std::vector<LConnection*> junctionList;
    for (LConnection* x : all) {
        if (x->IsJunction) {
            junctionList.push_back(x);
        }
    }
    const std::size_t wires = all.size() / 2 + dice.Below(all.size() + 1);
    for (std::size_t i = 0; i < wires; ++i) {
        if (!junctionList.empty() && dice.OneIn(3)) {
            // Junctions meshed with each other and with pins.
            c.NewWire(junctionList[dice.Below(junctionList.size())], all[dice.Below(all.size())]);
        } else {
            c.NewWire(all[dice.Below(all.size())], all[dice.Below(all.size())]);
        }
    }
    // A ring that never settles: a NOT gate fed by a switch and by its own output.
    if (dice.OneIn(3)) {
        LNotGate* n = c.NewNotGate();
        LSwitchGate* s = c.NewSwitch();
        c.NewWire(n->Output(0), n->Input(0));
        c.NewWire(s->Output(0), n->Input(0));
    }
    // A ring of flip-flops on the clock.
    if (dice.OneIn(3)) {
        LClockGate* clock = c.NewClock();
        LConnection* prev = nullptr;
        LJKFlipFlop* first = nullptr;
        for (int i = 0; i < 3; ++i) {
            LJKFlipFlop* f = c.NewJKFlipFlop();
            c.NewWire(clock->Output(0), f->Input(1));
            if (prev != nullptr) {
                c.NewWire(prev, f->Input(0));
                c.NewWire(prev, f->Input(2));
            } else {
                first = f;
            }
            prev = f->Output(1);
        }
        c.NewWire(prev, first->Input(0));
        c.NewWire(prev, first->Input(2));
    }
}

// What a pass leaves besides the connection values: every element's own state.
std::string StateOf(const LCircuit& c) {
    std::ostringstream s;
    for (const LGate* g : c.Gates()) {
        s << g->ID << ':';
        if (const auto* x = dynamic_cast<const LSwitchGate*>(g)) {
            s << int{x->State};
        } else if (const auto* x = dynamic_cast<const LClockGate*>(g)) {
            s << int{x->State};
        } else if (const auto* x = dynamic_cast<const LOutputGate*>(g)) {
            s << int{x->State};
        } else if (const auto* x = dynamic_cast<const LRSFlipFlop*>(g)) {
            s << int{x->StoredQ} << int{x->StoredNotQ};
        } else if (const auto* x = dynamic_cast<const LClockedRSFlipFlop*>(g)) {
            s << int{x->StoredQ} << int{x->StoredNotQ};
        } else if (const auto* x = dynamic_cast<const LDFlipFlop*>(g)) {
            s << int{x->StoredQ} << int{x->StoredNotQ} << int{x->LastClock};
        } else if (const auto* x = dynamic_cast<const LJKFlipFlop*>(g)) {
            s << int{x->StoredQ} << int{x->StoredNotQ} << int{x->LastClock};
        } else if (const auto* x = dynamic_cast<const LCounterElement*>(g)) {
            s << x->Count << ',' << int{x->LastUp} << int{x->LastDown};
        } else if (const auto* x = dynamic_cast<const LShiftRegisterElement*>(g)) {
            s << int{x->LastClock};
        } else if (const auto* x = dynamic_cast<const LRAMChip*>(g)) {
            for (const auto& word : x->Storage) {
                for (std::int16_t cell : word) {
                    s << cell << ',';
                }
            }
        }
        s << ' ';
    }
    return s.str();
}

std::string ValuesOf(const LCircuit& c) {
    std::string v;
    for (const LConnection* x : c.Connections()) {
        v += std::to_string(x->ID) + '=' + std::to_string(int{x->Value}) + ' ';
    }
    return v;
}

// One circuit run by its own engine, its netlist patched after each edit; a twin run by the
// reference; and a second twin whose netlist is built in full for every pass.
struct Pair {
    std::unique_ptr<LCircuit> own = std::make_unique<LCircuit>();
    std::unique_ptr<LCircuit> twin = std::make_unique<LCircuit>();
    std::unique_ptr<LCircuit> fresh = std::make_unique<LCircuit>();
    std::unique_ptr<ww::reference::Engine> reference =
        std::make_unique<ww::reference::Engine>(*twin);

    void Same(const std::string& step) const {
        SCOPED_TRACE(step);
        for (const LCircuit* other : {twin.get(), fresh.get()}) {
            SCOPED_TRACE(other == twin.get() ? "against the reference" : "against a full build");
            ASSERT_EQ(own->WaveCount, other->WaveCount);
            ASSERT_EQ(own->EvaluationCount, other->EvaluationCount);
            ASSERT_EQ(ValuesOf(*own), ValuesOf(*other));
            ASSERT_EQ(StateOf(*own), StateOf(*other));
        }
    }
    void FromSwitches() {
        own->PropagateFromSwitches();
        reference->PropagateFromSwitches();
        fresh->DropNetlist();
        fresh->PropagateFromSwitches();
    }
    void FromClocks() {
        own->PropagateFromClocks();
        reference->PropagateFromClocks();
        fresh->DropNetlist();
        fresh->PropagateFromClocks();
    }
    // The same edit on all three.
    template <class Edit>
    void Each(Edit&& edit) {
        edit(*own);
        edit(*twin);
        edit(*fresh);
    }
    // All three replaced by what make gives for each, as Clear Circuit and Open do.
    template <class Make>
    void Replace(Make&& make) {
        reference.reset();
        own = make(*own);
        twin = make(*twin);
        fresh = make(*fresh);
        reference = std::make_unique<ww::reference::Engine>(*twin);
    }
};

// Ticks, switch flips, resets, storage edits, wiring edits, placements, loads and clears, the
// same on both, compared after every pass.
void RunSeed(std::uint32_t seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Pair p;
    p.Each([seed](LCircuit& c) {
        Dice d(seed);
        Build(c, d);
    });
    Dice dice(seed ^ 0x9e3779b9u);
    auto both = [&](auto&& edit) { p.Each(edit); };
    // What the sheet runs after an edit: every value reset first only after some of them.
    auto afterEdit = [&](const std::string& name, bool reset) {
        if (reset) {
            both([](LCircuit& c) { c.ResetConnectionValues(); });
        }
        p.FromSwitches();
        p.Same(name + ", switches");
        p.FromClocks();
        p.Same(name + ", clocks");
    };
    afterEdit("built", false);
    for (int step = 0; step < 30; ++step) {
        const std::string name = "step " + std::to_string(step);
        const std::size_t connections = p.own->Connections().size();
        switch (dice.Below(16)) {
            case 0:
            case 1:
            case 2: {
                both([](LCircuit& c) { c.AdvanceClocks(); });
                p.FromClocks();
                p.Same(name + ": tick");
                break;
            }
            case 3: {
                const std::size_t which = dice.Below(p.own->Switches().size());
                both([&](LCircuit& c) {
                    auto it = c.Switches().begin();
                    std::advance(it, static_cast<std::ptrdiff_t>(which));
                    static_cast<LSwitchGate*>(*it)->Flip();
                });
                p.FromSwitches();
                p.Same(name + ": flip");
                break;
            }
            case 4: {
                const std::size_t a = dice.Below(connections);
                const std::size_t b = dice.Below(connections);
                both([&](LCircuit& c) {
                    const std::vector<LConnection*> all = ConnectionsOf(c);
                    c.NewWire(all[a], all[b]);
                });
                afterEdit(name + ": wire made", true);
                break;
            }
            case 5: {
                if (p.own->Wires().empty()) {
                    break;
                }
                const std::size_t w = dice.Below(p.own->Wires().size());
                both([&](LCircuit& c) {
                    auto it = c.Wires().begin();
                    std::advance(it, static_cast<std::ptrdiff_t>(w));
                    c.RemoveWire(*it);
                });
                afterEdit(name + ": wire removed", true);
                break;
            }
            case 6: {
                const std::size_t g = dice.Below(p.own->Gates().size());
                both([&](LCircuit& c) {
                    LGate* victim = GatesOf(c)[g];
                    if (!victim->IsClock && !victim->IsSwitch) {
                        c.RemoveGate(victim);
                    }
                });
                afterEdit(name + ": element removed", true);
                break;
            }
            case 7: {
                // A word of every PROM and RAM chip edited, as the storage editor does.
                const std::size_t word = dice.Below(ww::kChipWords);
                const std::size_t bit = dice.Below(ww::kChipBits);
                both([&](LCircuit& c) {
                    for (LGate* x : c.Gates()) {
                        ww::ChipStorage* storage = nullptr;
                        if (auto* ram = dynamic_cast<LRAMChip*>(x)) {
                            storage = &ram->Storage;
                        } else if (auto* prom = dynamic_cast<LPROMChip*>(x)) {
                            storage = &prom->Storage;
                        }
                        if (storage != nullptr) {
                            std::int16_t& cell = (*storage)[word][bit];
                            cell = static_cast<std::int16_t>(cell == 1 ? 0 : 1);
                        }
                    }
                });
                afterEdit(name + ": storage edited", true);
                break;
            }
            case 8: {
                // An element placed and wired in, with no reset, as placing one does.
                const std::size_t kind = dice.Below(KindsToBuild().size());
                std::vector<std::size_t> ends;
                for (int i = 0; i < 3; ++i) {
                    ends.push_back(dice.Below(connections));
                }
                both([&](LCircuit& c) {
                    const std::vector<LConnection*> all = ConnectionsOf(c);
                    LGate* g = KindsToBuild()[kind]->Create(c);
                    std::vector<LConnection*> pins(g->Inputs().begin(), g->Inputs().end());
                    pins.insert(pins.end(), g->Outputs().begin(), g->Outputs().end());
                    for (std::size_t i = 0; i < ends.size() && i < pins.size(); ++i) {
                        c.NewWire(pins[i * 7 % pins.size()], all[ends[i]]);
                    }
                });
                afterEdit(name + ": element placed", false);
                break;
            }
            case 9: {
                both([](LCircuit& c) { c.ResetConnectionValues(); });
                p.FromSwitches();
                p.Same(name + ": reset, switches");
                p.FromClocks();
                p.Same(name + ": reset, clocks");
                break;
            }
            case 10: {
                // Saved and opened again: a new circuit, loaded into, with a netlist of its own.
                // A file holds no loose wire end (only a wire being drawn has one), nor a
                // wire from a connection to itself.
                both([](LCircuit& c) {
                    std::vector<LConnection*> loose;
                    for (LConnection* x : c.Connections()) {
                        if (x->Owner == nullptr && !x->IsJunction) {
                            loose.push_back(x);
                        }
                    }
                    for (LConnection* x : loose) {
                        c.RemoveConnection(x);
                    }
                    std::vector<LWire*> loops;
                    for (LWire* w : c.Wires()) {
                        if (w->First == w->Second) {
                            loops.push_back(w);
                        }
                    }
                    for (LWire* w : loops) {
                        c.RemoveWire(w);
                    }
                });
                p.Replace([](const LCircuit& old) {
                    auto c = std::make_unique<LCircuit>();
                    c->LoadFromBytes(old.SaveToBytes());
                    return c;
                });
                afterEdit(name + ": loaded", false);
                if (dice.OneIn(4)) {
                    // Cleared, then built up anew.
                    const std::uint32_t again = seed * 31u + static_cast<std::uint32_t>(step);
                    p.Replace([&](const LCircuit&) {
                        auto c = std::make_unique<LCircuit>();
                        Dice d(again);
                        Build(*c, d);
                        return c;
                    });
                    afterEdit(name + ": cleared and built", false);
                }
                break;
            }
            case 11: {
                // A junction meshed with pins and with another junction: often several drivers
                // on one net, or two nets joined.
                std::vector<std::size_t> ends;
                for (std::size_t i = 0, n = 2 + dice.Below(3); i < n; ++i) {
                    ends.push_back(dice.Below(connections));
                }
                both([&](LCircuit& c) {
                    const std::vector<LConnection*> all = ConnectionsOf(c);
                    LConnection* j = c.NewConnection();
                    j->IsJunction = true;
                    for (std::size_t e : ends) {
                        c.NewWire(j, all[e]);
                    }
                });
                afterEdit(name + ": junction meshed in", false);
                break;
            }
            case 12: {
                // A junction removed with its wires, which may split a net in parts.
                std::vector<std::size_t> junctions;
                for (std::size_t i = 0; const LConnection* x : p.own->Connections()) {
                    if (x->IsJunction) {
                        junctions.push_back(i);
                    }
                    ++i;
                }
                if (junctions.empty()) {
                    break;
                }
                const std::size_t which = junctions[dice.Below(junctions.size())];
                both([&](LCircuit& c) { c.RemoveConnection(ConnectionsOf(c)[which]); });
                afterEdit(name + ": junction removed", dice.OneIn(2));
                break;
            }
            case 13: {
                // A ring that hits the wave cap, fed from a pin of the circuit.
                const std::size_t feed = dice.Below(connections);
                both([&](LCircuit& c) {
                    LConnection* from = ConnectionsOf(c)[feed];
                    LNotGate* n = c.NewNotGate();
                    c.NewWire(n->Output(0), n->Input(0));
                    c.NewWire(from, n->Input(0));
                });
                afterEdit(name + ": ring placed", false);
                break;
            }
            case 14: {
                // A burst of wires made and removed and elements removed with no pass between.
                for (std::size_t i = 0, n = 2 + dice.Below(6); i < n; ++i) {
                    const std::size_t now = p.own->Connections().size();
                    const std::size_t wires = p.own->Wires().size();
                    const std::size_t a = dice.Below(now);
                    const std::size_t b = dice.Below(now);
                    const std::size_t what = dice.Below(4);
                    const std::size_t w = wires > 0 ? dice.Below(wires) : 0;
                    const std::size_t g = dice.Below(p.own->Gates().size());
                    both([&](LCircuit& c) {
                        if (what == 0 && wires > 0) {
                            auto it = c.Wires().begin();
                            std::advance(it, static_cast<std::ptrdiff_t>(w));
                            c.RemoveWire(*it);
                        } else if (what == 1) {
                            LGate* victim = GatesOf(c)[g];
                            if (!victim->IsClock && !victim->IsSwitch) {
                                c.RemoveGate(victim);
                            }
                        } else {
                            const std::vector<LConnection*> all = ConnectionsOf(c);
                            c.NewWire(all[a], all[b]);
                        }
                    });
                }
                afterEdit(name + ": burst of edits", dice.OneIn(2));
                break;
            }
            default: {
                // A value set from outside a pass, as a test bench would.
                const std::size_t a = dice.Below(connections);
                const auto v = static_cast<std::uint8_t>(dice.Below(2));
                both([&](LCircuit& c) { ConnectionsOf(c)[a]->Value = v; });
                p.FromClocks();
                p.Same(name + ": set value, clocks");
                break;
            }
        }
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

std::uint32_t SeedCount() {
    const char* text = std::getenv("WW_ENGINE_DIFF_SEEDS");
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 64;
}

// The seeds dealt out to a few tests, which the test runner can run side by side.
constexpr std::uint32_t kShards = 8;

class EngineAgainstReferenceSeeds : public testing::TestWithParam<std::uint32_t> {};

TEST_P(EngineAgainstReferenceSeeds, SameValuesStatesAndCountsAfterEveryPass) {
    for (std::uint32_t seed = 1 + GetParam(); seed <= SeedCount(); seed += kShards) {
        RunSeed(seed);
        if (HasFatalFailure()) {
            return;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Shard, EngineAgainstReferenceSeeds, testing::Range(0u, kShards));

// A switch driving a chain of junctions too long for recursion, ending in a wide fan-out.
void BuildLongChain(LCircuit& c) {
    LSwitchGate* s = c.NewSwitch();
    LConnection* prev = s->Output(0);
    for (int i = 0; i < 100000; ++i) {
        LConnection* j = c.NewConnection();
        j->IsJunction = true;
        c.NewWire(prev, j);
        prev = j;
    }
    for (int i = 0; i < 1000; ++i) {
        c.NewWire(prev, c.NewNotGate()->Input(0));
    }
}

// Long walks: a chain of junctions too long for recursion, and a wide fan-out.
TEST(EngineAgainstReference, LongJunctionChainAndWideFanOut) {
    Pair p;
    p.Each(BuildLongChain);
    for (int i = 0; i < 3; ++i) {
        p.FromSwitches();
        p.Same("pass " + std::to_string(i));
        p.Each([](LCircuit& c) { static_cast<LSwitchGate*>(c.Switches().front())->Flip(); });
    }
}

// Edits on a net far too big to patch: a second driver wired to the end of the long chain, an
// element hung on it, the driver taken off again.
TEST(EngineAgainstReference, EditsOnAHugeNet) {
    Pair p;
    p.Each(BuildLongChain);
    p.FromSwitches();
    p.Same("built");
    const auto chainEnd = [](LCircuit& c) {
        LConnection* end = nullptr;
        for (LConnection* x : c.Connections()) {
            if (x->IsJunction) {
                end = x;
            }
        }
        return end;
    };
    p.Each([&](LCircuit& c) {
        LSwitchGate* second = c.NewSwitch();
        second->Flip();
        c.NewWire(chainEnd(c), second->Output(0));
    });
    p.FromSwitches();
    p.Same("second driver");
    p.Each([&](LCircuit& c) { c.NewWire(c.NewOutputGate()->Input(0), chainEnd(c)); });
    p.FromSwitches();
    p.Same("lamp hung on");
    p.Each([](LCircuit& c) { static_cast<LSwitchGate*>(c.Switches().front())->Flip(); });
    p.FromSwitches();
    p.Same("first driver flipped");
    p.Each([](LCircuit& c) { c.RemoveGate(c.Switches().back()); });
    p.FromSwitches();
    p.Same("second driver removed");
}

// A running circuit edited between ticks for long: elements placed onto a clocked fan-out and
// wired into each other, the oldest removed, so that patched walks and removed records pile up
// far beyond one pass's worth.
TEST(EngineAgainstReference, LongRunOfEditsBetweenTicks) {
    Pair p;
    p.Each([](LCircuit& c) {
        LClockGate* clock = c.NewClock();
        LSwitchGate* s = c.NewSwitch();
        s->Flip();
        LConnection* fan = c.NewConnection();
        fan->IsJunction = true;
        c.NewWire(clock->Output(0), fan);
        // A bus that many outputs drive at once, read by a lamp.
        LConnection* bus = c.NewConnection();
        bus->IsJunction = true;
        c.NewWire(bus, c.NewOutputGate()->Input(0));
    });
    p.FromSwitches();
    p.Same("built");
    Dice dice(7);
    const std::vector<const ElementKind*>& kinds = KindsToBuild();
    for (int round = 0; round < 3000; ++round) {
        const std::string name = "round " + std::to_string(round);
        const std::size_t kind = dice.Below(kinds.size());
        const std::size_t placed = p.own->Gates().size() - 3;
        const std::size_t into = placed > 0 ? dice.Below(placed) : 0;
        const std::size_t pin = dice.Below(8);
        const bool drop = placed > 40;
        p.Each([&](LCircuit& c) {
            std::vector<LGate*> gates = GatesOf(c);
            std::vector<LConnection*> junctions;
            for (LConnection* x : c.Connections()) {
                if (x->IsJunction) {
                    junctions.push_back(x);
                }
            }
            LConnection* fan = junctions[0];
            LConnection* bus = junctions[1];
            LGate* g = kinds[kind]->Create(c);
            if (!g->Inputs().empty()) {
                c.NewWire(fan, g->Input(0));
            }
            if (g->Inputs().size() > 1) {
                c.NewWire(c.Switches().front()->Output(0), g->Input(1));
            }
            // Into an input of an earlier element (no loop: wires only run from newer to older
            // ones), or onto the bus as one more driver.
            if (!g->Outputs().empty() && placed > 0) {
                LGate* other = gates[3 + into];
                const auto ins = other->Inputs();
                LConnection* to = ins.empty() || pin == 0 ? bus : ins[pin % ins.size()];
                c.NewWire(g->Output(0), to);
            }
            if (drop) {
                c.RemoveGate(gates[3]);
            }
        });
        p.Each([](LCircuit& c) { c.AdvanceClocks(); });
        p.FromClocks();
        p.Same(name);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// A switch into a gate both straight and through a NOT, the gate into a NOT: the gate and a NOT
// that feeds it, or the gate and the NOT it feeds, land in one wave, where the earlier one's
// output must not reach the later one's input before the later one is evaluated. With
// secondPin, the feeding NOT drives another NOT first and the gate through its second wire, and
// the gate drives a lamp before the NOT after it: the pin of this wave comes up only at an
// element's second pin.
void CheckElementsFedFromTheirOwnWave(bool secondPin) {
    struct Case {
        const char* name;
        bool xorGate;
        bool notFirst;  // the switch wired to the NOT before the gate
    };
    for (const Case& t :
         {Case{"xor, not first", true, true}, Case{"xor, gate first", true, false},
          Case{"and, not first", false, true}, Case{"and, gate first", false, false}}) {
        SCOPED_TRACE(t.name);
        Pair p;
        p.Each([&t, secondPin](LCircuit& c) {
            LSwitchGate* s = c.NewSwitch();
            LNotGate* feed = c.NewNotGate();
            LGate* gate = t.xorGate ? static_cast<LGate*>(c.NewXorGate(2)) : c.NewAndGate(2);
            LNotGate* after = c.NewNotGate();
            LNotGate* aside = secondPin ? c.NewNotGate() : nullptr;
            if (t.notFirst) {
                c.NewWire(s->Output(0), feed->Input(0));
            }
            c.NewWire(s->Output(0), gate->Input(0));
            if (!t.notFirst) {
                c.NewWire(s->Output(0), feed->Input(0));
            }
            if (secondPin) {
                c.NewWire(feed->Output(0), aside->Input(0));
            }
            c.NewWire(feed->Output(0), gate->Input(1));
            if (secondPin) {
                c.NewWire(gate->Output(0), c.NewOutputGate()->Input(0));
            }
            c.NewWire(gate->Output(0), after->Input(0));
            c.NewWire(after->Output(0), c.NewOutputGate()->Input(0));
        });
        for (int pass = 0; pass < 4; ++pass) {
            p.FromSwitches();
            p.Same("pass " + std::to_string(pass));
            p.Each([](LCircuit& c) { static_cast<LSwitchGate*>(c.Switches().front())->Flip(); });
        }
    }
}

TEST(EngineAgainstReference, ElementsFedFromTheirOwnWave) {
    CheckElementsFedFromTheirOwnWave(false);
}

TEST(EngineAgainstReference, ElementsFedFromTheirOwnWaveThroughASecondPin) {
    CheckElementsFedFromTheirOwnWave(true);
}

// A NOT that drives a lamp and then a gate of its own wave: the gate must still read the NOT's
// value from before the wave, and the lamp, reached ahead of the gate's pin, count once in the
// next wave, from whichever end of the wave the NOT is evaluated.
TEST(EngineAgainstReference, ElementFedFromItsOwnWaveAfterALamp) {
    for (const bool notFirst : {true, false}) {
        SCOPED_TRACE(notFirst ? "not first" : "gate first");
        Pair p;
        p.Each([notFirst](LCircuit& c) {
            LSwitchGate* s = c.NewSwitch();
            LNotGate* feed = c.NewNotGate();
            LXorGate* gate = c.NewXorGate(2);
            if (notFirst) {
                c.NewWire(s->Output(0), feed->Input(0));
            }
            c.NewWire(s->Output(0), gate->Input(0));
            if (!notFirst) {
                c.NewWire(s->Output(0), feed->Input(0));
            }
            c.NewWire(feed->Output(0), c.NewOutputGate()->Input(0));
            c.NewWire(feed->Output(0), gate->Input(1));
            c.NewWire(gate->Output(0), c.NewOutputGate()->Input(0));
        });
        for (int pass = 0; pass < 4; ++pass) {
            p.FromSwitches();
            p.Same("pass " + std::to_string(pass));
            p.Each([](LCircuit& c) { static_cast<LSwitchGate*>(c.Switches().front())->Flip(); });
        }
    }
}

// A lamp whose pin two elements drive with different values, each through a wire of its own
// (or one through a junction): both reach it in one wave, and it counts once in the next.
TEST(EngineAgainstReference, LampReachedFromTwoOutputsInOneWave) {
    for (const bool junction : {false, true}) {
        SCOPED_TRACE(junction ? "through a junction" : "straight");
        Pair p;
        p.Each([junction](LCircuit& c) {
            LSwitchGate* s = c.NewSwitch();
            LNotGate* inverted = c.NewNotGate();
            LAndGate* same = c.NewAndGate(2);
            c.NewWire(s->Output(0), inverted->Input(0));
            c.NewWire(s->Output(0), same->Input(0));
            c.NewWire(s->Output(0), same->Input(1));
            LConnection* lamp = c.NewOutputGate()->Input(0);
            if (junction) {
                LConnection* j = c.NewConnection();
                j->IsJunction = true;
                c.NewWire(inverted->Output(0), j);
                c.NewWire(j, lamp);
            } else {
                c.NewWire(inverted->Output(0), lamp);
            }
            c.NewWire(same->Output(0), lamp);
        });
        for (int pass = 0; pass < 4; ++pass) {
            p.FromSwitches();
            p.Same("pass " + std::to_string(pass));
            p.Each([](LCircuit& c) { static_cast<LSwitchGate*>(c.Switches().front())->Flip(); });
        }
    }
}

// A chain drawn on a sheet that ran while still empty: every element comes in through a patch,
// the first of them before any element of the circuit was linked, and the clock ticks after
// every NOT or gate added.
TEST(EngineAgainstReference, ChainDrawnOnASheetThatRanEmpty) {
    Pair p;
    p.FromClocks();
    p.Same("empty");
    p.Each([](LCircuit& c) { c.NewClock(); });
    for (int i = 0; i < 40; ++i) {
        p.Each([i](LCircuit& c) {
            LConnection* end = c.Clocks().front()->Output(0);
            for (LGate* g : c.Gates()) {
                if (!g->Outputs().empty()) {
                    end = g->Output(0);
                }
            }
            LGate* g = i % 3 == 2 ? static_cast<LGate*>(c.NewXorGate(2)) : c.NewNotGate();
            c.NewWire(end, g->Input(0));
            if (g->Inputs().size() > 1) {
                c.NewWire(c.Clocks().front()->Output(0), g->Input(1));
            }
            if (i % 5 == 4) {
                c.NewWire(g->Output(0), c.NewOutputGate()->Input(0));
            }
        });
        p.Each([](LCircuit& c) { c.AdvanceClocks(); });
        p.FromClocks();
        p.Same("element " + std::to_string(i));
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
