// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditingExerciser.h"
#include "EditingTest.h"
#include "QtTestMain.h"
#include "RunControlTest.h"
#include "SheetTest.h"
#include "TimingHistoryTest.h"
#include "ZoomTest.h"

// Hands the listed test classes to a single RunQtTests call, whose result becomes the exit status
// of the process.
int main(int argc, char** argv) {
    return RunQtTests<SheetTest, RunControlTest, EditingTest, EditingExerciser, TimingHistoryTest,
                      ZoomTest>(argc, argv);
}
