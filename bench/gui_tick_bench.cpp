// SPDX-License-Identifier: GPL-3.0-or-later
// Ticks per second of a running sheet at speed 1000 (a 1 ms timer), through the real runner
// thread, the queued hand-over to the event loop, the tick and the drawing onto the sheet's
// surface, with and without the timing diagram recording 100 traces. Also how long a queued call
// waits meanwhile, which is what mouse and menu events wait for, and whether edits made while the
// sheet runs make a tick late. Run by hand (offscreen unless a display is named):
//   build/bench/ww_gui_tick_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "SilentHost.h"
#include "elements/ClockGate.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "platform/Prompts.h"
#include "platform/QtDispatcher.h"
#include "sheet/CirForm.h"

namespace {

// With the program's own prompts.
class BenchHost : public SilentHost {
  public:
    ww::Prompts& UserPrompts() override { return prompts_; }

  private:
    ww::QtPrompts prompts_;
};

// One clock driving 20 chains of 500 NOT gates, each ending in a lamp, laid out over the whole
// sheet: 10,000 gates that all change on every tick.
void BuildNotChains(TCircuitWindow& sheet) {
    LCircuit& c = *sheet.Circuit;
    int slot = 0;
    const auto put = [&slot](LGate* g) {
        g->Place(10 + (slot % 90) * 27, 10 + (slot / 90) * 20, false);
        ++slot;
        return g;
    };
    LClockGate* clock = c.NewClock();
    put(clock);
    for (int chain = 0; chain < 20; ++chain) {
        LConnection* prev = clock->Output(0);
        for (int i = 0; i < 500; ++i) {
            LNotGate* n = c.NewNotGate();
            put(n);
            c.NewWire(prev, n->Input(0));
            prev = n->Output(0);
        }
        LOutputGate* lamp = c.NewOutputGate();
        put(lamp);
        c.NewWire(prev, lamp->Input(0));
    }
}

// The program's own event loop, which sleeps while nothing is due.
void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The example counter with its reset switch turned off, so that it counts.
void OpenCounter(TCircuitWindow& sheet) {
    sheet.OpenCircuit(QStringLiteral(WW_EXAMPLES_DIR "/counter4.cir"));
    for (LGate* g : sheet.Circuit->Gates()) {
        if (auto* sw = dynamic_cast<LSwitchGate*>(g); sw != nullptr && sw->State == 0) {
            sw->Flip();
        }
    }
    sheet.Circuit->PropagateFromSwitches();
}

// The timing diagram's recording: the clocks and lamps, then element outputs in element order
// up to the number of traces.
void RecordTraces(TCircuitWindow& sheet, std::size_t traces) {
    LCircuit& c = *sheet.Circuit;
    sheet.Timing.Start(c);
    for (const LGate* g : c.Gates()) {
        for (const LConnection* out : g->Outputs()) {
            if (sheet.Timing.TraceCount() >= traces) {
                return;
            }
            sheet.Timing.AddConnection(c, *out);
        }
    }
}

// A sheet maximized in a shown 1024 x 768 area, as the main window holds one.
TCircuitWindow* ShowSheet(QMdiArea& area, BenchHost& host) {
    area.resize(1024, 768);
    area.show();
    auto* sheet = new TCircuitWindow(host);
    area.addSubWindow(sheet);
    sheet->showMaximized();
    return sheet;
}

void RunSheet(benchmark::State& state, void (*build)(TCircuitWindow&), bool values,
              std::size_t traces = 0) {
    BenchHost host;
    QMdiArea area;
    TCircuitWindow* sheet = ShowSheet(area, host);
    build(*sheet);
    sheet->SetDebug(values);
    if (traces > 0) {
        RecordTraces(*sheet, traces);
    }
    sheet->SetSpeed(1000);
    sheet->ToggleRun();

    // Every 10 ms a queued call notes how long it waited behind the ticks.
    double waitSum = 0;
    double waitMax = 0;
    int waits = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, &area, [&] {
        QElapsedTimer posted;
        posted.start();
        QMetaObject::invokeMethod(
            &area,
            [&, posted] {
                const double ms = static_cast<double>(posted.nsecsElapsed()) / 1e6;
                waitSum += ms;
                waitMax = std::max(waitMax, ms);
                ++waits;
            },
            Qt::QueuedConnection);
    });
    probe.start();

    Spin(200);
    const std::uint64_t before = sheet->TicksRun();
    waitSum = waitMax = 0;
    waits = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (auto _ : state) {
        Spin(1000);
    }
    const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    const double ticks = static_cast<double>(sheet->TicksRun() - before);
    sheet->ToggleRun();
    state.counters["ticks/s"] = ticks / seconds;
    state.counters["traces"] = static_cast<double>(sheet->Timing.TraceCount());
    state.counters["queued_wait_ms_mean"] = waits > 0 ? waitSum / waits : 0;
    state.counters["queued_wait_ms_max"] = waitMax;
}

