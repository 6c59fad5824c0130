// SPDX-License-Identifier: GPL-3.0-or-later
// Engine speed on large circuits built with the engine's own API, each propagation case run by
// the circuit's engine (Own) and by the pointer-walking reference (Reference) in the same run,
// so that the two compare as a ratio. Run by hand:
//   build/bench/ww_engine_bench
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ReferenceEngine.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/JKFlipFlop.h"
#include "elements/NotGate.h"
#include "elements/OrGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "elements/XorGate.h"
#include "model/CirObj.h"

namespace {

// Runs passes on one circuit with either engine.
class Runner {
  public:
    // The circuit is held by reference and must outlive the Runner. An empty reference_ is what
    // selects the circuit's own engine in the methods below.
    Runner(LCircuit& c, bool reference) : c_(c) {
        if (reference) {
            reference_.emplace(c);
        }
    }
    void Clocks() {
        if (reference_) {
            reference_->PropagateFromClocks();
        } else {
            c_.PropagateFromClocks();
        }
    }
    void Switches() {
        if (reference_) {
            reference_->PropagateFromSwitches();
        } else {
            c_.PropagateFromSwitches();
        }
    }
    // The clocks advance through the circuit in both modes, so the two variants of a case differ
    // only in who propagates the change.
    void Tick() {
        c_.AdvanceClocks();
        Clocks();
    }

