// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteTest.h"

#include <QMdiArea>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "AppFixture.h"
#include "app/Palette.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/Kinds.h"
#include "elements/OutputGate.h"
#include "elements/Pictures.h"
#include "model/Picture.h"

namespace {

// Checks the element palette and the simulation controls through a real window: where the buttons
// stand, how they look, which one is pressed, and which sheet the speed, debug, run, step and stop
// controls act on. Elements are known by their kind code, and the helpers turn a code into its
// button, click it on its page, or list the codes now pressed. The pressed buttons and the
// window's SelectedElementKind() are separate states that clicks keep in step and releases from
// code do not. Tests that need a window build their own App, so no choice carries over.
QToolButton* Button(const App& app, int code) {
    return app.Window->PaletteButtons->Button(code);
}

// A click as the user makes it: the button's page shown and the button scrolled into view.
void Click(const App& app, int code) {
    QToolButton* button = Button(app, code);
    // Codes up to the wire's stand on the Logic page and higher ones on Elements: 24, the wire, is
    // on the first and 25, the RS flip flop, on the second.
    const bool logic = code <= kWireKind;
    TCircuitAnalyzer& w = *app.Window;
    w.PageControlControls->setCurrentWidget(logic ? w.TabSheetLogic : w.TabSheetElements);
    (logic ? w.ScrollBoxLogic : w.ScrollBoxElements)->ensureWidgetVisible(button, 0, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Goes through all kinds on both pages and returns a list, so that two buttons down at once would
// show up as two codes.
QList<int> Pressed(const App& app) {
    QList<int> codes;
    for (const ElementKind& kind : ww::kinds::All()) {
        const int code = kind.Code;
        if (Button(app, code)->isChecked()) {
            codes << code;
        }
    }
    return codes;
}

// A stored picture as it should look on a button: every pixel inverted.
QImage Inverted(const Picture& p) {
    QImage image(p.Width, p.Height, QImage::Format_RGB32);
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            // The complement also flips the top byte, so it is masked off and set to FF for an
            // opaque pixel. A stored 000000 becomes FFFFFFFF, white, and FFFFFF becomes FF000000,
            // black.
            image.setPixel(x, y, 0xFF000000u | (~p.At(x, y) & 0xFFFFFFu));
        }
    }
    return image;
}

bool IsBlack(const QImage& image, int x, int y) {
    // The mask drops the alpha byte: pixel() gives opaque black as FF000000, which is not 0.
    return (image.pixel(x, y) & 0xFFFFFFu) == 0;
}

// Gives a sheet something that changes as it runs. The stepping test watches the returned clock's
// State turn 1 and then 0.
LClockGate* AddClock(TCircuitWindow& sheet) {
    LClockGate* clock = sheet.Circuit->NewClock();
    clock->Place(40, 40, false);
    return clock;
}

}  // namespace

void PaletteTest::buttonsStandOnTheirPages_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("logic");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Switch") << 1 << "SpeedButtonSwitch"
                            << "Switch" << true << QRect(0, 0, 26, 26);
    QTest::newRow("And2") << 3 << "SpeedButtonAnd2"
                          << "2 Input And" << true << QRect(0, 26, 26, 26);
    // Logic buttons are 26 pixels square, so 52, 156 is the third place across in the seventh row.
    QTest::newRow("Xnor4") << 20 << "SpeedButtonXnor4"
                           << "4 Input Xnor" << true << QRect(52, 156, 26, 26);
    QTest::newRow("Wire") << 24 << "SpeedButtonWire"
                          << "Wire" << true << QRect(26, 208, 26, 26);
    QTest::newRow("RS") << 25 << "SpeedButtonRS"
                        << "RS Flip Flop" << false << QRect(0, 0, 41, 44);
    QTest::newRow("Parallel adder") << 35 << "SpeedButtonParallelAdder"
                                    << "4-bit Parallel Adder" << false << QRect(0, 273, 46, 65);
    // Starts at 46, just where the parallel adder's width of 46 ends, so the two touch but do not
    // overlap.
    QTest::newRow("Counter") << 36 << "SpeedButtonCounter"
                             << "Counter" << false << QRect(46, 273, 48, 65);
    // Its lower edge, 418 + 51 = 469, is the page height that buttonsDoNotOverlap() expects.
    QTest::newRow("PROM") << 39 << "SpeedButtonPROM"
                          << "PROM" << false << QRect(1, 418, 47, 51);
}

