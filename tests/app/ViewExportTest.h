// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Declares test slots for Qt Test, which calls each private slot in turn as a test; a slot ending
// in _data fills the table of rows for its namesake, which then runs once per row.
class ViewExportTest : public QObject {
    Q_OBJECT

  private slots:
    void newItemsFollowTheMenusTheyJoin();
    void exportPictureWritesWhatRenderWrites_data();
    void exportPictureWritesWhatRenderWrites();
    void exportLeavesOutAnElementWaitingToBePlaced();
    void timingDiagramRecordsWhatRunPrints_data();
    void timingDiagramRecordsWhatRunPrints();
    void runningTicksAreRecorded();
    void eachSheetShowsItsOwnDiagram();
    void diagramKeepsTheLatestTickInViewAsItNarrows();
    void longLabelLeavesTheTracesInView();
    void zoomKeysMenusAndStatus();
};
