// SPDX-License-Identifier: GPL-3.0-or-later
#include "RasterSurface.h"

#include <QFontDatabase>
#include <QPainter>

namespace ww {

// Keeps an image and the canvas that writes into its memory in step. Resize and SetTextFont both
// end in Bind, which puts a new canvas over the current pixels and carries the drawing settings
// across. With a font set, text goes through a QPainter on the same image.
RasterSurface::RasterSurface(QSize size) {
    Resize(size);
}

void RasterSurface::Resize(QSize size) {
    // A 0 × 30 request becomes 1 × 30: an empty QImage has no pixels to point at.
    image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(Qt::white);
    Bind();
}

void RasterSurface::SetTextFont(std::optional<QFont> font) {
    font_ = std::move(font);
    Bind();
}

void RasterSurface::Bind() {
    std::optional<RasterCanvas> old = std::move(canvas_);
    // bits() on an image nobody shares does not detach, so the pointer stays valid until the
    // next Resize.
    canvas_.emplace(reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(),
                    image_.height(), image_.bytesPerLine() / 4);
    // Empty only on the constructor's call.
    if (old) {
        canvas_->SetPenColor(old->PenColor());
        canvas_->SetPenStyle(old->GetPenStyle());
        canvas_->SetPenMode(old->GetPenMode());
        canvas_->SetBrushColor(old->BrushColor());
        canvas_->SetCopyMode(old->GetCopyMode());
    }
    // The new canvas has no hook yet, so stopping here brings the built-in font back.
    if (!font_) {
        return;
    }
    QFont font = *font_;
    font.setStyleStrategy(QFont::NoAntialias);
    canvas_->SetTextHook([this, font](int x, int y, const std::string& text, std::uint32_t color) {
        QPainter painter(&image_);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(color | 0xFF000000u));
        QRect drawn;
        painter.drawText(QRect(x, y, 4096, 256), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         QString::fromStdString(text), &drawn);
        // The box the layout gives, widened for glyphs that reach past it.
        drawn.adjust(-2, -2, 2, 2);
        // QRect's right() is the last pixel inside: left 10, width 20 gives 29, widened to 31,
        // returned as 32.
        return Rect{drawn.left(), drawn.top(), drawn.right() + 1, drawn.bottom() + 1};
    });
}

std::optional<QFont> LabelFont() {
    const QString family = QStringLiteral("Small Fonts");
    if (!QFontDatabase::families().contains(family)) {
        return std::nullopt;
    }
    QFont font(family);
    font.setPixelSize(9);
    font.setBold(true);
    return font;
}

}  // namespace ww