void PaletteTest::buttonsStandOnTheirPages() {
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, tooltip);
    QFETCH(bool, logic);
    QFETCH(QRect, geometry);
    App app;
    TCircuitAnalyzer& w = *app.Window;
    QToolButton* button = Button(app, code);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->toolTip(), tooltip);
    QCOMPARE(button->geometry(), geometry);
    // The parent is the widget inside the scroll box, not the box, so the button moves with the
    // page and its geometry counts from the page's corner.
    QCOMPARE(button->parentWidget(), (logic ? w.ScrollBoxLogic : w.ScrollBoxElements)->widget());
    QVERIFY(button->isCheckable());
    QVERIFY(!button->isChecked());
}

void PaletteTest::buttonsDoNotOverlap() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    // The rectangles are kept per page because positions repeat between pages: Switch and RS both
    // stand at 0, 0.
    QHash<QWidget*, QList<QRect>> pages;
    for (const ElementKind& kind : ww::kinds::All()) {
        const int code = kind.Code;
        QToolButton* button = Button(app, code);
        QCOMPARE(button->toolTip(), QString::fromLatin1(ww::kinds::Find(code)->Tooltip));
        // The first lookup for a page makes an empty list. The reference stays good because
        // nothing is added to the hash before the next round.
        QList<QRect>& taken = pages[button->parentWidget()];
        for (const QRect& other : taken) {
            // Buttons that only touch pass, since rectangles intersect only when they share a
            // pixel.
            QVERIFY2(!other.intersects(button->geometry()), qPrintable(button->objectName()));
        }
        taken << button->geometry();
    }
    QCOMPARE(pages[w.ScrollBoxLogic->widget()].size(), 24);
    QCOMPARE(pages[w.ScrollBoxElements->widget()].size(), 15);
    // The Elements buttons reach down to 469 pixels: a box of 275 has to scroll to them.
    QCOMPARE(w.ScrollBoxElements->widget()->height(), 469);
    QCOMPARE(w.ScrollBoxElements->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    w.PageControlControls->setCurrentWidget(w.TabSheetElements);
    w.ScrollBoxElements->setFixedHeight(275);
    // The scroll range follows once the layout has settled, so this waits for it: 469 - 275 = 194.
    QTRY_COMPARE(w.ScrollBoxElements->verticalScrollBar()->maximum(), 469 - 275);
}

void PaletteTest::buttonPicturesAreDarkOnLight_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Switch shows off") << 1 << "Switch0";
    QTest::newRow("Clock shows low") << 2 << "Clock0";
    QTest::newRow("2 Input And") << 3 << "And2";
    QTest::newRow("4 Input Nor") << 14 << "Nor4";
    QTest::newRow("Not") << 21 << "Not0";
    QTest::newRow("Output shows 0, not undriven") << 22 << "Output0";
    QTest::newRow("JK") << 28 << "JK";
    QTest::newRow("Demultiplexer") << 32 << "Demultiplexer";
    QTest::newRow("RAM") << 38 << "RAM";
}

void PaletteTest::buttonPicturesAreDarkOnLight() {
    QFETCH(int, code);
    QFETCH(QString, picture);
    const QImage expected = Inverted(ww::pictures::Get(picture.toStdString()));
    // The picture is checked on its own first and then as the button's icon, so a failure tells
    // whether the drawing or the button is at fault.
    QCOMPARE(ww::Palette::ButtonImage(code), expected);

    App app;
    QToolButton* button = Button(app, code);
    QCOMPARE(button->iconSize(), expected.size());
    // The icon is asked for at the picture's own size so that nothing is scaled, and converted
    // because images of different formats do not compare equal.
    QCOMPARE(button->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_RGB32),
             expected);
}

