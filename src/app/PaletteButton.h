// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

namespace ww {

// A palette button. Up, it is the platform's tool button; down (pressed or checked), it is
// drawn as a pressed speed button: a sunken edge, a dithered face and the picture one pixel
// down and right, so the chosen element is plain at a glance.
class PaletteButton : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ww
