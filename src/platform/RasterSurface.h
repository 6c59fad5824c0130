// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <optional>

#include "model/RasterCanvas.h"

namespace ww {

// A window's drawing surface: an RGB32 image that the model draws on through a RasterCanvas
// over the same memory. Widgets only copy the image to the screen.
class RasterSurface {
  public:
    explicit RasterSurface(QSize size = QSize(1, 1));
    RasterSurface(const RasterSurface&) = delete;
    RasterSurface& operator=(const RasterSurface&) = delete;

    // A new, white image; the pen and copy settings carry over.
    void Resize(QSize size);
    QSize Size() const { return image_.size(); }
    RasterCanvas& Canvas() { return *canvas_; }
    // Never hand out a modifiable copy: the canvas writes through a pointer into this image.
    const QImage& Image() const { return image_; }

    // Text in this font, drawn without smoothing so that drawing it white erases it exactly;
    // without a font the canvas keeps its built-in pixel font.
    void SetTextFont(std::optional<QFont> font);

  private:
    void Bind();

    QImage image_;
    std::optional<RasterCanvas> canvas_;
    std::optional<QFont> font_;
};

// The sheet's label font, a 9-pixel bold "Small Fonts"; where that family does not exist the
// built-in pixel font, which stays readable at that size.
std::optional<QFont> LabelFont();

}  // namespace ww
