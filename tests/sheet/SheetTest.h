// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Tests of a circuit sheet's saving, opening, closing, run controls and drawing, which Qt Test
// finds as private slots through the meta-object and runs in declaration order.
class SheetTest : public QObject {
    Q_OBJECT

  private slots:
    // Fills the rows first; savedNameGetsExtension then runs once per row. Only the _data suffix
    // pairs them, so rename both together.
    void savedNameGetsExtension_data();
    void savedNameGetsExtension();
    void captionFromFileName_data();
    void captionFromFileName();

    void saveThenOpenGivesSameCircuit();
    void openedCircuitIsEvaluatedAndShown();
    void failedOpenKeepsNameAndCaption();

    void closeAsksExactlyWhenModified_data();
    void closeAsksExactlyWhenModified();
    void failedSaveOnCloseKeepsSheetOpen();

    void runControlsFollowSheetState_data();
    void runControlsFollowSheetState();
    void activationShowsStatusAndControls();

    void abandonPlacementRemovesWaitingItem_data();
    void abandonPlacementRemovesWaitingItem();
    void clearSelectionRestoresNormalLook();

    void scrollingRedrawsAtNewOffsets();
    void logicAndElementsMenusFollowKindsTable();
};
