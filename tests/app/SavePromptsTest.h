// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The questions that stand between the user and lost work, and the error report, answered in
// the real dialogs.
class SavePromptsTest : public QObject {
    Q_OBJECT

  private slots:
    void saveAsAsksAboutTheFileReallyWritten_data();
    void saveAsAsksAboutTheFileReallyWritten();
    void unansweredCloseKeepsTheSheet_data();
    void unansweredCloseKeepsTheSheet();
    void longCaptionIsShownWhole();
    void errorBoxStaysCentredOverTheWindow();
};
