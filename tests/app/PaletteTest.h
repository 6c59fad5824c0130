// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Runs as a Qt Test object: each private slot is a test of its own, except that a slot ending in
// _data first fills the table of rows for the test of the same name, which then runs once a row.
class PaletteTest : public QObject {
    Q_OBJECT

  private slots:
    void buttonsStandOnTheirPages_data();
    void buttonsStandOnTheirPages();
    void buttonsDoNotOverlap();
    void buttonPicturesAreDarkOnLight_data();
    void buttonPicturesAreDarkOnLight();
    void junctionAndWirePictures();

    void groupRule_data();
    void groupRule();
    void pressingAButtonGivesUpWaitingElement();
    void kindOutlivesTheLastSheet();
    void pressedButtonLooksSunken();

    void speedBarActsOnActiveSheetOnly_data();
    void speedBarActsOnActiveSheetOnly();
    void debugButtonFollowsActiveSheet();
    void runStepStopActOnActiveSheet();
    void stopStaysRightAfterFailedClose();
    void exitClosesRunningSheets();
};
