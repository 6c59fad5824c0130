// SPDX-License-Identifier: GPL-3.0-or-later
// wirewright-cli "run --quiet --stats" on a large generated circuit, loading included, "run
// --quiet" on a 1,000-bit counter, and "test" on a class of 1,000 full adders with the 8-row
// vector file of the example. Run by hand:
//   build/bench/ww_cli_bench
// To run the same circuit through the command-line tool, or through another simulator:
//   build/bench/ww_cli_bench --write-circuit big.cir
//   build/src/cli/wirewright-cli run big.cir --ticks 1000 --quiet --stats
// Circuits of one kind of work per tick, each also as Verilog whose "+ticks=N" run toggles its
// clock as often and prints the lamps at the end (bench/peer.sh times both):
//   build/bench/ww_cli_bench --write-peer-circuits DIR
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/Cli.h"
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
constexpr int kChains = 20;
constexpr int kChainLength = 500;
constexpr int kCounterBits = 32;

// Lays elements out row by row on the sheet, so the circuit also renders.
class Grid {
  public:
    template <class T>
    T* Put(T* g) {
        g->Place(10 + (slot_ % 90) * 27, 10 + (slot_ / 90) * 20, false);
        ++slot_;
        return g;
    }

  private:
    int slot_ = 0;
};

// One clock driving 20 chains of 500 NOT gates, each ending in a lamp, and a 32-bit ripple
// counter of JK flip-flops with a lamp on every bit: 10,000 NOT evaluations and a counter
// that ripples on every falling edge, per tick.
void BuildLargeCircuit(LCircuit& c) {
    Grid grid;
    LClockGate* clock = grid.Put(c.NewClock());
    LSwitchGate* one = grid.Put(c.NewSwitch());
    one->Flip();
    for (int chain = 0; chain < kChains; ++chain) {
        LConnection* prev = clock->Output(0);
        for (int i = 0; i < kChainLength; ++i) {
            LNotGate* n = grid.Put(c.NewNotGate());
            c.NewWire(prev, n->Input(0));
            prev = n->Output(0);
        }
        c.NewWire(prev, grid.Put(c.NewOutputGate())->Input(0));
    }
    LConnection* prev = clock->Output(0);
    for (int bit = 0; bit < kCounterBits; ++bit) {
        LJKFlipFlop* f = grid.Put(c.NewJKFlipFlop());
        c.NewWire(one->Output(0), f->Input(0));
        c.NewWire(one->Output(0), f->Input(2));
        c.NewWire(prev, f->Input(1));
        c.NewWire(f->Output(0), grid.Put(c.NewOutputGate())->Input(0));
        prev = f->Output(0);
    }
}

std::uint64_t Field(const std::string& stats, const std::string& name) {
    const auto at = stats.find(name + "=");
    return at == std::string::npos ? 0 : std::stoull(stats.substr(at + name.size() + 1));
}

void BM_RunQuietStats(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "ww_cli_bench_large.cir").string();
    {
        LCircuit c;
        BuildLargeCircuit(c);
        c.SaveToFile(path);
    }
    const std::vector<std::string> args = {
        "run", path, "--ticks", std::to_string(state.range(0)), "--quiet", "--stats"};
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (ww::cli::Main(args, out, err) != ww::cli::kExitOk) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        evaluations += Field(err.str(), "evaluations");
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RunQuietStats)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A 1,000-bit ripple counter of JK flip-flops (J = K = 1) on one clock with a lamp on every
// bit, through "run --quiet": the run loop with one row built, at the end.
void BuildCounter(LCircuit& c) {
    Grid grid;
    LClockGate* clock = grid.Put(c.NewClock());
    LSwitchGate* one = grid.Put(c.NewSwitch());
    one->Flip();
    LConnection* prev = clock->Output(0);
    for (int bit = 0; bit < 1000; ++bit) {
        LJKFlipFlop* f = grid.Put(c.NewJKFlipFlop());
        c.NewWire(one->Output(0), f->Input(0));
        c.NewWire(one->Output(0), f->Input(2));
        c.NewWire(prev, f->Input(1));
        c.NewWire(f->Output(0), grid.Put(c.NewOutputGate())->Input(0));
        prev = f->Output(0);
    }
}

