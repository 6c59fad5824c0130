// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace ww {

// A status bar's row of sunken text panels, placed side by side at the widths they are given;
// the last panel always reaches the right edge, whatever the others leave, and is never
// narrower than its text.
class StatusPanels : public QWidget {
    Q_OBJECT

  public:
    explicit StatusPanels(int count, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(panels_.size()); }
    QLabel* Panel(int i) const { return panels_.at(i); }
    void SetText(int i, const QString& text);
    // Panels wider than the bar are cut off at its edge but keep their width.
    void SetPanelWidth(int i, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Arrange();

    QList<QLabel*> panels_;
    QList<int> widths_;
};

}  // namespace ww
