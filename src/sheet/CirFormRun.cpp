// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's run control: Run, Step, Stop, the speed, the value display and the timer that paces
// a running circuit.
#include <QAction>
#include <QTimer>
#include <algorithm>

#include "CirForm.h"
#include "model/Exec.h"
#include "platform/ErrorReport.h"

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
    running_ = !running_;
    editor_->SetRunning(running_);
    UpdateRunControls(false);
    if (running_) {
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
    if (!Circuit->ShowValues) {
        // Only the clocks and the lamps are drawn: the screen takes up just what they changed.
        trackChanges_ = true;
        editor_->DrawStep(SimulationTick);
        ShowChanges();
        return;
    }
    editor_->DrawStep(SimulationTick);
}

void TCircuitWindow::StepCircuit() {
    editor_->DrawStep(SimulationStep);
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
    editor_->RedrawCircuit();
}

void TCircuitWindow::StopOnClose() {
    CircuitTimer->stop();
    if (Runner) {
        Runner->Stop();
        Runner.reset();
    }
    const bool wasRunning = running_;
    running_ = false;
    editor_->SetRunning(false);
    // A sheet whose close then fails stays open, stopped: its controls must say so.
    if (wasRunning) {
        UpdateRunControls(false);
    }
}
