// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exec.h"

#include "CirObj.h"

// Advances a sheet by one tick and paces repeated ticks from a background thread. Clocks have to
// advance before propagation, which starts from them. The thread posts a tick and then waits twice
// on one condition variable, first until the tick is done and then until a resume; the flags of
// this handshake are shared and guarded by one mutex.
void SimulationTick(LCircuit& c, Canvas& canvas, int offX, int offY) {
    c.AdvanceClocks();
    c.DrawClocks(canvas, offX, offY);
    c.PropagateFromClocks();
    c.DrawOutputs(canvas, offX, offY);
    if (c.ShowValues) {
        c.DrawAll(canvas, offX, offY, true);
    }
}

void SimulationStep(LCircuit& c, Canvas& canvas, int offX, int offY) {
    c.AdvanceClocks();
    c.DrawClocks(canvas, offX, offY);
    c.PropagateFromClocks();
    if (c.ShowValues) {
        c.DrawAll(canvas, offX, offY, true);
    } else {
        c.DrawOutputs(canvas, offX, offY);
    }
}

LExecuteCircuit::LExecuteCircuit(UiDispatcher& ui, std::function<void()> tick)
    : state_(std::make_shared<State>()) {
    state_->tick = std::move(tick);
    thread_ = std::thread(&LExecuteCircuit::Execute, state_, &ui);
}

LExecuteCircuit::~LExecuteCircuit() {
    Stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LExecuteCircuit::Stop() {
    {
        // The flag is atomic, but setting it under the mutex keeps the change from falling between
        // a waiter's check and its sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(state_->m);
        state_->keepRunning = false;
    }
    state_->cv.notify_all();
}

void LExecuteCircuit::Resume() {
    {
        std::lock_guard<std::mutex> lock(state_->m);
        if (!state_->suspended) {
            return;
        }
        state_->resumed = true;
    }
    state_->cv.notify_all();
}

bool LExecuteCircuit::KeepRunning() const {
    return state_->keepRunning;
}

void LExecuteCircuit::Execute(std::shared_ptr<State> s, UiDispatcher* ui) {
    while (s->keepRunning) {
        {
            std::lock_guard<std::mutex> lock(s->m);
            s->tickDone = false;
        }
        ui->Post([s] {
            // Runs on the user-interface thread; after Stop the tick is dropped.
            if (s->keepRunning) {
                // The mutex is not held here, so the tick itself may call Stop or Resume.
                s->tick();
            }
            {
                std::lock_guard<std::mutex> lock(s->m);
                s->tickDone = true;
            }
            s->cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(s->m);
        s->cv.wait(lock, [&] { return s->tickDone || !s->keepRunning; });
        if (!s->keepRunning) {
            break;
        }
        // Both flags change under the lock still held from the wait, so an earlier Resume cannot
        // count for the coming pause.
        s->suspended = true;
        s->resumed = false;
        s->cv.wait(lock, [&] { return s->resumed || !s->keepRunning; });
        s->suspended = false;
    }
}