// Checks the shapes of these two pictures by sampling pixels, so the dot's size and the line's
// width may change without breaking the test.
void PaletteTest::junctionAndWirePictures() {
    const QImage dot = ww::Palette::ButtonImage(kJunctionKind);
    const QImage wire = ww::Palette::ButtonImage(kWireKind);
    const auto blackPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += IsBlack(image, x, y) ? 1 : 0;
            }
        }
        return n;
    };
    // A small dot in the middle of a light ground.
    QVERIFY(IsBlack(dot, dot.width() / 2, dot.height() / 2));
    QVERIFY(!IsBlack(dot, 0, 0));
    // Three pixels in from the left on the middle row it is light, so the mark is a dot and not a
    // line across.
    QVERIFY(!IsBlack(dot, 3, dot.height() / 2));
    // The wire: in from the left edge, down to the bottom edge, with the same dot at the turn.
    int leftRow = -1;
    for (int y = 0; y < wire.height(); ++y) {
        // Looks down column 1 and keeps the last black row: a line on rows 9 and 10 gives 10. The
        // -1 stays if the wire does not come in from the left.
        if (IsBlack(wire, 1, y)) {
            leftRow = y;
        }
    }
    QVERIFY(leftRow >= 0);
    int bottomColumn = -1;
    for (int x = 0; x < wire.width(); ++x) {
        if (IsBlack(wire, x, wire.height() - 1)) {
            bottomColumn = x;
        }
    }
    // The turn has to lie right of column 1, or the black found there could belong to the downward
    // line itself.
    QVERIFY(bottomColumn > 1);
    // The point where the column from the bottom meets the row from the left must be black, so the
    // two lines join.
    QVERIFY(IsBlack(wire, bottomColumn, leftRow));
    // The wire has its lines besides the dot, so it must have more black pixels.
    QVERIFY(blackPixels(wire) > blackPixels(dot));
}

// Each row gives the codes clicked in order, the codes pressed afterwards and the kind then
// selected. The two pages act as one group: at most one button is down over both, and clicking it
// again leaves none, with kind 0.
void PaletteTest::groupRule_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("pressed");
    QTest::addColumn<int>("kind");
    QTest::newRow("press one") << QList<int>{3} << QList<int>{3} << 3;
    QTest::newRow("pressed one clicked again is released") << QList<int>{3, 3} << QList<int>{} << 0;
    QTest::newRow("another on the same page takes over") << QList<int>{3, 9} << QList<int>{9} << 9;
    QTest::newRow("And, then RAM on the Elements page")
        << QList<int>{3, 38} << QList<int>{38} << 38;
    QTest::newRow("RAM, then And on the Logic page") << QList<int>{38, 3} << QList<int>{3} << 3;
    QTest::newRow("And, RAM, RAM again: nothing left")
        << QList<int>{3, 38, 38} << QList<int>{} << 0;
    QTest::newRow("Wire again after Switch") << QList<int>{24, 1, 24} << QList<int>{24} << 24;
    QTest::newRow("PROM after JK") << QList<int>{28, 39} << QList<int>{39} << 39;
}

void PaletteTest::groupRule() {
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, pressed);
    QFETCH(int, kind);
    App app;
    app.New();
    for (int code : clicks) {
        Click(app, code);
    }
    QCOMPARE(Pressed(app), pressed);
    QCOMPARE(app.Window->SelectedElementKind(), kind);
    // True just when the wire is the button left down, as after 24, 1, 24.
    QCOMPARE(app.Window->WireButtonDown(), pressed.contains(kWireKind));

    // Released from code, as the sheet's menus do: no click handling runs.
    app.Window->ReleaseLogicButtons();
    app.Window->ReleaseElementButtons();
    QCOMPARE(Pressed(app), QList<int>{});
    // Releasing the buttons leaves the kind alone: after a click on 3 no button is down any more,
    // yet the kind is still 3. Clearing the kind along with the buttons would break this.
    QCOMPARE(app.Window->SelectedElementKind(), kind);
}

// An element waiting to be placed is dropped when another button is clicked, and the new kind is
// only selected: the editor goes back to idle with nothing pending.
void PaletteTest::pressingAButtonGivesUpWaitingElement() {
    App app;
    TCircuitWindow* sheet = app.New();
    sheet->StartPlacing(3);

    Click(app, 38);
    // The waiting element must leave the circuit as well. The typed zero is there because QCOMPARE
    // wants both sides of the same type.
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});
    QCOMPARE(sheet->Editor().PendingElement(), nullptr);
    QCOMPARE(sheet->Editor().State(), esIdle);
    QCOMPARE(sheet->Editor().StatusText(), std::string());
    QCOMPARE(app.Window->SelectedElementKind(), 38);
}

// Closing the last sheet disables the palette but releases nothing, so the counter is still chosen
// when a new sheet opens.
void PaletteTest::kindOutlivesTheLastSheet() {
    App app;
    app.New();
    Click(app, 36);
    app.Window->FileCloseItem->trigger();
    QVERIFY(!app.Window->PageControlControls->isEnabled());
    QCOMPARE(Pressed(app), QList<int>{36});
    QCOMPARE(app.Window->SelectedElementKind(), 36);
    app.New();
    QVERIFY(app.Window->PageControlControls->isEnabled());
    QCOMPARE(app.Window->SelectedElementKind(), 36);
}