void BM_RunCounterQuiet(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "ww_cli_bench_counter.cir").string();
    {
        LCircuit c;
        BuildCounter(c);
        c.SaveToFile(path);
    }
    const std::vector<std::string> args = {"run", path, "--ticks", std::to_string(state.range(0)),
                                           "--quiet"};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (ww::cli::Main(args, out, err) != ww::cli::kExitOk) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    state.counters["ticks/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RunCounterQuiet)->Arg(1000000)->Unit(benchmark::kMillisecond);

constexpr int kClassSize = 1000;

// "test fulladder.vec" on 1,000 copies of the full adder with --jobs N: files per second.
void BM_TestClass(benchmark::State& state) {
    const std::filesystem::path examples = WW_EXAMPLES_DIR;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ww_cli_bench_class";
    std::filesystem::create_directories(dir);
    std::vector<std::string> args = {"test", (examples / "fulladder.vec").string(), "--jobs",
                                     std::to_string(state.range(0))};
    for (int i = 0; i < kClassSize; ++i) {
        const std::filesystem::path copy = dir / ("student" + std::to_string(i) + ".cir");
        std::filesystem::copy_file(examples / "fulladder.cir", copy,
                                   std::filesystem::copy_options::overwrite_existing);
        args.push_back(copy.string());
    }
    std::uint64_t files = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (ww::cli::Main(args, out, err) != ww::cli::kExitOk) {
            state.SkipWithError((err.str() + out.str()).c_str());
            break;
        }
        files += kClassSize;
    }
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TestClass)
    ->Arg(1)
    ->Arg(static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->ArgName("jobs")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One circuit in both forms: the sheet's elements and the Verilog statements of the same gates.
struct PeerCircuit {
    LCircuit c;
    Grid grid;
    std::ostringstream body;
    std::vector<std::string> lamps;
    int nets = 0;

    // Appended, not prefixed: GCC 12 warns falsely about "n" + std::string at -O3.
    std::string Net() {
        std::string net = "n";
        net += std::to_string(nets++);
        return net;
    }
    void Lamp(LConnection* from, const std::string& net) {
        c.NewWire(from, grid.Put(c.NewOutputGate())->Input(0));
        lamps.push_back(net);
    }
    void Write(const std::filesystem::path& dir, const std::string& name) {
        c.SaveToFile((dir / (name + ".cir")).string());
        std::ofstream v(dir / (name + ".v"));
        v << "module top;\n  reg clk = 0;\n  reg one = 1;\n  reg zero = 0;\n";
        for (int i = 0; i < nets; ++i) {
            v << "  wire n" << i << ";\n";
        }
        v << body.str();
        v << "  integer t, ticks;\n  initial begin\n"
             "    if (!$value$plusargs(\"ticks=%d\", ticks)) ticks = 1000;\n"
             "    for (t = 0; t < ticks; t = t + 1) #1 clk = ~clk;\n    #1 $display(\"%b\", {";
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            v << (i > 0 ? ", " : "") << lamps[i];
        }
        v << "});\n    $finish;\n  end\nendmodule\n";
    }
};

void NotChains(PeerCircuit& p, int chains) {
    LClockGate* clock = p.grid.Put(p.c.NewClock());
    for (int chain = 0; chain < chains; ++chain) {
        LConnection* prev = clock->Output(0);
        std::string prevNet = "clk";
        for (int i = 0; i < kChainLength; ++i) {
            LNotGate* n = p.grid.Put(p.c.NewNotGate());
            p.c.NewWire(prev, n->Input(0));
            prev = n->Output(0);
            const std::string net = p.Net();
            p.body << "  not (" << net << ", " << prevNet << ");\n";
            prevNet = net;
        }
        p.Lamp(prev, prevNet);
    }
}

