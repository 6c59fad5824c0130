// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZoomTest.h"

#include <QScrollBar>
#include <QWheelEvent>

#include "EditingFixture.h"
#include "elements/AndGate.h"

namespace {

// Where a sheet pixel is on the screen at the sheet's zoom and scroll: the last screen pixel of
// its square, which a mapping that rounds instead of dividing would give to the next one.
QPoint OnScreen(QPoint sheetPoint, const TCircuitWindow& sheet) {
    const int zoom = sheet.Zoom();
    return (sheetPoint - QPoint(sheet.OffX(), sheet.OffY())) * zoom + QPoint(zoom - 1, zoom - 1);
}
// The sheet pixels that cover the viewport at a zoom, the last perhaps in part.
QSize Covering(const QWidget* port, int zoom) {
    return {(port->width() + zoom - 1) / zoom, (port->height() + zoom - 1) / zoom};
}

QPoint OnScreen(const LElement* item, const TCircuitWindow& sheet) {
    return OnScreen(QPoint(item->X, item->Y), sheet);
}

void ScrollTo(const TCircuitWindow& sheet, QPoint offsets) {
    sheet.View()->horizontalScrollBar()->setValue(offsets.x());
    sheet.View()->verticalScrollBar()->setValue(offsets.y());
}

void Wheel(QWidget* port, QPoint at, int turn, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, port->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &event);
}

}  // namespace

void ZoomTest::wireLandsOnTheSamePins_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("scrolled");
    QTest::newRow("100 %") << 1 << QPoint(0, 0);
    QTest::newRow("300 %") << 3 << QPoint(0, 0);
    QTest::newRow("300 %, scrolled") << 3 << QPoint(40, 30);
}

void ZoomTest::wireLandsOnTheSamePins() {
    QFETCH(int, zoom);
    QFETCH(QPoint, scrolled);
    EditingSheet f;
    LSwitchGate* s = f.Circuit().NewSwitch();
    s->Place(60, 50, false);
    LOutputGate* lamp = f.Circuit().NewOutputGate();
    lamp->Place(150, 90, false);
    ScrollTo(*f.Sheet, scrolled);
    f.Sheet->SetZoom(zoom, QPoint(0, 0));
    QCOMPARE(f.Sheet->Zoom(), zoom);
    QCOMPARE(QPoint(f.Sheet->OffX(), f.Sheet->OffY()), scrolled);

    f.Wire(OnScreen(s->Output(0), *f.Sheet), OnScreen(lamp->Input(0), *f.Sheet),
           {OnScreen(QPoint(110, 60), *f.Sheet)});

    // Two wires through the bend, which is where the right button went down.
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{2});
    const LWire* first = f.Circuit().Wires().front();
    const LWire* second = f.Circuit().Wires().back();
    QCOMPARE(first->First, s->Output(0));
    QCOMPARE(second->Second, lamp->Input(0));
    QCOMPARE(first->Second, second->First);
    QCOMPARE(QPoint(first->Second->X, first->Second->Y), QPoint(110, 60));
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    // The image is still drawn 1:1 at the scroll offsets.
    QCOMPARE(f.Settled(), f.Expected());
}

void ZoomTest::bandSelectsTheSameItems_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("band");  // on the sheet
    QTest::addColumn<QString>("selected");
    for (int zoom : {1, 2}) {
        const QByteArray at = QByteArray::number(zoom * 100) + " %: ";
        QTest::newRow(at + "around the gate and the junction")
            << zoom << QRect(95, 95, 110, 30) << "AJ";
        // The band's edge on the gate's edge leaves it out: the mapping is exact to the pixel.
        QTest::newRow(at + "touching the gate's left edge")
            << zoom << QRect(100, 95, 110, 30) << "J";
        QTest::newRow(at + "one pixel further left") << zoom << QRect(99, 95, 111, 30) << "AJ";
    }
}

void ZoomTest::bandSelectsTheSameItems() {
    QFETCH(int, zoom);
    QFETCH(QRect, band);
    QFETCH(QString, selected);
    EditingSheet f;
    LAndGate* a = f.Circuit().NewAndGate(2);
    a->Place(100, 100, false);
    LConnection* j = f.Circuit().NewConnection();
    j->IsJunction = true;
    j->SetPosition(190, 108);
    LGate* outside = f.Circuit().NewNotGate();
    outside->Place(100, 160, false);
    f.Sheet->SetZoom(zoom, QPoint(0, 0));

    f.Drag(OnScreen(band.topLeft(), *f.Sheet),
           OnScreen(band.topLeft() + QPoint(band.width(), band.height()), *f.Sheet));

    QVERIFY(f.Sheet->Editor().Selection().has_value());
    QString got;
    for (const LElement* item : *f.Sheet->Editor().Selection()) {
        got += item == a   ? QStringLiteral("A")
               : item == j ? QStringLiteral("J")
                           : QStringLiteral("?");
    }
    QCOMPARE(got, selected);
}

void ZoomTest::placingAndMovingFollowThePointer() {
    EditingSheet f;
    ScrollTo(*f.Sheet, QPoint(50, 40));
    f.Sheet->SetZoom(2, QPoint(0, 0));

    LGate* g = f.Drop(3, OnScreen(QPoint(150, 120), *f.Sheet));
    QVERIFY(g != nullptr);
    QCOMPARE(QPoint(g->X, g->Y), QPoint(150 - g->Width / 2, 120 - g->Height / 2));

    // Grabbed at its corner, it goes with its centre under the pointer.
    f.Drag(OnScreen(g, *f.Sheet), OnScreen(QPoint(220, 170), *f.Sheet));
    QCOMPARE(QPoint(g->X, g->Y), QPoint(220 - g->Width / 2, 170 - g->Height / 2));
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(f.Settled(), f.Expected());
}

