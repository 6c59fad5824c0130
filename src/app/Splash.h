// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTimer;

// The start-up screen: the program's name and version and four element pictures on black.
// It releases itself 3500 ms after it was made, once the message loop runs.
class TFormSplashScreen : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kLifetimeMs = 3500;

    explicit TFormSplashScreen(QWidget* owner);

    // Shows the screen centred and on top, and paints it before returning.
    void ShowAndPaint();
    void Timer1Timer();

    QTimer* Timer1 = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
