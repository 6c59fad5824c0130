// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOption>
#include <array>
#include <cmath>
#include <utility>

#include "model/Assert.h"
#include "model/Picture.h"

namespace ww::icons {
namespace {

// Builds the program's pictures in memory from character grids, a distance formula and painter
// calls. Colour maps one letter to a palette entry for the grids and the painted drawings alike.
// ToolbarImage picks a grid or the debug ring by index, while PictureImage copies a stored element
// picture. ProgramIcon and SheetIcon wrap painted images as pixmaps; PixelIcon instead installs an
// engine that rescales its image on each request.
QRgb Colour(char c) {
    switch (c) {
        case 'k':
            return qRgb(0x00, 0x00, 0x00);
        case 'm':
            return qRgb(0x80, 0x00, 0x00);
        case 'g':
            return qRgb(0x00, 0x80, 0x00);
        case 'o':
            return qRgb(0x80, 0x80, 0x00);
        case 'n':
            return qRgb(0x00, 0x00, 0x80);
        case 's':
            return qRgb(0xC0, 0xC0, 0xC0);
        case 'd':
            return qRgb(0x80, 0x80, 0x80);
        case 'r':
            return qRgb(0xFF, 0x00, 0x00);
        case 'l':
            return qRgb(0x00, 0xFF, 0x00);
        case 'y':
            return qRgb(0xFF, 0xFF, 0x00);
        case 'w':
            return qRgb(0xFF, 0xFF, 0xFF);
        default:
            // Any other letter, such as the dots in the grids, is fully transparent.
            return qRgba(0, 0, 0, 0);
    }
}

using Art = std::array<const char*, 16>;

// clang-format off
const std::array<Art, 6> kToolbarArt = {{
    {"................",
     "..kkkkkkkkk.....",
     "..kwwwwwwwkk....",
     "..kwwwwwwwkwk...",
     "..kwwwwwwwkkkk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..",
     "..kkkkkkkkkkkk..",
     "................"},
    {"................",
     "................",
     "................",
     ".kkkk...........",
     "kooook..........",
     "koooookkkkkkk...",
     "kooooooooooook..",
     "koookkkkkkkkkkkk",
     "kookyyyyyyyyyyk.",
     "kokyyyyyyyyyyk..",
     "kkyyyyyyyyyyk...",
     "kyyyyyyyyyyk....",
     "kkkkkkkkkkkk....",
     "................",
     "................",
     "................"},
    {"................",
     ".kkkkkkkkkkkkkk.",
     ".knwwwwwwwwwwnk.",
     ".knwkkkkkkkkwnk.",
     ".knwwwwwwwwwwnk.",
     ".knwkkkkkkkkwnk.",
     ".knwwwwwwwwwwnk.",
     ".knnnnnnnnnnnnk.",
     ".knnnnnnnnnnnnk.",
     ".knnsssssssnnnk.",
     ".knnsskssssnnnk.",
     ".knnsskssssnnnk.",
     ".knnsskssssnnnk.",
     ".knnsssssssnnnk.",
     ".kkkkkkkkkkkkkk.",
     "................"},
    {"................",
     "................",
     "....g...........",
     "....gg..........",
     "....glg.........",
     "....gllg........",
     "....glllg.......",
     "....gllllg......",
     "....glllllg.....",
     "....gllllg......",
     "....glllg.......",
     "....gllg........",
     "....glg.........",
     "....gg..........",
     "....g...........",
     "................"},
    {"................",
     "................",
     "................",
     ".g........rr.rr.",
     ".gg.......rr.rr.",
     ".glg......rr.rr.",
     ".gllg.....rr.rr.",
     ".glllg....rr.rr.",
     ".gllllg...rr.rr.",
     ".glllg....rr.rr.",
     ".gllg.....rr.rr.",
     ".glg......rr.rr.",
     ".gg.......rr.rr.",
     ".g........rr.rr.",
     "................",
     "................"},
    {"................",
     "................",
     "................",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "...mmmmmmmmmm...",
     "................",
     "................",
     "................"},
}};
// clang-format on

QImage FromArt(const Art& art) {
    // A new QImage holds undefined pixels; the loops write all 256, so no fill is needed here.
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y, Colour(art[static_cast<std::size_t>(y)][x]));
        }
    }
    return image;
}

// A ring with a stroke from top left to bottom right.
QImage DebugImage() {
    QImage image(16, 16, QImage::Format_ARGB32);
    // Only ring and stroke pixels are set below, so the rest must be cleared first.
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The centre lies between pixels 7 and 8, which keeps the ring symmetric. Pixel (1, 7)
            // is about 6.52 away and belongs to the ring; (0, 7) is about 7.52 away and stays
            // clear.
            const double d = std::hypot(x - 7.5, y - 7.5);
            const bool ring = d >= 5.0 && d < 7.3;
            // The stroke is three pixels wide in each row and reaches past the ring's inner radius
            // of 5.0, so no gap opens between them.
            const bool stroke = d < 5.5 && std::abs(x - y) <= 1;
            if (ring || stroke) {
                image.setPixel(x, y, Colour('m'));
            }
        }
    }
    return image;
}