void ZoomTest::zoomDuringAMoveLeavesNoTrail() {
    EditingSheet f;
    LGate* g = f.Drop(3, QPoint(120, 100));
    LGate* lamp = f.Drop(22, QPoint(220, 100));
    f.Wire(OnScreen(g->Output(0), *f.Sheet), OnScreen(lamp->Input(0), *f.Sheet));
    f.Move(OnScreen(g, *f.Sheet));
    f.Press(OnScreen(g, *f.Sheet));
    f.Move(QPoint(150, 140));
    QCOMPARE(f.Sheet->Editor().State(), esMovingElement);

    // The ghost drawn at 100 % is in the image the zoomed view shows, and goes with the next move.
    Wheel(f.Port(), QPoint(150, 140), 120, Qt::ControlModifier);
    QCOMPARE(f.Sheet->Zoom(), 2);
    const QPoint to = OnScreen(QPoint(130, 90), *f.Sheet);
    f.Move(to);
    f.Release(to);
    QCOMPARE(QPoint(g->X, g->Y), QPoint(130 - g->Width / 2, 90 - g->Height / 2));
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(f.Settled(), f.Expected());
}

void ZoomTest::viewShowsTheImageDoubled() {
    EditingSheet f;
    BuildInverter(f.Circuit());
    f.Sheet->SetDebug(true);
    f.Sheet->SelectAll();  // dotted marks, drawn by inversion
    const QImage image = f.Settled();
    const QImage actual = f.Port()->grab().toImage();
    QCOMPARE(actual.size(), image.size());

    f.Sheet->SetZoom(2, QPoint(0, 0));
    const QImage drawn = f.Settled();
    QCOMPARE(drawn.size(), Covering(f.Port(), 2));
    QCOMPARE(drawn, image.copy(QRect(QPoint(0, 0), drawn.size())));
    const QImage doubled = f.Port()->grab().toImage();
    QCOMPARE(doubled.size(), f.Port()->size());
    int wrong = 0;
    for (int y = 0; y < doubled.height(); ++y) {
        for (int x = 0; x < doubled.width(); ++x) {
            wrong += doubled.pixel(x, y) != actual.pixel(x / 2, y / 2) ? 1 : 0;
        }
    }
    QCOMPARE(wrong, 0);

    // Back at 100 % the view is what it was.
    f.Sheet->SetZoom(1, QPoint(0, 0));
    QCOMPARE(f.Settled(), image);
    QCOMPARE(f.Port()->grab().toImage(), actual);
}

void ZoomTest::ctrlWheelZoomsAboutThePointer() {
    EditingSheet f;
    QScrollBar* across = f.Sheet->View()->horizontalScrollBar();
    QScrollBar* down = f.Sheet->View()->verticalScrollBar();
    ScrollTo(*f.Sheet, QPoint(100, 60));
    const QPoint pointer(200, 150);  // over sheet pixel (300, 210)

    Wheel(f.Port(), pointer, 120, Qt::ControlModifier);
    QCOMPARE(f.Sheet->Zoom(), 2);
    QCOMPARE(QPoint(f.Sheet->OffX(), f.Sheet->OffY()), QPoint(300 - 100, 210 - 75));
    QCOMPARE(across->maximum(), TCircuitWindow::kSheetSize - f.Port()->width() / 2);
    QCOMPARE(down->pageStep(), f.Port()->height() / 2);
    QCOMPARE(f.Sheet->Surface().Size(), Covering(f.Port(), 2));

    // A fine wheel's half notches add up to one.
    Wheel(f.Port(), pointer, 60, Qt::ControlModifier);
    QCOMPARE(f.Sheet->Zoom(), 2);
    Wheel(f.Port(), pointer, 60, Qt::ControlModifier);
    QCOMPARE(f.Sheet->Zoom(), 3);
    Wheel(f.Port(), pointer, 240, Qt::ControlModifier);
    QCOMPARE(f.Sheet->Zoom(), TCircuitWindow::kMaxZoom);
    QCOMPARE(QPoint(f.Sheet->OffX(), f.Sheet->OffY()), QPoint(300 - 50, 210 - 37));

    // Without Ctrl the wheel scrolls, and no more sheet pixels than at 100 % on the screen.
    Wheel(f.Port(), pointer, -120, Qt::NoModifier);
    QCOMPARE(f.Sheet->Zoom(), TCircuitWindow::kMaxZoom);
    QCOMPARE(f.Sheet->OffY(), 210 - 37 + 3 * 8 / TCircuitWindow::kMaxZoom);

    // Zooming out near the sheet's far corner keeps the view on the sheet.
    across->setValue(across->maximum());
    Wheel(f.Port(), QPoint(0, 0), -3 * 120, Qt::ControlModifier);
    QCOMPARE(f.Sheet->Zoom(), 1);
    QCOMPARE(across->maximum(), TCircuitWindow::kSheetSize - f.Port()->width());
    QCOMPARE(f.Sheet->OffX(), across->maximum());
    QCOMPARE(f.Settled(), f.Expected());
}
