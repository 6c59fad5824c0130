// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "model/CirObj.h"
#include "model/Exec.h"
#include "model/RasterCanvas.h"

namespace {

using namespace std::chrono_literals;

// Stands in for the event loop: the test thread plays the user-interface thread.
class QueueDispatcher : public UiDispatcher {
  public:
    void Post(std::function<void()> call) override {
        {
            std::lock_guard<std::mutex> lock(m_);
            calls_.push_back(std::move(call));
        }
        cv_.notify_all();
    }
    // Waits until a call has been posted, without running it; false when none came.
    bool WaitForPost(std::chrono::milliseconds wait = 2000ms) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, wait, [&] { return !calls_.empty(); });
    }
    // Runs the next posted call, waiting for it up to a while; false when none came.
    bool RunOne(std::chrono::milliseconds wait = 2000ms) {
        std::function<void()> call;
        {
            std::unique_lock<std::mutex> lock(m_);
            if (!cv_.wait_for(lock, wait, [&] { return !calls_.empty(); })) {
                return false;
            }
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        call();
        return true;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> calls_;
};

}  // namespace

TEST(Runner, RunThenStopBeforeAnyResumeRunsExactlyOneTick) {
    QueueDispatcher ui;
    int ticks = 0;
    {
        LExecuteCircuit runner(ui, [&] { ++ticks; });
        ASSERT_TRUE(ui.RunOne());
        runner.Stop();
        EXPECT_FALSE(ui.RunOne(50ms));
    }
    EXPECT_EQ(ticks, 1);
}

TEST(Runner, EachResumeWhileSuspendedAllowsOneTickAndExtraResumesAreLost) {
    QueueDispatcher ui;
    int ticks = 0;
    LExecuteCircuit runner(ui, [&] { ++ticks; });
    ASSERT_TRUE(ui.RunOne());
    for (int i = 0; i < 3; ++i) {
        // The runner suspends itself shortly after its tick; resume until it takes one.
        while (!ui.RunOne(1ms)) {
            runner.Resume();
            runner.Resume();
        }
    }
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(ui.RunOne(50ms));  // the doubled resumes left no backlog
}

TEST(Runner, ResumeWhileTheTickIsPendingHasNoEffect) {
    QueueDispatcher ui;
    int ticks = 0;
    LExecuteCircuit runner(ui, [&] { ++ticks; });
    ASSERT_TRUE(ui.WaitForPost());  // the first tick is posted and waits for us
    runner.Resume();
    runner.Resume();
    ASSERT_TRUE(ui.RunOne());
    EXPECT_FALSE(ui.RunOne(50ms));
    EXPECT_EQ(ticks, 1);
}

TEST(Runner, StopMakesAPostedTickANoOpAndTheRunnerEndsWithoutTheUiThread) {
    QueueDispatcher ui;
    int ticks = 0;
    auto runner = std::make_unique<LExecuteCircuit>(ui, [&] { ++ticks; });
    ASSERT_TRUE(ui.WaitForPost());
    runner->Stop();
    EXPECT_FALSE(runner->KeepRunning());
    runner.reset();  // joins although the posted tick has not run
    ASSERT_TRUE(ui.RunOne());
    EXPECT_EQ(ticks, 0);
}

TEST(SimulationTick, AdvancesClocksAndRedrawsWhatItShould) {
    LCircuit c;
    LClockGate* clock = c.NewClock();
    clock->Place(0, 0, false);
    LOutputGate* lamp = c.NewOutputGate();
    lamp->Place(40, 0, false);
    c.NewWire(clock->Output(0), lamp->Input(0));
    RasterImage tick(80, 20);
    RasterImage step(80, 20);
    SimulationTick(c, tick.Canvas(), 0, 0);
    EXPECT_EQ(clock->State, 1);
    EXPECT_EQ(lamp->State, 1);
    c.ShowValues = true;
    SimulationStep(c, step.Canvas(), 0, 0);
    EXPECT_EQ(lamp->State, 0);
    RasterImage expected(80, 20);
    c.DrawAll(expected.Canvas(), 0, 0, true);
    EXPECT_EQ(step.Pixels(), expected.Pixels());
}
