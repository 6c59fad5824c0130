// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bevels.h"

#include <QPainter>

namespace ww {
namespace {
const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0x80, 0x80, 0x80);

// Edges from (left, top) to (right, bottom) inclusive.
void Edge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}
}  // namespace

QFont DialogFont(int pixelHeight) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

void DrawRaisedBorder(QPainter& p, const QRect& r, int width) {
    for (int i = 0; i < width; ++i) {
        Edge(p, r.adjusted(i, i, -i, -i), kLight, kShadow);
    }
}

void DrawRaisedFrame(QPainter& p, const QRect& r) {
    // A dark line one pixel down and right of a light one: a ridge standing out of the face.
    Edge(p, r.adjusted(1, 1, 0, 0), kShadow, kShadow);
    Edge(p, r.adjusted(0, 0, -1, -1), kLight, kLight);
}

}  // namespace ww
