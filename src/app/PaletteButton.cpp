// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteButton.h"

#include <QPainter>

namespace ww {
namespace {
const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDark(0x40, 0x40, 0x40);
}  // namespace

void PaletteButton::paintEvent(QPaintEvent* event) {
    if (!isChecked() && !isDown()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    const QRect r = rect();
    // The face: every other pixel white, as a speed button held down shows it.
    p.fillRect(r, kFace);
    p.fillRect(r, QBrush(kLight, Qt::Dense4Pattern));
    // Two lines of shadow on the top and left, light on the bottom and right.
    p.setPen(kShadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(kDark);
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    p.setPen(kLight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());

    const QPixmap picture = icon().pixmap(iconSize());
    const QSize size = picture.deviceIndependentSize().toSize();
    const QPoint at((r.width() - size.width()) / 2 + 1, (r.height() - size.height()) / 2 + 1);
    p.drawPixmap(at, picture);
}

}  // namespace ww
