// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// Help › About: the program's name and version; Close, Enter or Esc end it.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* owner);

    void Button1Click();

  protected:
    void paintEvent(QPaintEvent* event) override;
};
