// SPDX-License-Identifier: GPL-3.0-or-later
// A full repaint of a sheet (white, then every element, wire and junction) onto a raster
// canvas the size of the whole sheet, the largest surface a sheet window can have, and onto one
// of 1280 x 1024 at the top left; and the repaint of a window onto a far larger sheet. Run by
// hand:
//   build/bench/ww_paint_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "elements/AndGate.h"
#include "elements/NotGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/RasterCanvas.h"

namespace {

constexpr int kSheet = 2500;
constexpr int kGates = 10000;

// Gates 25 pixels apart, 100 to a row, over the whole sheet.
std::vector<LAndGate*> GateGrid(LCircuit& c) {
    std::vector<LAndGate*> gates;
    for (int i = 0; i < kGates; ++i) {
        LAndGate* g = c.NewAndGate(2);
        g->Place(2 + (i % 100) * 25, 2 + (i / 100) * 25, false);
        gates.push_back(g);
    }
    return gates;
}

// Every gate's output wired to both inputs of a gate far across the sheet: 20,000 wires whose
// routes run over most of it.
void LongWires(LCircuit& c) {
    const std::vector<LAndGate*> gates = GateGrid(c);
    for (int i = 0; i < kGates; ++i) {
        const int row = i / 100;
        const int column = i % 100;
        LAndGate* far = gates[static_cast<std::size_t>(((99 - row) * 100 + (99 - column)))];
        c.NewWire(gates[static_cast<std::size_t>(i)]->Output(0), far->Input(0));
        c.NewWire(gates[static_cast<std::size_t>(i)]->Output(0), far->Input(1));
    }
}

// Each gate wired to its right-hand neighbour: the wires of an ordinary drawing.
void ShortWires(LCircuit& c) {
    const std::vector<LAndGate*> gates = GateGrid(c);
    for (int i = 0; i + 1 < kGates; ++i) {
        if (i % 100 != 99) {
            c.NewWire(gates[static_cast<std::size_t>(i)]->Output(0),
                      gates[static_cast<std::size_t>(i + 1)]->Input(0));
        }
    }
}

void Repaint(benchmark::State& state, void (*build)(LCircuit&), bool values) {
    LCircuit c;
    build(c);
    c.PropagateFromSwitches();
    RasterImage image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        image.Canvas().Fill(rgb::White);
        c.DrawAll(image.Canvas(), 0, 0, values);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}

void BM_RepaintLongWires(benchmark::State& state) {
    Repaint(state, &LongWires, false);
}
BENCHMARK(BM_RepaintLongWires)
    ->Args({kSheet, kSheet})
    ->Args({1280, 1024})
    ->Unit(benchmark::kMillisecond);

void BM_RepaintShortWires(benchmark::State& state) {
    Repaint(state, &ShortWires, false);
}
BENCHMARK(BM_RepaintShortWires)
    ->Args({kSheet, kSheet})
    ->Args({1280, 1024})
    ->Unit(benchmark::kMillisecond);

// 1,000 chains of a switch and 99 NOT gates, each joined to the next by a wire, and a junction
// on every tenth wire: 100,000 elements, 108,000 wires and 9,000 junctions in rows 40 pixels
// apart, of which an 800 x 600 window shows about 15 rows' beginnings.
void BM_RepaintWindowOnLargeSheet(benchmark::State& state) {
    LCircuit c;
    for (int chain = 0; chain < 1000; ++chain) {
        const int y = 40 + chain * 40;
        LGate* prev = c.NewSwitch();
        prev->Place(20, y, true);
        for (int i = 1; i < 100; ++i) {
            LGate* n = c.NewNotGate();
            n->Place(20 + i * 60, y, true);
            if (i % 10 == 0) {
                LConnection* j = c.NewConnection();
                j->IsJunction = true;
                j->SetPosition(n->X - 10, y + 7);
                c.NewWire(prev->Output(0), j);
                c.NewWire(j, n->Input(0));
            } else {
                c.NewWire(prev->Output(0), n->Input(0));
            }
            prev = n;
        }
    }
    c.PropagateFromSwitches();
    RasterImage image(800, 600);
    const int offX = static_cast<int>(state.range(0));
    const int offY = static_cast<int>(state.range(1));
    for (auto _ : state) {
        image.Canvas().Fill(rgb::White);
        c.DrawAll(image.Canvas(), offX, offY, true);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}
// The window at the sheet's top left, and scrolled to its middle.
BENCHMARK(BM_RepaintWindowOnLargeSheet)
    ->Args({0, 0})
    ->Args({2800, 20000})
    ->Unit(benchmark::kMillisecond);

// The selection's look: every wire dotted under inversion, drawn twice so the sheet is restored.
void BM_GhostLongWires(benchmark::State& state) {
    LCircuit c;
    LongWires(c);
    RasterImage image(kSheet, kSheet);
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const LWire* w : c.Wires()) {
                w->Draw(image.Canvas(), 0, 0, true, false);
            }
        }
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}
BENCHMARK(BM_GhostLongWires)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
