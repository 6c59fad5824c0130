// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Qt Test finds the private slots through the meta-object that Q_OBJECT provides and runs them as
// tests in declaration order. The object has no data members and declares no init() or cleanup()
// slot, so nothing passes between tests through it and a test has to set up what it needs itself.
class EditingTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls a slot ending in _data first, then runs the test with the same name once for
    // each row it added. The two names must match exactly, so rename them together.
    void menuItemPlacesOneElementOfItsKind_data();
    void menuItemPlacesOneElementOfItsKind();
    void paletteRepeatsUntilReleased();
    void paletteChoiceReachesEverySheet();
    void escapeInEachState_data();
    void escapeInEachState();
    void undoKeepsTheLastHundredAdditions();
    void undoAfterDeleteSkipsRemovedWires();
    void undoTakesUnrecordedWiresAlong();
    void savedFileHoldsOnlyWhatIsOnTheSheet();

    // A new test must stay under private slots; declared as an ordinary member function it would
    // compile but not be run.
    void pressGrabsJunctionFirstThenFirstCreatedElement();
    void movedElementCentresUnderPointer();
    void movingDrawsGhostsByInversion();
    void movedJunctionCarriesItsWires();
    void bandSelectsStrictlyInside_data();
    void bandSelectsStrictlyInside();
    void nextPressEndsSelection();
    void selectionSurvivesScrolling();
    void wireFromOutputToInput();
    void wireEndingOnNoOtherConnectionCreatesNothing_data();
    void wireEndingOnNoOtherConnectionCreatesNothing();
    void twoBendsThenFinish();
    void paletteWireRepeats();
    void deleteSelection_data();
    void deleteSelection();
    void clearCircuit_data();
    void clearCircuit();
    void editCommandsDuringDrags_data();
    void editCommandsDuringDrags();
    void runningIgnoresOnlyIdlePresses();
    void repaintDuringDragShowsTheSame_data();
    void repaintDuringDragShowsTheSame();
    void ticksDuringDragLeaveNoTrail();

    void popupOffersItemsOfElementHit_data();
    void popupOffersItemsOfElementHit();
    void flipSwitchReevaluatesAtOnce();
    void labelDialogAddsEditsAndRemoves_data();
    void labelDialogAddsEditsAndRemoves();
    void labelDialogLimitsAndKeys();
    void labelsMoveWithElementAndAreNotSaved();
    void editStorageOpensChipEditor_data();
    void editStorageOpensChipEditor();
};