// The ceiling: how often a bare 1 ms precise timer fires in the same event loop.
void BM_TimerAlone(benchmark::State& state) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    std::uint64_t timeouts = 0;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&timeouts] { ++timeouts; });
    timer.start();
    QElapsedTimer elapsed;
    elapsed.start();
    for (auto _ : state) {
        Spin(1000);
    }
    state.counters["timeouts/s"] =
        static_cast<double>(timeouts) / (static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
}
BENCHMARK(BM_TimerAlone)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// With the timing diagram recording 0 or 100 traces (the counter has fewer outputs: all of
// them), to compare the tick rates in one run.
void BM_CounterExample(benchmark::State& state) {
    RunSheet(state, &OpenCounter, state.range(0) != 0, static_cast<std::size_t>(state.range(1)));
}
BENCHMARK(BM_CounterExample)
    ->ArgNames({"values", "traces"})
    ->ArgsProduct({{0, 1}, {0, 100}})
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_TenThousandGates(benchmark::State& state) {
    RunSheet(state, &BuildNotChains, state.range(0) != 0, static_cast<std::size_t>(state.range(1)));
}
BENCHMARK(BM_TenThousandGates)
    ->ArgNames({"values", "traces"})
    ->ArgsProduct({{0, 1}, {0, 100}})
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Notes when each tick starts (the runner hands a tick over as a queued call to its
// dispatcher) and calls onTick after noting it, before the tick runs.
class TickWatch : public QObject {
  public:
    std::function<void()> onTick;
    std::uint64_t ticks = 0;
    std::uint64_t late = 0;  // started more than 1.5 ms after the one before
    double gapMax = 0;

    void Restart() {
        ticks = late = 0;
        gapMax = 0;
        last_ = -1;
        clock_.start();
    }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::MetaCall && qobject_cast<ww::QtDispatcher*>(target)) {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0) {
                const double gap = static_cast<double>(now - last_) / 1e6;
                gapMax = std::max(gapMax, gap);
                late += gap > 1.5 ? 1 : 0;
            }
            last_ = now;
            ++ticks;
            if (onTick) {
                onTick();
            }
        }
        return false;
    }

  private:
    QElapsedTimer clock_;
    qint64 last_ = -1;
};

// The 10,000 gates running at speed 1000 with an edit every N ticks (0: none), made between two
// ticks as a click would be: a NOT gate placed and wired to the output of a gate in one of the
// chains, then removed again, each followed by the passes an edit makes. The widest gap between
// two ticks' starts and the ticks that came late (over 1.5 ms after the one before) show whether
// an edit holds a tick up; edit_ms_max is the longest edit with its passes.
void BM_TenThousandGatesEdited(benchmark::State& state) {
    BenchHost host;
    QMdiArea area;
    TCircuitWindow* sheet = ShowSheet(area, host);
    BuildNotChains(*sheet);
    LCircuit& c = *sheet->Circuit;
    std::vector<LGate*> chainGates;
    for (LGate* g : c.Gates()) {
        if (dynamic_cast<LNotGate*>(g) != nullptr) {
            chainGates.push_back(g);
        }
    }
    const auto every = static_cast<std::uint64_t>(state.range(0));
    LGate* placed = nullptr;
    std::size_t next = 0;
    std::uint64_t edits = 0;
    double editMax = 0;
    const auto edit = [&] {
        QElapsedTimer took;
        took.start();
        if (placed == nullptr) {
            placed = c.NewNotGate();
            placed->Place(2400, 2400, false);
            next = (next + 997) % chainGates.size();
            c.NewWire(chainGates[next]->Output(0), placed->Input(0));
        } else {
            c.RemoveGate(placed);
            placed = nullptr;
        }
        c.PropagateFromSwitches();
        c.PropagateFromClocks();
        editMax = std::max(editMax, static_cast<double>(took.nsecsElapsed()) / 1e6);
        ++edits;
    };
    TickWatch watch;
    watch.onTick = [&] {
        if (every > 0 && watch.ticks % every == 0) {
            QMetaObject::invokeMethod(&area, edit, Qt::QueuedConnection);
        }
    };
    qApp->installEventFilter(&watch);
    sheet->SetSpeed(1000);
    sheet->ToggleRun();
    Spin(200);
    watch.Restart();
    edits = 0;
    editMax = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (auto _ : state) {
        Spin(1000);
    }
    const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    sheet->ToggleRun();
    qApp->removeEventFilter(&watch);
    state.counters["ticks/s"] = static_cast<double>(watch.ticks) / seconds;
    state.counters["tick_gap_ms_max"] = watch.gapMax;
    state.counters["late_ticks"] = static_cast<double>(watch.late);
    state.counters["edits"] = static_cast<double>(edits);
    state.counters["edit_ms_max"] = editMax;
}
BENCHMARK(BM_TenThousandGatesEdited)
    ->ArgName("edit_every")
    ->Arg(0)
    ->Arg(10)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// What one recorded tick of 100 traces costs, and one tick of the 10,000 gates without drawing
// (the least a tick costs), in the same run: their ratio bounds what recording takes of the
// runner's rate.
void BM_RecordHundredTraces(benchmark::State& state) {
    BenchHost host;
    QMdiArea area;
    auto* sheet = new TCircuitWindow(host);
    area.addSubWindow(sheet);
    BuildNotChains(*sheet);
    RecordTraces(*sheet, 100);
    LCircuit& c = *sheet->Circuit;
    for (auto _ : state) {
        sheet->Timing.Record(c);
    }
    state.counters["traces"] = static_cast<double>(sheet->Timing.TraceCount());
}
BENCHMARK(BM_RecordHundredTraces);

void BM_TenThousandGatesTickUndrawn(benchmark::State& state) {
    BenchHost host;
    QMdiArea area;
    auto* sheet = new TCircuitWindow(host);
    area.addSubWindow(sheet);
    BuildNotChains(*sheet);
    LCircuit& c = *sheet->Circuit;
    for (auto _ : state) {
        c.AdvanceClocks();
        c.PropagateFromClocks();
    }
}
BENCHMARK(BM_TenThousandGatesTickUndrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
