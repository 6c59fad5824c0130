// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class Canvas;
class LCircuit;

// How the runner hands work to the user-interface thread: Post queues a call there and returns
// at once. The platform layer implements it with a queued call into its event loop.
class UiDispatcher {
  public:
    virtual ~UiDispatcher() = default;
    virtual void Post(std::function<void()> call) = 0;
};

// One simulation tick of a running sheet: advance and redraw the clocks, propagate from them,
// redraw the lamps, and redraw everything when values are shown.
void SimulationTick(LCircuit& c, Canvas& canvas, int offX, int offY);
// A single step: the same tick, drawing either everything (values shown) or the lamps.
void SimulationStep(LCircuit& c, Canvas& canvas, int offX, int offY);

// Paces a running sheet. Its thread does no model work: it hands each tick to the
// user-interface thread, waits until the tick has run there, then suspends until the next
// Resume. Each Resume while suspended allows one more tick; a Resume at any other time is lost,
// so ticks never queue up behind a slow one. After Stop no tick runs, the thread ends without
// touching the sheet again and never waits for the user-interface thread, so destroying a
// stopped runner on that thread cannot deadlock.
class LExecuteCircuit {
  public:
    // Starts the thread at once; the first tick follows as soon as the dispatcher runs it.
    LExecuteCircuit(UiDispatcher& ui, std::function<void()> tick);
    LExecuteCircuit(const LExecuteCircuit&) = delete;
    LExecuteCircuit& operator=(const LExecuteCircuit&) = delete;
    // Stops the runner if needed and waits for its thread to end.
    ~LExecuteCircuit();

    void Stop();
    void Resume();
    bool KeepRunning() const;

  private:
    // Shared with calls already posted, which may run after the runner is gone.
    struct State {
        std::atomic<bool> keepRunning{true};
        std::mutex m;
        std::condition_variable cv;
        bool tickDone = false;
        bool suspended = false;
        bool resumed = false;
        std::function<void()> tick;
    };

    static void Execute(std::shared_ptr<State> s, UiDispatcher* ui);

    std::shared_ptr<State> state_;
    std::thread thread_;
};
