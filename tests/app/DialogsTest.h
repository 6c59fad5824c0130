// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Qt Test runs these private slots as tests, except the _data ones, which supply rows to their
// namesakes.
class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void aboutBoxClosesOnKey_data();
    void aboutBoxClosesOnKey();
    void splashScreenShowsThenReleasesItself();
    void helpTopicsOpensContents();
    void helpLinksAllResolve();
    void clockText_data();
    void clockText();
};
