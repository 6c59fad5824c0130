// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Declares Qt Test slots about running, stopping, stepping and closing sheets; Qt Test calls the
// private slots as tests in the order declared here, and a slot ending in _data fills the table of
// rows that its partner runs through.
class RunControlTest : public QObject {
    Q_OBJECT

  private slots:
    void timerIntervalFollowsSpeed_data();
    void timerIntervalFollowsSpeed();
    void runAndStopSwitchTheControls();
    void runGivesUpSelectionAndPlacement();

    void runThenStopBeforeTheTimerRunsOneTick();
    void stepAdvancesClocksAndDraws_data();
    void stepAdvancesClocksAndDraws();
    void valueDisplayChangesWhatTheNextTickDraws();
    void tickWithValuesKeepsTheSelectionMarked();
    void tickWithoutValuesRepaintsOnlyWhatChanged_data();
    void tickWithoutValuesRepaintsOnlyWhatChanged();
    void sheetsRunAtTheirOwnSpeeds();
    void closingRunningSheetRunsNoFurtherTick();
    void startStopAndCloseManyTimes();
};
