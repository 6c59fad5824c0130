// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Declares the main window's tests as private slots, which Qt Test runs one after another, first
// calling the slot with the same name plus _data, where there is one, to fill the test's rows.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startupLeavesSheetCommandsDisabled();
    void newNumbersByOpenSheets();
    void sheetMenusStandBetweenEditAndWindow();
    void controlsFollowActiveSheet();
    void closingLastSheetDisablesEverything();
    void statusPanelFollowsWindowWidth_data();
    void statusPanelFollowsWindowWidth();
    void windowMenuListsSheets();
    void windowArrangements();
    void cascadeKeepsSheetsAtTheirNormalSize_data();
    void cascadeKeepsSheetsAtTheirNormalSize();
    void exitClosesSheetsLastFirst();
    void exitStopsAtSheetWhoseSaveFailed();
    void destroyedWithFocusedSheetsOpen();
};
