// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusPanels.h"

#include <QLabel>
#include <algorithm>
#include <numeric>

namespace ww {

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
}

void StatusPanels::SetPanelWidth(int i, int width) {
    widths_[i] = std::max(0, width);
    Arrange();
}

QSize StatusPanels::sizeHint() const {
    return QSize(std::accumulate(widths_.begin(), widths_.end(), 0), minimumSizeHint().height());
}

QSize StatusPanels::minimumSizeHint() const {
    return QSize(0, panels_.isEmpty() ? 0 : panels_.constFirst()->sizeHint().height());
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void StatusPanels::Arrange() {
    int x = 0;
    for (int i = 0; i < panels_.size(); ++i) {
        const bool last = i == panels_.size() - 1;
        const int w = last ? std::max(0, width() - x) : widths_.at(i);
        panels_.at(i)->setGeometry(x, 0, w, height());
        x += w;
    }
}

}  // namespace ww
