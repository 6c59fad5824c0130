// SPDX-License-Identifier: GPL-3.0-or-later
#include "Splash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "Bevels.h"
#include "elements/Pictures.h"
#include "platform/Icons.h"

// Builds a fixed-size, frameless start-up window from labels and painted bevels, and arranges its
// own removal. The constructor places the children and starts a single-shot timer; ShowAndPaint
// then centres the window and handles events until it is exposed. When the timer fires,
// Timer1Timer hands the object to deleteLater, so a pointer kept by the caller goes stale after
// that.
TFormSplashScreen::TFormSplashScreen(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormSplashScreen"));
    setFixedSize(439, 111);

    auto* name = new QLabel(QStringLiteral("Wirewright"), this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setFont(ww::DialogFont(24));
    name->setStyleSheet(QStringLiteral("color: #0000ff;"));
    name->adjustSize();
    name->move(55, 15);

    auto* version = new QLabel(tr("Version 1.0"), this);
    version->setObjectName(QStringLiteral("Label3"));
    version->setFont(ww::DialogFont(11));
    version->setStyleSheet(QStringLiteral("color: #ffffff;"));
    version->adjustSize();
    version->move(10, 90);

    struct Shown {
        const char* Name;
        const char* Picture;
        int X;
        int Y;
    };
    for (const Shown& s :
         {Shown{"Image1", "Switch1", 290, 20}, Shown{"Image2", "And2", 345, 30},
          Shown{"Image3", "Multiplexer", 385, 35}, Shown{"Image4", "FullAdder", 290, 65}}) {
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(s.Name));
        image->setPixmap(QPixmap::fromImage(ww::icons::PictureImage(ww::pictures::Get(s.Picture))));
        image->adjustSize();
        image->move(s.X, s.Y);
    }

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kLifetimeMs);
    connect(Timer1, &QTimer::timeout, this, &TFormSplashScreen::Timer1Timer);
    Timer1->start();
}

void TFormSplashScreen::ShowAndPaint() {
    if (const QScreen* screen = this->screen()) {
        // The middle of a 439 by 111 window is at (219, 55), so that offset is taken off the
        // screen's middle.
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    // The window system has to map the window before anything painted shows.
    QElapsedTimer waited;
    waited.start();
    // Gives up after a second, so a window that is never reported exposed cannot hang the
    // start-up.
    while (windowHandle() != nullptr && !windowHandle()->isExposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // repaint() draws at once; update() would wait for an event loop.
    repaint();
}

void TFormSplashScreen::Timer1Timer() {
    // Deferred, since the timer whose signal is being handled is a child and would die with the
    // window.
    deleteLater();
}

void TFormSplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    ww::DrawRaisedBorder(p, rect(), 3);
    ww::DrawRaisedFrame(p, QRect(10, 11, 256, 55));
    const QImage icon = ww::icons::ProgramImage();
    // Centred in a 36 by 36 box at (18, 22): an icon of 32 pixels lands at (20, 24).
    p.drawImage(18 + (36 - icon.width()) / 2, 22 + (36 - icon.height()) / 2, icon);
}
