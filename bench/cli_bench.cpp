// SPDX-License-Identifier: GPL-3.0-or-later
// wirewright-cli "run --quiet --stats" on a large generated circuit, loading included, and
// "test" on a class of 1,000 full adders with the 8-row vector file of the example. Run by
// hand:
//   build/bench/ww_cli_bench
// To run the same circuit through the command-line tool, or through another simulator:
//   build/bench/ww_cli_bench --write-circuit big.cir
//   build/src/cli/wirewright-cli run big.cir --ticks 1000 --quiet --stats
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
#include "elements/ClockGate.h"
#include "elements/JKFlipFlop.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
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
}  // namespace

int main(int argc, char** argv) {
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
