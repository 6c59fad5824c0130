// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunControlTest.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <random>

#include "QuietHost.h"
#include "ScriptedPrompts.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "model/Exec.h"
#include "sheet/CirForm.h"

namespace {

// Keeps the last run control state a sheet reported, so that a test can compare it after each
// command. Speed stands for the speed bar: a test sets it before it opens a sheet, and changing it
// later does not reach sheets that are already open.
class RunHost : public QuietHost {
  public:
    int Speed = 1000;
    RunControlState Controls;

    void SetRunControls(const RunControlState& state) override { Controls = state; }
    int GetCircuitSpeed() const override { return Speed; }
};

// A clock driving a lamp directly and another through a NOT gate.
struct Blinker {
    LClockGate* Clock;
    LOutputGate* Lamp;
    LOutputGate* NotLamp;
};

// The clock is at 0 until the first tick, and one tick settles the whole circuit: with the clock
// at 1 the direct lamp shows 1 and the one behind the NOT gate 0. The inverter is created after
// the other gates and has to stay last, because tickWithoutValuesRepaintsOnlyWhatChanged finds it
// with Gates().back().
Blinker BuildBlinker(LCircuit& c) {
    Blinker parts{c.NewClock(), c.NewOutputGate(), c.NewOutputGate()};
    LNotGate* inverter = c.NewNotGate();
    parts.Clock->Place(30, 30, false);
    parts.Lamp->Place(120, 30, false);
    inverter->Place(70, 80, false);
    parts.NotLamp->Place(120, 80, false);
    c.NewWire(parts.Clock->Output(0), parts.Lamp->Input(0));
    c.NewWire(parts.Clock->Output(0), inverter->Input(0));
    c.NewWire(inverter->Output(0), parts.NotLamp->Input(0));
    return parts;
}

// Host is declared before Area because members are destroyed in reverse order: the area takes its
// sheets down while the host they refer to still exists.
struct Fixture {
    RunHost Host;
    QMdiArea Area;

    Fixture() {
        Area.resize(480, 320);
        Area.show();
        if (!QTest::qWaitForWindowExposed(&Area)) {
            QTest::qFail("the frame was never shown", __FILE__, __LINE__);
        }
    }

    // The sheet belongs to the area once it is added, so tests use the plain pointer and do not
    // delete it unless they have turned off deletion on close.
    TCircuitWindow* NewSheet() {
        auto* sheet = new TCircuitWindow(Host);
        Area.addSubWindow(sheet);
        sheet->showMaximized();
        Area.setActiveSubWindow(sheet);
        return sheet;
    }
};

// What the sheet's surface shows after drawing on a white one.
QImage Drawn(const TCircuitWindow& sheet, const std::function<void(Canvas&)>& draw) {
    QImage image(sheet.Surface().Size(), QImage::Format_RGB32);
    // The canvas writes straight into the image's own memory. Its last argument is the row length
    // in pixels, hence the division by the 4 bytes of an RGB32 pixel.
    RasterCanvas canvas(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                        image.height(), image.bytesPerLine() / 4);
    canvas.Fill(rgb::White);
    draw(canvas);
    return image;
}

// The picture expected from a tick or step with the value display off, provided the surface was
// filled with white just before it.
QImage ClocksAndLamps(const TCircuitWindow& sheet) {
    return Drawn(sheet, [&](Canvas& canvas) {
        sheet.Circuit->DrawClocks(canvas, sheet.OffX(), sheet.OffY());
        sheet.Circuit->DrawOutputs(canvas, sheet.OffX(), sheet.OffY());
    });
}

// The picture with the value display on, without any selection marks. A sheet with a selection
// therefore differs from it.
QImage Everything(const TCircuitWindow& sheet) {
    return Drawn(sheet, [&](Canvas& canvas) {
        sheet.Circuit->DrawAll(canvas, sheet.OffX(), sheet.OffY(), true);
    });
}

// Lets the event loop run for a while, deferred deletions included.
void Spin(int ms) {
    QTest::qWait(ms);
}

// Resumes the runner until it has carried out one more tick.
bool NextTick(TCircuitWindow& sheet) {
    // The target is fixed before the loop, so two ticks in one pass fail just as none within 5
    // seconds does. Calling the timer's handler directly avoids waiting for the timer itself,
    // which at speed 1 fires once a second. The sheet has to be running.
    const std::uint64_t target = sheet.TicksRun() + 1;
    QElapsedTimer clock;
    clock.start();
    while (sheet.TicksRun() < target && clock.elapsed() < 5000) {
        sheet.CircuitTimerTimer();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return sheet.TicksRun() == target;
}

}  // namespace

// The rows follow interval = 1001 - speed, with the speed first held to 1..1000: 500 gives 501 ms,
// 0 counts as 1 and gives 1000 ms, 1001 counts as 1000 and gives 1 ms.
void RunControlTest::timerIntervalFollowsSpeed_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("interval");
    QTest::newRow("slowest") << 1 << 1000;
    QTest::newRow("middle") << 500 << 501;
    QTest::newRow("fastest") << 1000 << 1;
    QTest::newRow("below the bar: slowest") << 0 << 1000;
    QTest::newRow("above the bar: fastest, never 0 ms") << 1001 << 1;
}