// The clock through one junction into 10,000 ANDs whose other input is a switch that is on.
void FanOut(PeerCircuit& p) {
    LClockGate* clock = p.grid.Put(p.c.NewClock());
    LSwitchGate* enable = p.grid.Put(p.c.NewSwitch());
    enable->Flip();
    LConnection* j = p.c.NewConnection();
    j->IsJunction = true;
    p.c.NewWire(clock->Output(0), j);
    for (int i = 0; i < 10000; ++i) {
        LAndGate* a = p.grid.Put(p.c.NewAndGate(2));
        p.c.NewWire(j, a->Input(0));
        p.c.NewWire(enable->Output(0), a->Input(1));
        const std::string net = p.Net();
        p.body << "  and (" << net << ", clk, one);\n";
        if (i == 9999) {
            p.Lamp(a->Output(0), net);
        }
    }
}

// A 200-bit ripple-carry adder of gates, B all ones and the clock on A's lowest bit, so that
// every tick ripples through every stage; a lamp on every sum bit and the carry out.
void RippleAdder(PeerCircuit& p) {
    LClockGate* clock = p.grid.Put(p.c.NewClock());
    LSwitchGate* b = p.grid.Put(p.c.NewSwitch());
    b->Flip();
    LSwitchGate* low = p.grid.Put(p.c.NewSwitch());
    LConnection* carry = low->Output(0);
    std::string carryNet = "zero";
    for (int bit = 0; bit < 200; ++bit) {
        LConnection* a = bit == 0 ? clock->Output(0) : low->Output(0);
        const std::string aNet = bit == 0 ? "clk" : "zero";
        auto gate = [&p](LGate* g, const char* kind, LConnection* in0, const std::string& net0,
                         LConnection* in1, const std::string& net1) {
            p.grid.Put(g);
            p.c.NewWire(in0, g->Input(0));
            p.c.NewWire(in1, g->Input(1));
            const std::string net = p.Net();
            p.body << "  " << kind << " (" << net << ", " << net0 << ", " << net1 << ");\n";
            return std::pair{g->Output(0), net};
        };
        const auto [x1, x1Net] = gate(p.c.NewXorGate(2), "xor", a, aNet, b->Output(0), "one");
        const auto [x2, x2Net] = gate(p.c.NewXorGate(2), "xor", x1, x1Net, carry, carryNet);
        const auto [a1, a1Net] = gate(p.c.NewAndGate(2), "and", a, aNet, b->Output(0), "one");
        const auto [a2, a2Net] = gate(p.c.NewAndGate(2), "and", x1, x1Net, carry, carryNet);
        const auto [o, oNet] = gate(p.c.NewOrGate(2), "or", a1, a1Net, a2, a2Net);
        p.Lamp(x2, x2Net);
        carry = o;
        carryNet = oNet;
    }
    p.Lamp(carry, carryNet);
}

// BuildCounter's circuit: each flip-flop toggles on its clock's falling edge.
void Counter(PeerCircuit& p) {
    LClockGate* clock = p.grid.Put(p.c.NewClock());
    LSwitchGate* one = p.grid.Put(p.c.NewSwitch());
    one->Flip();
    LConnection* prev = clock->Output(0);
    std::string prevNet = "clk";
    for (int bit = 0; bit < 1000; ++bit) {
        LJKFlipFlop* f = p.grid.Put(p.c.NewJKFlipFlop());
        p.c.NewWire(one->Output(0), f->Input(0));
        p.c.NewWire(one->Output(0), f->Input(2));
        p.c.NewWire(prev, f->Input(1));
        std::string q = "q";
        q += std::to_string(bit);
        p.body << "  reg " << q << " = 0;\n  always @(negedge " << prevNet << ") " << q << " <= ~"
               << q << ";\n";
        p.Lamp(f->Output(0), q);
        prev = f->Output(0);
        prevNet = q;
    }
}

void WritePeerCircuits(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const int chains : {2, 20}) {
        PeerCircuit p;
        NotChains(p, chains);
        p.Write(dir, "chains" + std::to_string(chains));
    }
    PeerCircuit fanOut;
    FanOut(fanOut);
    fanOut.Write(dir, "fanout");
    PeerCircuit adder;
    RippleAdder(adder);
    adder.Write(dir, "adder");
    PeerCircuit counter;
    Counter(counter);
    counter.Write(dir, "counter");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-peer-circuits") {
        WritePeerCircuits(argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--write-circuit") {
        LCircuit c;
        BuildLargeCircuit(c);
        c.SaveToFile(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