// The chosen element must be plain at a glance: a sunken edge (shadow top and left, light
// bottom and right), a dithered face, and the picture whole, one pixel down and right.
void PaletteTest::pressedButtonLooksSunken() {
    App app;
    app.New();
    QToolButton* button = Button(app, 2);
    // Taken before the click, as the raised look to compare with.
    const QImage up = button->grab().toImage();
    Click(app, 2);
    QVERIFY(button->isChecked());
    const QImage down = button->grab().toImage();
    // With equal sizes the same coordinates mean the same spot in both pictures.
    QCOMPARE(down.size(), up.size());
    const int w = down.width();
    const int h = down.height();

    const auto gray = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); };
    // Samples the middle of the top and left edges, two pixels deep. Each point must be at most
    // mid grey when pressed and lighter than that when not.
    for (const QPoint& p :
         {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w / 2, 1), QPoint(1, h / 2)}) {
        QVERIFY2(gray(down, p.x(), p.y()) <= 0x80,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        QVERIFY(gray(up, p.x(), p.y()) > 0x80);
    }
    QCOMPARE(gray(down, w / 2, h - 1), 0xFF);
    QCOMPARE(gray(down, w - 1, h / 2), 0xFF);

    // The face shows grey and white in turn beside the picture.
    const QImage picture = ww::Palette::ButtonImage(2);
    // The centred position plus the shift of one: a button 26 wide with a picture 20 wide gives
    // (26 - 20) / 2 + 1 = 4.
    const int left = (w - picture.width()) / 2 + 1;
    const int top = (h - picture.height()) / 2 + 1;
    // Column 2 is the first past the two edge pixels, and it has to lie left of the picture for
    // the next check to read the face there.
    QVERIFY(left > 2);
    QCOMPARE(down.pixel(2, top) == down.pixel(3, top), false);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Every pixel is compared, so the dithering may not show through the picture's light
            // ground.
            QCOMPARE(down.pixel(left + x, top + y), picture.pixel(x, y));
        }
    }
}

// The timer interval is 1001 less the position: 1 gives 1000, 500 gives 501 and 1000 gives 1, so
// moving the bar up makes the circuit faster.
void PaletteTest::speedBarActsOnActiveSheetOnly_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    QTest::newRow("slowest") << 1 << 1000;
    QTest::newRow("middle") << 500 << 501;
    QTest::newRow("fastest") << 1000 << 1;
}

void PaletteTest::speedBarActsOnActiveSheetOnly() {
    QFETCH(int, position);
    QFETCH(int, interval);
    App app;
    TCircuitWindow* first = app.New();
    // Sets the first sheet to 1001 - 100 = 901, a value that none of the rows produce, so a change
    // to it by mistake would be noticed.
    app.Window->CircuitSpeed->setValue(100);
    TCircuitWindow* second = app.New();
    QCOMPARE(second->CircuitTimer->interval(), 901);  // a new sheet takes the bar's position

    app.Window->CircuitSpeed->setValue(position);
    QCOMPARE(second->CircuitTimer->interval(), interval);
    QCOMPARE(first->CircuitTimer->interval(), 901);

    app.Window->ClientArea->setActiveSubWindow(first);
    // Switching sheets changes neither side: the bar keeps its position and the first sheet its
    // 901. So the bar need not show the active sheet's speed, unlike the debug button, which
    // follows the sheet.
    QCOMPARE(app.Window->CircuitSpeed->value(), position);
    QCOMPARE(first->CircuitTimer->interval(), 901);
    QCOMPARE(second->CircuitTimer->interval(), interval);
}

// The button works both ways: a click sets the active sheet's debug state, and activating a sheet
// sets the button.
void PaletteTest::debugButtonFollowsActiveSheet() {
    App app;
    TCircuitWindow* first = app.New();
    TCircuitWindow* second = app.New();
    QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
    QVERIFY(app.Window->DebugBtn->isChecked());
    QVERIFY(second->DebugMode);
    // The sheet's flag and the circuit's ShowValues have to change together, both on and off.
    QVERIFY(second->Circuit->ShowValues);
    QVERIFY(!first->DebugMode);

    app.Window->ClientArea->setActiveSubWindow(first);
    QVERIFY(!app.Window->DebugBtn->isChecked());
    app.Window->ClientArea->setActiveSubWindow(second);
    QVERIFY(app.Window->DebugBtn->isChecked());

    QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
    QVERIFY(!second->DebugMode);
    QVERIFY(!second->Circuit->ShowValues);
}

