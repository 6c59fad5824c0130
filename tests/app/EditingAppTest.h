// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Editing through the main window: its Edit items and its palette, on real sheets.
class EditingAppTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs these private slots as test functions in the order they are declared, so a slot
    // moved out of this section no longer runs.
    void editItemsActOnTheActiveSheetOnly();
    void editItemsWithoutSheetDoNothing();
    void undoAndRedoNameTheEditOfTheActiveSheet();
    void paletteButtonPlacesUntilReleased();
    void paletteWireButtonWiresAgainAndAgain();
    void menuChoiceReleasesThePalette();

    // Qt Test calls the slot ending in _data first to fill a table, then runs the function of the
    // same name once per row. The two names must change together, or the function runs without its
    // rows and its QFETCH fails.
    void escapeReachesTheSheetAfterPanelClicks_data();
    void escapeReachesTheSheetAfterPanelClicks();
    void modalDialogDuringDragGivesItUp_data();
    void modalDialogDuringDragGivesItUp();
    void releaseElsewhereGivesUpTheDrag();
    void saveDuringMoveKeepsFileAndSheetAlike();
    void closingOtherSheetsLeavesActiveControls();
    void stepDuringJunctionDragLeavesNoTrail();
    void scrollDuringDragThenGivingUpKeepsThePlace();
    void paletteReleaseLeavesNoWaitingElementAnywhere();
    void editCommandsKeepSelectionMarks();
    void failedSaveKeepsPaletteElementWaiting();

    void wireFromTheMenuStartsOnThePinUnderThePointer();
    void droppedItemsStayOnTheSheet_data();
    void droppedItemsStayOnTheSheet();
    void removalsMarkTheSheetModified_data();
    void removalsMarkTheSheetModified();
    void aClearTakenBackIsTheCircuitAsSaved();
    void ramContentsComeBackWithTheChip_data();
    void ramContentsComeBackWithTheChip();

    // The table comes from this slot, so a further case is a new row here rather than a new test
    // function.
    void arrowKeysNudgeTheSelection_data();
    void arrowKeysNudgeTheSelection();
    void selectionDragsAsOneWithTheMouse();
    void clickedWireGoesWithDel();
};
