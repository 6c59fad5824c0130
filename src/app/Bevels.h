// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

class QPainter;

namespace ww {

// The classic dialog font at a pixel height; the platform picks a sans-serif where the family
// does not exist.
QFont DialogFont(int pixelHeight);
// A raised edge of the given width inside r: light top and left, dark bottom and right.
void DrawRaisedBorder(QPainter& p, const QRect& r, int width);
// A raised frame line around r, as a bevel component draws it.
void DrawRaisedFrame(QPainter& p, const QRect& r);

}  // namespace ww