void PaletteTest::runStepStopActOnActiveSheet() {
    App app;
    TCircuitWindow* first = app.New();
    LClockGate* firstClock = AddClock(*first);
    TCircuitWindow* second = app.New();
    second->SetSpeed(1);
    TCircuitAnalyzer& w = *app.Window;
    // Reads the three buttons anew at each call, in the order run, step, stop.
    const auto controls = [&w] {
        return QList<bool>{w.RunBtn->isEnabled(), w.StepBtn->isEnabled(), w.StopBtn->isEnabled()};
    };

    // The second sheet is active because it was opened last, so the click must start that one and
    // leave the first alone.
    QTest::mouseClick(w.RunBtn, Qt::LeftButton);
    QVERIFY(second->Running());
    QVERIFY(!first->Running());
    QCOMPARE(controls(), (QList<bool>{false, false, true}));

    w.ClientArea->setActiveSubWindow(first);
    // The second sheet still runs in the background, but the buttons now speak for the first,
    // which is stopped.
    QCOMPARE(controls(), (QList<bool>{true, true, false}));
    QTest::mouseClick(w.StepBtn, Qt::LeftButton);
    // One step flips the clock once: State is 1 after the first click and 0 after the second, and
    // stepping does not leave the sheet running.
    QCOMPARE(firstClock->State, 1);
    QTest::mouseClick(w.StepBtn, Qt::LeftButton);
    QCOMPARE(firstClock->State, 0);
    QVERIFY(!first->Running());

    w.ClientArea->setActiveSubWindow(second);
    QCOMPARE(controls(), (QList<bool>{false, false, true}));
    QTest::mouseClick(w.StopBtn, Qt::LeftButton);
    QVERIFY(!second->Running());
    // A stopped sheet has no runner at all, not one that is idle.
    QVERIFY(second->Runner == nullptr);
    QCOMPARE(controls(), (QList<bool>{true, true, false}));
}

void PaletteTest::stopStaysRightAfterFailedClose() {
    App app;
    TCircuitWindow* sheet = app.New();
    sheet->SetSpeed(1);
    QTest::mouseClick(app.Window->RunBtn, Qt::LeftButton);
    QVERIFY(sheet->Running());
    // The save on closing fails, so the sheet stays open, stopped.
    sheet->FileName = QStringLiteral("/nonexistent-folder/x.cir");
    sheet->Modified = true;
    // Accepts the offer to save, which then fails because the folder does not exist.
    app.Prompts.Answers.push_back(true);
    app.Window->FileCloseItem->trigger();
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{1});
    QCOMPARE(app.Window->Sheets().size(), 1);
    // The attempt to close has stopped the run even though the sheet stays. The buttons and the
    // sheet's own Run menu must show that, or the user could not start it again.
    QVERIFY(!sheet->Running());
    QVERIFY(app.Window->RunBtn->isEnabled());
    QVERIFY(!app.Window->StopBtn->isEnabled());
    QVERIFY(sheet->RunMenu->isEnabled());

    // Runs and stops once more to show that the sheet still works after the failed close.
    QTest::mouseClick(app.Window->RunBtn, Qt::LeftButton);
    QVERIFY(sheet->Running());
    QTest::mouseClick(app.Window->StopBtn, Qt::LeftButton);
    QVERIFY(!sheet->Running());
    sheet->FileName.clear();
}

// Closes the window while three sheets are running, each with a clock to drive, and checks that
// all of them are destroyed.
void PaletteTest::exitClosesRunningSheets() {
    App app;
    // Guarded pointers, so that each can be asked after the close whether its sheet is gone.
    QList<QPointer<TCircuitWindow>> sheets;
    for (int i = 0; i < 3; ++i) {
        TCircuitWindow* sheet = app.New();
        AddClock(*sheet);
        sheet->ToggleRun();
        sheets << sheet;
    }
    // Lets events run for 20 ms, so the sheets are closed in the middle of their work and not
    // before it has begun.
    QTest::qWait(20);
    QVERIFY(app.Window->close());
    FlushDeletes();
    for (const QPointer<TCircuitWindow>& sheet : sheets) {
        QVERIFY(sheet.isNull());
    }
    // Gives events left over from the closed sheets time to arrive. One that still reached a
    // destroyed sheet would do its harm inside this test and not in a later one.
    QTest::qWait(20);
}
