// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Qt Test runs the private slots one by one, in the order declared here.
class PrintTest : public QObject {
    Q_OBJECT

  private slots:
    void pdfPageShowsTheSheetFromItsOrigin();
    void cancelPrintsNothing();
    void printerThatCannotStartIsReported();
    void platformDialogOffersNoPageRange();
};
