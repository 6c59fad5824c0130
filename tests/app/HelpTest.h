// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The help pages: all of them bundled, every link and anchor found, and every command, shortcut
// and element kind of the program described.
class HelpTest : public QObject {
    Q_OBJECT

  private slots:
    void everyPageInHelpIsBundled();
    void linksReachAPageAndAnchor();
    void everyMenuCommandIsDescribed();
    void everyShortcutIsListed();
    void everyElementKindIsDescribed();
};