  private:
    LCircuit& c_;
    std::optional<ww::reference::Engine> reference_;
};

constexpr bool kOwn = false;
constexpr bool kReference = true;

// EvaluationCount keeps running over the circuit's life, so the caller takes its value after the
// warm-up passes and only the difference is reported. kIsRate then divides that by the measured
// time.
void ReportEvaluations(benchmark::State& state, const LCircuit& c, std::uint64_t before) {
    state.counters["evaluations/s"] = benchmark::Counter(
        static_cast<double>(c.EvaluationCount - before), benchmark::Counter::kIsRate);
}

// One clock driving parallel chains of 500 NOT gates: a wave of one gate per chain.
template <bool reference>
void BM_NotChains(benchmark::State& state) {
    LCircuit c;
    LClockGate* clock = c.NewClock();
    for (int chain = 0; chain < state.range(0); ++chain) {
        LConnection* prev = clock->Output(0);
        for (int i = 0; i < 500; ++i) {
            LNotGate* n = c.NewNotGate();
            c.NewWire(prev, n->Input(0));
            prev = n->Output(0);
        }
    }
    Runner run(c, reference);
    run.Tick();
    const std::uint64_t before = c.EvaluationCount;
    for (auto _ : state) {
        run.Tick();
    }
    ReportEvaluations(state, c, before);
}
BENCHMARK(BM_NotChains<kOwn>)->Name("NotChains/Own")->Arg(1)->Arg(2)->Arg(20);
BENCHMARK(BM_NotChains<kReference>)->Name("NotChains/Reference")->Arg(1)->Arg(2)->Arg(20);

// One clock driving two-input AND gates through one junction: one wave of them all.
template <bool reference>
void BM_FanOut(benchmark::State& state) {
    auto c = std::make_unique<LCircuit>();
    LClockGate* clock = c->NewClock();
    LSwitchGate* enable = c->NewSwitch();
    // With the switch on, each AND output follows the clock. With it off, the outputs would stay 0
    // whatever the clock did.
    enable->Flip();
    LConnection* j = c->NewConnection();
    j->IsJunction = true;
    c->NewWire(clock->Output(0), j);
    for (int i = 0; i < state.range(0); ++i) {
        LAndGate* a = c->NewAndGate(2);
        c->NewWire(j, a->Input(0));
        c->NewWire(enable->Output(0), a->Input(1));
    }
    Runner run(*c, reference);
    // The switch's level has to reach the second inputs before the clock's changes are measured,
    // hence a switch pass first and then a warm-up tick.
    run.Switches();
    run.Tick();
    const std::uint64_t before = c->EvaluationCount;
    for (auto _ : state) {
        run.Tick();
    }
    ReportEvaluations(state, *c, before);
    // ru_maxrss is the peak of the whole process and never falls, so a case run after a larger one
    // shows at least that one's peak. Linux gives it in kilobytes, hence the division by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_FanOut<kOwn>)->Name("FanOut/Own")->Arg(10000)->Arg(100000);
BENCHMARK(BM_FanOut<kReference>)->Name("FanOut/Reference")->Arg(10000)->Arg(100000);

// A 200-bit ripple-carry adder of XOR/AND/OR gates whose lowest input switch flips.
template <bool reference>
void BM_RippleAdder(benchmark::State& state) {
    LCircuit c;
    LSwitchGate* lowest = nullptr;
    LConnection* carry = nullptr;
    for (int bit = 0; bit < 200; ++bit) {
        LSwitchGate* a = c.NewSwitch();
        LSwitchGate* b = c.NewSwitch();
        if (bit == 0) {
            lowest = a;
        }
        b->Flip();  // B all ones: a change at the bottom ripples through every stage
        LXorGate* x1 = c.NewXorGate(2);
        LXorGate* x2 = c.NewXorGate(2);
        LAndGate* a1 = c.NewAndGate(2);
        LAndGate* a2 = c.NewAndGate(2);
        LOrGate* o = c.NewOrGate(2);
        c.NewWire(a->Output(0), x1->Input(0));
        c.NewWire(b->Output(0), x1->Input(1));
        c.NewWire(a->Output(0), a1->Input(0));
        c.NewWire(b->Output(0), a1->Input(1));
        c.NewWire(x1->Output(0), x2->Input(0));
        c.NewWire(x1->Output(0), a2->Input(0));
        if (carry != nullptr) {
            c.NewWire(carry, x2->Input(1));
            c.NewWire(carry, a2->Input(1));
        } else {
            // Only bit 0 has no carry from below. It gets a switch of its own, which is never
            // flipped and so holds the carry in at 0.
            LSwitchGate* cin = c.NewSwitch();
            c.NewWire(cin->Output(0), x2->Input(1));
            c.NewWire(cin->Output(0), a2->Input(1));
        }
        c.NewWire(a1->Output(0), o->Input(0));
        c.NewWire(a2->Output(0), o->Input(1));
        carry = o->Output(0);
    }
    Runner run(c, reference);
    run.Switches();
    const std::uint64_t before = c.EvaluationCount;
    for (auto _ : state) {
        // The flips alternate between two states. With A = 0 the sum is all ones and the carry out
        // 0. With A = 1, bit 0 generates a carry, each later stage passes it on because its x1 is
        // 1, and the sum becomes 0 with carry out 1. The next flip takes it all back, so every
        // iteration crosses all 200 stages.
        lowest->Flip();
        run.Switches();
    }
    ReportEvaluations(state, c, before);
}
BENCHMARK(BM_RippleAdder<kOwn>)->Name("RippleAdder/Own");
BENCHMARK(BM_RippleAdder<kReference>)->Name("RippleAdder/Reference");

// A 1,000-bit ripple counter of JK flip-flops (J = K = 1) on one clock, a lamp on every bit.
template <bool reference>
void BM_RippleCounter(benchmark::State& state) {
    LCircuit c;
    LClockGate* clock = c.NewClock();
    LSwitchGate* one = c.NewSwitch();
    one->Flip();
    LConnection* prev = clock->Output(0);
    for (int i = 0; i < 1000; ++i) {
        LJKFlipFlop* f = c.NewJKFlipFlop();
        // Inputs 0 and 2 are J and K, input 1 is the clock. Each stage is clocked by the output of
        // the one before, so bit 0 toggles on every second tick, bit 1 on every fourth, and a long
        // ripple is rare.
        c.NewWire(one->Output(0), f->Input(0));
        c.NewWire(one->Output(0), f->Input(2));
        c.NewWire(prev, f->Input(1));
        c.NewWire(f->Output(0), c.NewOutputGate()->Input(0));
        prev = f->Output(0);
    }
    Runner run(c, reference);
    // J and K must be 1 before the first tick, or the flip-flops would not toggle from the start.
    run.Switches();
    const std::uint64_t before = c.EvaluationCount;
    for (auto _ : state) {
        run.Tick();
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ReportEvaluations(state, c, before);
}
BENCHMARK(BM_RippleCounter<kOwn>)->Name("RippleCounter/Own");
BENCHMARK(BM_RippleCounter<kReference>)->Name("RippleCounter/Reference");

// A chain of two-input AND gates from a switch, whose passes have nothing to do.
LConnection* BuildAndChain(LCircuit& c, std::int64_t length) {
    LSwitchGate* s = c.NewSwitch();
    LConnection* prev = s->Output(0);
    for (std::int64_t i = 0; i < length; ++i) {
        LAndGate* a = c.NewAndGate(2);
        c.NewWire(prev, a->Input(0));
        prev = a->Output(0);
    }
    c.PropagateFromSwitches();
    return prev;
}

// An edit (a wire made or removed) and the pass after it, which patches the netlist, on a
// circuit whose pass itself has nothing to do.
void BM_EditThenPass(benchmark::State& state) {
    LCircuit c;
    LConnection* prev = BuildAndChain(c, state.range(0));
    LConnection* end = c.NewConnection();
    LWire* w = nullptr;
    for (auto _ : state) {
        if (w == nullptr) {
            w = c.NewWire(prev, end);
        } else {
            c.RemoveWire(w);
            w = nullptr;
        }
        c.PropagateFromClocks();
    }
}
BENCHMARK(BM_EditThenPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// An element placed and wired to a gate in the middle of the chain, then removed again, each
// followed by a pass.
void BM_PlaceOrRemoveThenPass(benchmark::State& state) {
    LCircuit c;
    BuildAndChain(c, state.range(0));
    LGate* middle = nullptr;
    std::int64_t i = 0;
    for (LGate* g : c.Gates()) {
        if (i++ == state.range(0) / 2) {
            middle = g;
        }
    }
    LGate* placed = nullptr;
    for (auto _ : state) {
        if (placed == nullptr) {
            placed = c.NewNotGate();
            c.NewWire(middle->Output(0), placed->Input(0));
        } else {
            c.RemoveGate(placed);
            placed = nullptr;
        }
        c.PropagateFromClocks();
    }
}
BENCHMARK(BM_PlaceOrRemoveThenPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A full build of the netlist and the pass after it: what edits too big to patch cost.
void BM_BuildThenPass(benchmark::State& state) {
    LCircuit c;
    BuildAndChain(c, state.range(0));
    for (auto _ : state) {
        c.DropNetlist();
        c.PropagateFromClocks();
    }
}
BENCHMARK(BM_BuildThenPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Saving, loading and destroying a 100,000-element circuit.
std::unique_ptr<LCircuit> BigCircuit() {
    // The switch and 99,999 NOT gates make 100,000 elements. The gates stand 100 to a row: i = 250
    // lands at x = 10 + 50 * 25 = 1260, y = 10 + 2 * 20 = 50.
    auto c = std::make_unique<LCircuit>();
    LSwitchGate* s = c->NewSwitch();
    LConnection* prev = s->Output(0);
    for (int i = 0; i < 99999; ++i) {
        LNotGate* n = c->NewNotGate();
        n->Place(10 + (i % 100) * 25, 10 + (i / 100) * 20, false);
        c->NewWire(prev, n->Input(0));
        prev = n->Output(0);
    }
    return c;
}

const std::string& BigFile() {
    // The static's initializer runs once, on first use, so either benchmark can be run alone and
    // still find the file. Saving writes the same circuit to the same path, which leaves the
    // load's input unchanged.
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / "ww-bench-100k.cir").string();
        BigCircuit()->SaveToFile(p);
        return p;
    }();
    return path;
}

void BM_Save100k(benchmark::State& state) {
    auto c = BigCircuit();
    const std::string p = BigFile();
    for (auto _ : state) {
        c->SaveToFile(p);
    }
}
BENCHMARK(BM_Save100k)->Unit(benchmark::kMillisecond);

void BM_Load100k(benchmark::State& state) {
    const std::string p = BigFile();
    for (auto _ : state) {
        auto c = std::make_unique<LCircuit>();
        c->LoadFromFile(p);
        // Destroying the loaded circuit is kept out of the load time; BM_Destroy100k measures that
        // separately.
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load100k)->Unit(benchmark::kMillisecond);

void BM_Destroy100k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto c = BigCircuit();
        state.ResumeTiming();
        // The reset is the only timed step. It leaves c null, so nothing remains to be destroyed
        // at the end of the scope.
        c.reset();
    }
}
BENCHMARK(BM_Destroy100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
