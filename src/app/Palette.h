// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <vector>

#include "elements/Kinds.h"

class QScrollArea;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ww {

// The palette's element buttons on its two pages. A button only records its kind in
// SelectedElementKind; the sheets read that and do the placing. On each page at most one button
// is down, and clicking the pressed one releases it; the two pages do not know of each other, so
// CancelPlacement releases the page not shown.
class Palette : public QObject {
  public:
    // The button's picture: the element drawn dark on light; a dot for the junction, a line
    // turning a corner at a dot for the wire.
    static QImage ButtonImage(int code);

    // Fills the two scroll boxes with a button for each kind, where the kinds table places it;
    // abandonPlacement gives up the active sheet's placement.
    Palette(QTabWidget& pages, QWidget& logicPage, QScrollArea& logicBox, QScrollArea& elementsBox,
            std::function<void()> abandonPlacement);

    QToolButton* Button(int code) const;

    int SelectedElementKind = 0;

    // Sets buttons up without running their click handling.
    void ReleaseLogicButtons();
    void ReleaseElementButtons();
    void CancelPlacement();

    // What a click on the button does once the button has toggled.
    void ButtonClick(int code);

  private:
    void Release(KindGroup page);
    // At most one down per page: a button going down releases the others of its page.
    void KeepOneDown(int code);

    QTabWidget& pages_;
    QWidget& logicPage_;
    std::function<void()> abandonPlacement_;
    // By kind code less one.
    std::vector<QToolButton*> buttons_;
};

}  // namespace ww