void RunControlTest::timerIntervalFollowsSpeed() {
    QFETCH(int, speed);
    QFETCH(int, interval);
    Fixture f;
    // A new sheet takes the speed bar's position.
    f.Host.Speed = speed;
    TCircuitWindow* sheet = f.NewSheet();
    QCOMPARE(sheet->CircuitTimer->interval(), interval);
    QCOMPARE(sheet->CircuitTimer->timerType(), Qt::PreciseTimer);
    QVERIFY(!sheet->CircuitTimer->isActive());  // it runs only while the sheet does

    // The second sheet opens at full speed and is changed afterwards, which checks SetSpeed apart
    // from the value taken at creation. Starting the run must then keep the interval that was set.
    f.Host.Speed = 1000;
    TCircuitWindow* other = f.NewSheet();
    QCOMPARE(other->CircuitTimer->interval(), 1);
    other->SetSpeed(speed);
    QCOMPARE(other->CircuitTimer->interval(), interval);
    other->ToggleRun();
    QVERIFY(other->CircuitTimer->isActive());
    QCOMPARE(other->CircuitTimer->interval(), interval);
    other->ToggleRun();
    QVERIFY(!other->CircuitTimer->isActive());
}

void RunControlTest::runAndStopSwitchTheControls() {
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    sheet->RunMenu->trigger();
    QVERIFY(sheet->Running());
    QVERIFY(sheet->Runner != nullptr);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(f.Host.Controls, (RunControlState{false, true, true, false, true}));
    QCOMPARE(sheet->RunMenu->isEnabled(), false);
    QCOMPARE(sheet->StepMenu->isEnabled(), false);
    QCOMPARE(sheet->StopMenu->isEnabled(), true);

    // Switched on in mid-run, so the controls reported after the stop are checked with the value
    // display on.
    sheet->SetDebug(true);
    sheet->StopMenu->trigger();
    QVERIFY(!sheet->Running());
    QVERIFY(sheet->Runner == nullptr);
    QCOMPARE(f.Host.Controls, (RunControlState{true, false, true, true, true}));
    QCOMPARE(sheet->RunMenu->isEnabled(), true);
    QCOMPARE(sheet->StepMenu->isEnabled(), true);
    QCOMPARE(sheet->StopMenu->isEnabled(), false);
}

