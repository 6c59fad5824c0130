// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Cut, Copy, Paste and Duplicate through the main window, on the system clipboard.
class ClipboardAppTest : public QObject {
    Q_OBJECT

  private slots:
    void itemsFollowUndoAndRedoBehindABar();
    void enabledStatesFollowTheActiveSheetsSelection();
    void copyPutsTheCircuitItsLabelsAndAPictureOnTheClipboard();
    void keysReachTheItemsThroughTheFocusChain();
    void pasteTakesACircuitAnotherProgramPut_data();
    void pasteTakesACircuitAnotherProgramPut();
    void pasteOfWhatIsNoCircuitSaysSo_data();
    void pasteOfWhatIsNoCircuitSaysSo();
};
