// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconsTest.h"

#include <QPainter>
#include <QSet>
#include <QTest>

#include "platform/Icons.h"

namespace {

// The colours of an image; smoothing would add blends of them.
QSet<QRgb> Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

}  // namespace

void IconsTest::pixelIconEnlargesPixelForPixel_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("scale");
    const QImage open = ww::icons::ToolbarImage(1);
    // The sides differ, so a swap of width and height would show.
    QImage gate(20, 15, QImage::Format_RGB32);
    gate.fill(Qt::white);
    // The temporary painter ends with this statement, which leaves the image free to be copied
    // into the rows below.
    QPainter(&gate).drawRect(2, 2, 12, 10);
    QTest::newRow("toolbar picture, normal screen") << open << 1;
    QTest::newRow("toolbar picture, 2x screen") << open << 2;
    QTest::newRow("toolbar picture, 3x screen") << open << 3;
    QTest::newRow("palette picture, 2x screen") << gate << 2;
}

void IconsTest::pixelIconEnlargesPixelForPixel() {
    QFETCH(QImage, picture);
    QFETCH(int, scale);
    const QPixmap pixmap = ww::icons::PixelIcon(picture).pixmap(picture.size(), scale);
    QCOMPARE(pixmap.devicePixelRatio(), qreal(scale));
    // Comparing images also compares their format and pixel ratio, so both sides must agree on
    // those before the pixels count.
    const QImage shown = pixmap.toImage().convertToFormat(picture.format());
    QImage expected(picture.size() * scale, picture.format());
    expected.setDevicePixelRatio(scale);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // Whole-number division spreads one source pixel over a block: at scale 3, columns 0
            // to 2 read source column 0 and columns 3 to 5 read column 1.
            expected.setPixel(x, y, picture.pixel(x / scale, y / scale));
        }
    }
    QCOMPARE(shown, expected);
}

void IconsTest::pixelIconBetweenWholeScalesMixesNoColours() {
    const QImage picture = ww::icons::ToolbarImage(2);
    const QImage shown = ww::icons::PixelIcon(picture)
                             .pixmap(picture.size(), 1.5)
                             .toImage()
                             .convertToFormat(picture.format());
    // The 16 pixel picture at 1.5 gives 24 pixels, so source pixels cannot all become equally
    // wide.
    QCOMPARE(shown.size(), QSize(24, 24));
    // A subset test: the enlarged picture may repeat colours unevenly but may not bring in a new
    // one.
    QVERIFY(Colours(picture).contains(Colours(shown)));
}

void IconsTest::disabledPixelIconTakesTheStylesLook() {
    const QImage picture = ww::icons::ToolbarImage(5);
    const QIcon icon = ww::icons::PixelIcon(picture);
    const QImage normal = icon.pixmap(picture.size(), 2.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(picture.size(), 2.0, QIcon::Disabled).toImage();
    // The size is checked first, so that the inequality below can only come from the pixels.
    QCOMPARE(disabled.size(), normal.size());
    QVERIFY(disabled != normal);
}

void IconsTest::programIconAtEverySize() {
    const QSet<QRgb> classic = Colours(ww::icons::ProgramImage());
    QList<QSize> sizes;
    for (const int size : ww::icons::kProgramIconSizes) {
        const QImage image = ww::icons::ProgramImage(size);
        QCOMPARE(image.size(), QSize(size, size));
        // The same drawing at every size: its corner is the black ground, its middle the body.
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        // Rounds down for odd sizes, which still lands on the body.
        QCOMPARE(image.pixel(size / 2, size / 2), qRgb(0x80, 0x80, 0x80));
        sizes.append(QSize(size, size));
    }
    // At its own size the icon keeps to the 16 colours: black, yellow and two greys.
    QCOMPARE(classic, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(0xFF, 0xFF, 0), qRgb(0x80, 0x80, 0x80),
                                  qRgb(0xC0, 0xC0, 0xC0)}));
    // Compares the order too: the icon must list its sizes as kProgramIconSizes does.
    QCOMPARE(ww::icons::ProgramIcon().availableSizes(), sizes);
}
