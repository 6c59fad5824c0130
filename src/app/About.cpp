// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "Bevels.h"
#include "platform/Icons.h"

// Fixed-size modal dialog built from child labels and a Close button at absolute pixel positions,
// over a frame and icon that paintEvent draws on the black background. Close reaches Button1Click,
// whose accept ends the exec loop of the caller.
TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About Wirewright"));
    setWindowIcon(ww::icons::ProgramIcon());
    setFixedSize(267, 215);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    auto* name = new QLabel(QStringLiteral("Wirewright"), this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setFont(ww::DialogFont(24));
    name->setStyleSheet(QStringLiteral("color: #0000ff;"));
    name->adjustSize();
    name->move(50, 10);

    auto* version = new QLabel(tr("Version 1.0"), this);
    version->setObjectName(QStringLiteral("Label3"));
    version->setFont(ww::DialogFont(11));
    version->setStyleSheet(QStringLiteral("color: #ffffff;"));
    version->adjustSize();
    version->move(5, 195);

    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    close->setFont(ww::DialogFont(11));
    close->setGeometry(198, 186, 65, 25);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &TAboutBox::Button1Click);

    // primaryScreen can be null, and then the dialog keeps its default position. rect().center()
    // is (133, 107) for this size, so the middles of the dialog and the free desktop area meet.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TAboutBox::Button1Click() {
    accept();
}

void TAboutBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ww::DrawRaisedFrame(p, QRect(5, 6, 256, 100));
    // Centres the icon in a 36-pixel square at (12, 17): a 32-pixel icon is inset by 2 and lands
    // at (14, 19).
    const QImage icon = ww::icons::ProgramImage();
    p.drawImage(12 + (36 - icon.width()) / 2, 17 + (36 - icon.height()) / 2, icon);
}