void RunControlTest::runGivesUpSelectionAndPlacement() {
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    LCircuit& c = *sheet->Circuit;
    LAndGate* selected = c.NewAndGate(2);
    selected->Place(60, 60, false);
    sheet->FormPaint();
    // A deep copy, since the surface is drawn on again below. It holds the gate without selection
    // marks, as the sheet must look once the run has started.
    const QImage unselected = sheet->Surface().Image().copy();
    sheet->SelectAll();
    sheet->StartPlacing(4);
    QCOMPARE(sheet->Editor().Selection()->front(), selected);

    sheet->ToggleRun();
    // The gate placed by hand is the one that remains; an element still being placed must not stay
    // in the circuit when it starts to run.
    QCOMPARE(c.Gates().size(), std::size_t{1});
    QCOMPARE(sheet->Editor().PendingElement(), nullptr);
    QCOMPARE(sheet->Editor().State(), esIdle);
    QVERIFY(!sheet->Editor().Selection().has_value());
    // Checked before the first tick, which only redraws clocks and lamps anyway.
    QCOMPARE(sheet->Surface().Image(), unselected);
    sheet->ToggleRun();
}

void RunControlTest::runThenStopBeforeTheTimerRunsOneTick() {
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    const Blinker parts = BuildBlinker(*sheet->Circuit);
    // Restarts the timer: its next event is a second away.
    sheet->SetSpeed(1);
    sheet->ToggleRun();
    QCOMPARE(sheet->TicksRun(), std::uint64_t{0});  // the tick waits for the event loop
    QTRY_COMPARE(sheet->TicksRun(), std::uint64_t{1});
    sheet->ToggleRun();
    // Gives a tick left over from the run time to show itself; the count must still be 1
    // afterwards.
    Spin(50);
    QCOMPARE(sheet->TicksRun(), std::uint64_t{1});
    QCOMPARE(parts.Clock->State, 1);
    QCOMPARE(parts.Lamp->State, 1);
    QCOMPARE(parts.NotLamp->State, 0);
}

void RunControlTest::stepAdvancesClocksAndDraws_data() {
    QTest::addColumn<bool>("debug");
    QTest::newRow("value display off: clocks and lamps") << false;
    QTest::newRow("value display on: everything") << true;
}

void RunControlTest::stepAdvancesClocksAndDraws() {
    QFETCH(bool, debug);
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    const Blinker parts = BuildBlinker(*sheet->Circuit);
    sheet->SetDebug(debug);

    // Three steps take the clock from 0 through 1, 0 and 1, so both directions of change are
    // drawn. Filling the surface with white before each step leaves just what that step drew to
    // compare.
    for (const int expected : {1, 0, 1}) {
        sheet->SheetCanvas().Fill(rgb::White);
        sheet->StepMenu->trigger();
        QCOMPARE(parts.Clock->State, expected);
        QCOMPARE(parts.Lamp->State, expected);
        QCOMPARE(parts.NotLamp->State, 1 - expected);
        QCOMPARE(sheet->Surface().Image(), debug ? Everything(*sheet) : ClocksAndLamps(*sheet));
    }
    // Steps advance the circuit without being counted as ticks and without starting a run.
    QCOMPARE(sheet->TicksRun(), std::uint64_t{0});
    QVERIFY(!sheet->Running());
}

void RunControlTest::valueDisplayChangesWhatTheNextTickDraws() {
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    const Blinker parts = BuildBlinker(*sheet->Circuit);
    // With a second between timer events, the ticks after the first come from NextTick, at the
    // points where the test wants them.
    sheet->SetSpeed(1);
    sheet->ToggleRun();
    QTRY_COMPARE(sheet->TicksRun(), std::uint64_t{1});

    sheet->SetDebug(true);
    QVERIFY(sheet->Circuit->ShowValues);
    // Switching the display redraws the sheet at once, before another tick. The white fill that
    // follows removes this drawing, so the next comparison shows the work of the tick alone.
    QCOMPARE(sheet->Surface().Image(), Everything(*sheet));
    sheet->SheetCanvas().Fill(rgb::White);
    QVERIFY(NextTick(*sheet));
    QCOMPARE(parts.Clock->State, 0);
    QCOMPARE(sheet->Surface().Image(), Everything(*sheet));

    sheet->SetDebug(false);
    QVERIFY(!sheet->Circuit->ShowValues);
    sheet->SheetCanvas().Fill(rgb::White);
    QVERIFY(NextTick(*sheet));
    QCOMPARE(parts.Clock->State, 1);
    QCOMPARE(sheet->Surface().Image(), ClocksAndLamps(*sheet));
    sheet->ToggleRun();
}

