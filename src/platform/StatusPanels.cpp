// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusPanels.h"

#include <QLabel>
#include <algorithm>
#include <numeric>

namespace ww {

// Lays out a row of labels by hand. The requested widths stay in widths_, apart from the geometry
// given, so each Arrange starts from the requests and a squeeze ends once the bar is wide enough.
// It runs after a resize, a width change or new text in the last panel.
StatusPanels::StatusPanels(int count, QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        panels_.append(label);
        widths_.append(50);
    }
}

void StatusPanels::SetText(int i, const QString& text) {
    panels_.at(i)->setText(text);
    // Only the last panel's text affects the layout.
    if (i == panels_.size() - 1) {
        Arrange();
    }
}

void StatusPanels::SetPanelWidth(int i, int width) {
    widths_[i] = std::max(0, width);
    Arrange();
}

QSize StatusPanels::sizeHint() const {
    return QSize(std::accumulate(widths_.begin(), widths_.end(), 0), minimumSizeHint().height());
}

QSize StatusPanels::minimumSizeHint() const {
    // Zero width lets the bar shrink below the panels' total.
    return QSize(0, panels_.isEmpty() ? 0 : panels_.constFirst()->sizeHint().height());
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void StatusPanels::Arrange() {
    if (panels_.isEmpty()) {
        return;
    }
    // The last panel (the clock) shows its text whole: when what the others leave is too
    // narrow for it, the panel before it gives up the difference.
    QList<int> shown = widths_;
    const int others = std::accumulate(shown.begin(), shown.end() - 1, 0);
    const int needed = panels_.constLast()->sizeHint().width();
    // Width 200, others 50 + 120, needed 45: 30 is left, so 120 shrinks to 105.
    if (shown.size() > 1 && width() - others < needed) {
        int& before = shown[shown.size() - 2];
        before = std::max(0, before - (needed - (width() - others)));
    }
    int x = 0;
    for (int i = 0; i < panels_.size(); ++i) {
        const bool last = i == panels_.size() - 1;
        // Zero once the panels before it fill the bar.
        const int w = last ? std::max(0, width() - x) : shown.at(i);
        panels_.at(i)->setGeometry(x, 0, w, height());
        x += w;
    }
}

}  // namespace ww
