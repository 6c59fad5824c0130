// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>

#include <QPixmapCache>
#include <QTest>

#include "AppFixture.h"
#include "QtTestMain.h"
#include "elements/Kinds.h"

namespace {
// Heap bytes in use. Resident memory is no measure here: caches and a fragmented heap make it
// creep while nothing leaks.
long HeapKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}
}  // namespace

// Sheets opened, run, edited, stopped and closed over and over: nothing is left behind (the
// sanitizer build also checks for leaks at exit) and the heap stays flat.
class SoakTest : public QObject {
    Q_OBJECT

  private slots:
    void openRunEditStopCloseManyTimes() {
        constexpr int kCycles = 10000;
        App app;
        // Qt's own cache of style pixmaps fills up to its limit whatever the program does.
        QPixmapCache::setCacheLimit(0);
        const QString example = QStringLiteral(WW_EXAMPLES_DIR "/counter4.cir");
        long warm = 0;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            app.Prompts.Choose(example);
            app.Window->FileOpenItem->trigger();
            TCircuitWindow* sheet = app.Window->ActiveSheet();
            QVERIFY(sheet != nullptr);
            sheet->ToggleRun();
            QVERIFY(sheet->Running());
            // An edit while running: drop a two-input AND gate from the menu.
            sheet->KindMenuClick(3);
            sheet->FormMouseDown(Qt::LeftButton, 400 + cycle % 50, 300);
            sheet->FormMouseUp(Qt::LeftButton);
            QCoreApplication::processEvents();
            sheet->ToggleRun();
            QVERIFY(!sheet->Running());
            QCOMPARE(static_cast<int>(sheet->Circuit->Gates().size()), 12);  // 11 and the new gate
            sheet->Modified = false;
            app.Window->FileCloseItem->trigger();
            FlushDeletes();
            QCOMPARE(app.Window->Sheets().size(), 0);
            if (cycle == 500) {
                warm = HeapKiB();
            }
        }
        const long end = HeapKiB();
        qInfo("heap in use: %ld KiB after 500 cycles, %ld KiB after %d", warm, end, kCycles);
        QVERIFY2(end - warm < 2048,
                 qPrintable(QStringLiteral("grew from %1 KiB to %2 KiB").arg(warm).arg(end)));
    }
};

int main(int argc, char** argv) {
    return RunQtTests<SoakTest>(argc, argv);
}

#include "SoakTest.moc"
