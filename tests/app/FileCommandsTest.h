// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Declares the tests for opening and saving circuit files and for the file named on the command
// line; the _data slots supply rows to their namesakes.
class FileCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void openTypedNameThenSaveAndSaveAs();
    void saveOnNewSheetAsksAndCaptions();
    void cancelledDialogsChangeNothing();
    void openErrorIsReportedAndSheetStays_data();
    void openErrorIsReportedAndSheetStays();
    void damagedFilesShowTheLoadersMessage();
    void commandLineOpensOnceJoined();
    void commandLineJoin_data();
    void commandLineJoin();
};
