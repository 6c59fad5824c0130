// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/Exec.h"
#include "model/RasterCanvas.h"

namespace {
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

// A running counter ticked a million times through the runner's own tick: memory stays flat and
// the count stays right.
TEST(Soak, MillionTicksOfARunningCounterKeepMemoryFlat) {
    LCircuit c;
    c.LoadFromFile((std::filesystem::path(WW_EXAMPLES_DIR) / "counter4.cir").string());
    c.PropagateFromSwitches();
    c.PropagateFromClocks();
    static_cast<LSwitchGate*>(c.Switches().back())->Flip();  // release the reset
    c.PropagateFromSwitches();
    RasterImage sheet(640, 240);
    for (int i = 0; i < 1000; ++i) {
        SimulationTick(c, sheet.Canvas(), 0, 0);
    }
    const long start = ResidentKiB();
    constexpr int kTicks = 1000000;
    for (int i = 1000; i < kTicks; ++i) {
        SimulationTick(c, sheet.Canvas(), 0, 0);
    }
    const long end = ResidentKiB();
    std::printf("resident memory: %ld KiB after warm-up, %ld KiB after %d ticks\n", start, end,
                kTicks);
    EXPECT_LE(end - start, 256) << "grew from " << start << " KiB to " << end << " KiB";
    // A million ticks are 500,000 clock periods, a multiple of 16: the count is back at 0.
    for (const LGate* lamp : c.OutputLamps()) {
        EXPECT_EQ(static_cast<const LOutputGate*>(lamp)->State, 0);
    }
}
