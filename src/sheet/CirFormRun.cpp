// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's run control: Run, Step, Stop, the speed, the value display and the timer that paces
// a running circuit.
#include <QAction>
#include <QMdiArea>
#include <QTimer>
#include <algorithm>

#include "CirForm.h"
#include "model/Exec.h"
#include "platform/ErrorReport.h"

TCircuitWindow::~TCircuitWindow() {
    // The runner's thread posts through runnerDispatcher_, so it has to end first.
    Runner.reset();
}

void TCircuitWindow::SetUpRunControl() {
    const auto handle = [this](QAction* item, void (TCircuitWindow::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] {
            ww::RunCommand(host_.UserPrompts(), this, [this, handler] { (this->*handler)(); });
        });
    };
    handle(RunMenu, &TCircuitWindow::RunMenuClick);
    handle(StepMenu, &TCircuitWindow::StepMenuClick);
    handle(StopMenu, &TCircuitWindow::StopMenuClick);

    CircuitTimer = new QTimer(this);
    CircuitTimer->setTimerType(Qt::PreciseTimer);
    connect(CircuitTimer, &QTimer::timeout, this, &TCircuitWindow::CircuitTimerTimer);
    SetSpeed(host_.GetCircuitSpeed());
}

void TCircuitWindow::RunMenuClick() {
    ToggleRun();
}
void TCircuitWindow::StepMenuClick() {
    StepCircuit();
}
void TCircuitWindow::StopMenuClick() {
    ToggleRun();
}

void TCircuitWindow::ToggleRun() {
    ClearSelection();
    AbandonPlacement();
    Running = !Running;
    UpdateRunControls(false);
    if (Running) {
        Runner = std::make_unique<LExecuteCircuit>(runnerDispatcher_, [this] {
            RunnerTick();
            Timing.Record(*Circuit);
        });
        // The timer only ever resumes a runner, so an idle sheet does without its wake-ups.
        CircuitTimer->start();
    } else if (Runner) {
        CircuitTimer->stop();
        Runner->Stop();
        Runner.reset();
    }
}

void TCircuitWindow::RunnerTick() {
    ++ticksRun_;
    if (Circuit->ShowValues && (Selection || EditState != esIdle)) {
        // Redrawing everything over the marks of an edit in progress (selection, ghosts, the
        // wire being drawn) would wipe them: repaint the sheet with them instead.
        Circuit->ShowValues = false;
        SimulationTick(*Circuit, SheetCanvas(), OffX(), OffY());
        Circuit->ShowValues = true;
        FormPaint();
        return;
    }
    SimulationTick(*Circuit, SheetCanvas(), OffX(), OffY());
}

void TCircuitWindow::StepCircuit() {
    SimulationStep(*Circuit, SheetCanvas(), OffX(), OffY());
    Timing.Record(*Circuit);
}

void TCircuitWindow::CircuitTimerTimer() {
    if (Runner) {
        Runner->Resume();
    }
}

void TCircuitWindow::SetSpeed(int speed) {
    CircuitTimer->setInterval(1001 - std::clamp(speed, 1, 1000));
}

void TCircuitWindow::SetDebug(bool on) {
    DebugMode = on;
    Circuit->ShowValues = on;
    Circuit->DrawAll(SheetCanvas(), OffX(), OffY(), on);
}

void TCircuitWindow::StopOnClose() {
    CircuitTimer->stop();
    if (Runner) {
        Runner->Stop();
        Runner.reset();
    }
    const bool wasRunning = Running;
    Running = false;
    // A sheet whose close then fails stays open, stopped: its controls must say so.
    if (wasRunning && mdiArea() != nullptr && mdiArea()->activeSubWindow() == this) {
        UpdateRunControls(false);
    }
}