// Keeps the source image and derives every requested size from it, so repeated scaling never
// builds on an already scaled copy.
class PixelIconEngine final : public QIconEngine {
  public:
    explicit PixelIconEngine(QImage image) : image_(std::move(image)) {}

    QIconEngine* clone() const override { return new PixelIconEngine(image_); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The picture keeps its proportions: a square one asked for at 24 × 32 reports 24 × 24.
        return image_.size().scaled(size, Qt::KeepAspectRatio);
    }

    // A high-density screen asks for the size in its own pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // FastTransformation picks the nearest source pixel, so enlarging blends no colours. The
        // result can be smaller than the requested size in one direction, which paint allows for.
        QPixmap pixmap =
            QPixmap::fromImage(image_.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
        if (mode != QIcon::Normal) {
            QStyleOption option;
            // The style takes its colours for the changed look from this option, so it needs the
            // application's palette.
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        // Works in device pixels: a 16 × 16 rectangle at ratio 2 asks for 32 × 32, and setting the
        // ratio on the result makes it count as 16 × 16 again.
        QPixmap shown = pixmap(rect.size() * ratio, mode, state);
        shown.setDevicePixelRatio(ratio);
        const QSize logical = shown.deviceIndependentSize().toSize();
        // Centres what the aspect ratio leaves over: a 16 × 16 picture in a 24 × 16 rectangle
        // moves 4 to the right.
        const QRect target(rect.topLeft() + QPoint((rect.width() - logical.width()) / 2,
                                                   (rect.height() - logical.height()) / 2),
                           logical);
        painter->drawPixmap(target, shown);
    }

  private:
    QImage image_;
};

}  // namespace

QImage ProgramImage(int size) {
    // A size of zero would give a null image, on which a painter cannot draw.
    WW_ASSERT(size > 0);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Colour('k'));
    QPainter p(&image);
    // At its own size no smoothing: every pixel keeps one of the 16 colours.
    p.setRenderHint(QPainter::Antialiasing, size != 32);
    // Painter transforms apply to coordinates in reverse order of these calls: rotate about the
    // origin, move to the centre of a 32-unit square, then scale. At size 64 the origin lands on
    // (32, 32).
    p.scale(size / 32.0, size / 32.0);
    p.translate(16, 16);
    p.rotate(-30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Colour('y')));
    for (int i = 0; i < 5; ++i) {
        // Pins start at -11, -6, -1, 4 and 9, within the body's height, and touch its sides at x =
        // -6 and 6.
        const int y = -11 + i * 5;
        p.drawRect(-10, y, 4, 2);
        p.drawRect(6, y, 4, 2);
    }
    p.setBrush(QColor(Colour('d')));
    p.drawRect(-6, -13, 12, 26);
    p.setBrush(QColor(Colour('s')));
    // Lighter strips along the top and left edges; they must follow the body, which would cover
    // them.
    p.drawRect(-6, -13, 12, 2);
    p.drawRect(-6, -13, 2, 26);
    p.setBrush(QColor(Colour('k')));
    // The circle is centred on the top edge: its upper half vanishes into the black background,
    // leaving a notch in the body.
    p.drawEllipse(QPoint(0, -13), 3, 3);
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kProgramIconSizes) {
        // Each size is drawn afresh rather than scaled from another.
        icon.addPixmap(QPixmap::fromImage(ProgramImage(size)));
    }
    return icon;
}

QImage SheetImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(Colour('k')));
    p.setBrush(QColor(Colour('w')));
    // The sheet's top right corner is cut from (22, 1) to (28, 7); the polyline below adds the two
    // edges of the fold.
    p.drawPolygon(QPolygon({{4, 1}, {22, 1}, {28, 7}, {28, 30}, {4, 30}}));
    p.drawPolyline(QPolygon({{22, 1}, {22, 7}, {28, 7}}));
    // A two-input AND gate, inputs low, output high.
    p.drawLine(7, 14, 12, 14);
    p.drawLine(7, 20, 12, 20);
    p.setBrush(Qt::NoBrush);
    p.drawLine(12, 11, 12, 23);
    p.drawLine(12, 11, 17, 11);
    p.drawLine(12, 23, 17, 23);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from the bottom
    // through the right to the top. The box's middle, x = 17, is where the two horizontal lines
    // end.
    p.drawArc(QRect(12, 11, 10, 12), -90 * 16, 180 * 16);
    p.setPen(QColor(Colour('r')));
    p.drawLine(22, 17, 26, 17);
    return image;
}

QIcon SheetIcon() {
    return QIcon(QPixmap::fromImage(SheetImage()));
}

QImage ToolbarImage(int index) {
    WW_ASSERT(index >= 0 && index < kToolbarPictureCount);
    // The grids cover only indexes 0 to 5, so 6 must branch off before the lookup.
    if (index == 6) {
        return DebugImage();
    }
    return FromArt(kToolbarArt[static_cast<std::size_t>(index)]);
}

QImage PictureImage(const Picture& picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            // RGB32 expects 0xFF in the top byte, so it is combined with the stored colour.
            image.setPixel(x, y, 0xFF000000u | picture.At(x, y));
        }
    }
    return image;
}

QIcon PixelIcon(const QImage& image) {
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new PixelIconEngine(image));
}

}  // namespace ww::icons
