// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Checks recorded traces as circuits change, each slot on its own EditingSheet.
class TimingHistoryTest : public QObject {
    Q_OBJECT

  private slots:
    void tracesFollowTheEditsOfTheCircuit();
    void tracesFollowAClearAndItsUndo();
    // Records ten ticks past kTicksKept, so ticks 0 to 10 drop out.
    void historyKeepsTheLastTicks();
    void popupAddsOutputsOnlyWhileTheDiagramIsOpen();
};