void RunControlTest::tickWithValuesKeepsTheSelectionMarked() {
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    BuildBlinker(*sheet->Circuit);
    sheet->SetSpeed(1);
    sheet->ToggleRun();
    QTRY_COMPARE(sheet->TicksRun(), std::uint64_t{1});
    sheet->SetDebug(true);
    sheet->SelectAll();  // selecting while the circuit runs
    QVERIFY(sheet->Editor().Selection().has_value());
    QVERIFY(NextTick(*sheet));
    const QImage afterTick = sheet->Surface().Image().copy();
    sheet->FormPaint();  // the sheet as it should look, marks included
    QCOMPARE(afterTick, sheet->Surface().Image());
    // Guards the comparison above: if both the tick and the repaint lost the marks, the two images
    // would still be equal, but they would then match the drawing without marks.
    QVERIFY(afterTick != Everything(*sheet));
    sheet->ToggleRun();
}

namespace {
// Collects the regions the viewport is painted in.
class PaintLog : public QObject {
  public:
    QRegion Painted;

  protected:
    // Adds up the regions of all paint events, in viewport coordinates, and passes each event on,
    // so the viewport is still painted as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

void RunControlTest::tickWithoutValuesRepaintsOnlyWhatChanged_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("100 %") << 1;
    QTest::newRow("200 %") << 2;
}

// Compares two records of one tick: the surface pixels that differ before and after it, and the
// regions in which the viewport was painted. The painted area must cover every changed pixel and
// stay within the boxes of the clock and the lamps.
void RunControlTest::tickWithoutValuesRepaintsOnlyWhatChanged() {
    QFETCH(int, zoom);
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    sheet->SetZoom(zoom);
    const Blinker parts = BuildBlinker(*sheet->Circuit);
    LGate* inverter = sheet->Circuit->Gates().back();
    sheet->SetSpeed(1);
    sheet->FormPaint();
    sheet->ToggleRun();
    QTRY_COMPARE(sheet->TicksRun(), std::uint64_t{1});
    PaintLog log;
    QWidget* viewport = sheet->View()->viewport();
    viewport->installEventFilter(&log);
    // Whatever was asked for before this tick is on the screen by now.
    Spin(50);
    log.Painted = QRegion();

    // Copied because the tick draws on this same surface.
    const QImage before = sheet->Surface().Image().copy();
    QVERIFY(NextTick(*sheet));
    const QImage after = sheet->Surface().Image().copy();
    QVERIFY(before != after);
    // The painting comes later through the event loop, so the test waits for the first region and
    // then a little longer for any that follow.
    QTRY_VERIFY(!log.Painted.isEmpty());
    Spin(50);
    sheet->ToggleRun();

    // Every pixel the tick changed is painted again, all of its square on the screen.
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                // A surface pixel covers zoom by zoom pixels of the viewport: at 200 % pixel (10,
                // 5) is the square from (20, 10), 2 wide and 2 high.
                const QRect square(x * zoom, y * zoom, zoom, zoom);
                QVERIFY2((QRegion(square) - log.Painted).isEmpty(),
                         qPrintable(QStringLiteral("(%1, %2) changed, not painted").arg(x).arg(y)));
            }
        }
    }
    // Nothing but the clock and the lamps is: not the inverter, not the wires.
    QRegion drawn;
    for (const LGate* g : {static_cast<LGate*>(parts.Clock), static_cast<LGate*>(parts.Lamp),
                           static_cast<LGate*>(parts.NotLamp)}) {
        drawn += QRect((g->X - sheet->OffX()) * zoom, (g->Y - sheet->OffY()) * zoom,
                       g->Width * zoom, g->Height * zoom);
    }
    QCOMPARE(log.Painted - drawn, QRegion());
    // Probes the middle of the inverter's top edge. Its output changes in this tick, yet its place
    // on the screen must not be painted again.
    QVERIFY(!log.Painted.contains(QPoint((inverter->X - sheet->OffX() + inverter->Width / 2) * zoom,
                                         (inverter->Y - sheet->OffY()) * zoom)));
    viewport->removeEventFilter(&log);
}

