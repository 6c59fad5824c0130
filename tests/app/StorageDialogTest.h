// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Qt Test runs each private slot as a test case; one whose name ends in _data first fills the
// table of rows that its namesake then runs through.
class StorageDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void formLaysOutTheGrid();
    void showingTicksCellsHoldingOne_data();
    void showingTicksCellsHoldingOne();
    void okWritesEveryCell_data();
    void okWritesEveryCell();
    void closingWithoutOkLeavesTheChip_data();
    void closingWithoutOkLeavesTheChip();
    void arrowKeysMoveThroughTheGrid();
    void editStorageEvaluatesAgain_data();
    void editStorageEvaluatesAgain();
};