void RunControlTest::sheetsRunAtTheirOwnSpeeds() {
    Fixture f;
    TCircuitWindow* fast = f.NewSheet();
    TCircuitWindow* slow = f.NewSheet();
    const Blinker fastParts = BuildBlinker(*fast->Circuit);
    const Blinker slowParts = BuildBlinker(*slow->Circuit);
    fast->SetSpeed(1000);
    slow->SetSpeed(801);  // 200 ms
    QElapsedTimer elapsed;
    // Started before the first run and read after both stops, so ms is no shorter than either run.
    // The limit on the slow sheet's ticks thus holds on a busy machine too: 600 ms allows 1 + 3 =
    // 4.
    elapsed.start();
    fast->ToggleRun();
    slow->ToggleRun();
    Spin(600);
    fast->ToggleRun();
    slow->ToggleRun();
    const qint64 ms = elapsed.elapsed();

    // The first tick comes at once, every further one needs a timer event.
    QVERIFY2(slow->TicksRun() >= 1 && slow->TicksRun() <= 1 + static_cast<std::uint64_t>(ms / 200),
             qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(slow->TicksRun()).arg(ms)));
    QVERIFY2(
        fast->TicksRun() > 4 * slow->TicksRun(),
        qPrintable(QStringLiteral("fast %1, slow %2").arg(fast->TicksRun()).arg(slow->TicksRun())));
    // Each sheet advanced its own clock by its own ticks.
    QCOMPARE(static_cast<std::uint64_t>(fastParts.Clock->State), fast->TicksRun() % 2);
    QCOMPARE(static_cast<std::uint64_t>(slowParts.Clock->State), slow->TicksRun() % 2);
}

void RunControlTest::closingRunningSheetRunsNoFurtherTick() {
    Fixture f;
    TCircuitWindow* sheet = f.NewSheet();
    BuildBlinker(*sheet->Circuit);
    sheet->SetSpeed(1);
    sheet->ToggleRun();
    QTRY_COMPARE(sheet->TicksRun(), std::uint64_t{1});
    // Leave a tick queued for the event loop when the sheet closes.
    QThread::msleep(20);
    sheet->CircuitTimerTimer();
    QThread::msleep(20);
    // Kept after closing, so that its count can be read.
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(sheet->close());
    QVERIFY(!sheet->Running());
    QVERIFY(sheet->Runner == nullptr);
    Spin(50);
    QCOMPARE(sheet->TicksRun(), std::uint64_t{1});
    // Closing no longer deletes the sheet, so the test does it.
    delete sheet;
}

void RunControlTest::startStopAndCloseManyTimes() {
    Fixture f;
    // The fixed seed repeats the same pauses of 0 to 3 ms in each run of the test; they vary how
    // far a sheet has got when it is stopped or closed.
    std::mt19937 random(6);
    std::uniform_int_distribution<int> pause(0, 3);
    for (int round = 0; round < 300; ++round) {
        QPointer<TCircuitWindow> sheet = f.NewSheet();
        BuildBlinker(*sheet->Circuit);
        sheet->ToggleRun();
        QThread::msleep(static_cast<unsigned long>(pause(random)));
        QCoreApplication::processEvents();
        // Every third round stops the sheet, checks that no tick follows and starts it again, so
        // the sheet is running at the close in every round.
        if (round % 3 == 0) {
            sheet->ToggleRun();
            const std::uint64_t stoppedAt = sheet->TicksRun();
            QThread::msleep(2);
            QCoreApplication::processEvents();
            QCOMPARE(sheet->TicksRun(), stoppedAt);
            sheet->ToggleRun();
        }
        QVERIFY(sheet->close());
        // Deleted while its last tick may still be queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(sheet.isNull());
    }
    QVERIFY(f.Area.subWindowList().isEmpty());
}
