// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>

#include <cstddef>

#include <QPixmapCache>
#include <QTest>

#include "AppFixture.h"
#include "QtTestMain.h"
#include "elements/Kinds.h"

#if defined(__SANITIZE_ADDRESS__)
#define WW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WW_ASAN 1
#endif
#endif
#ifdef WW_ASAN
// GCC ships no header for the allocator's interface.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
// Heap bytes in use. Resident memory is no measure here: caches and a fragmented heap make it
// creep while nothing leaks. The sanitizer's allocator keeps its own count; mallinfo2 sees
// nothing of it.
long HeapKiB() {
#ifdef WW_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

// The sanitizer build runs each cycle several times slower and checks leaks on its own at exit,
// so fewer cycles there still show growth.
#ifdef WW_ASAN
constexpr int kCycles = 1000;
#else
constexpr int kCycles = 10000;
#endif
constexpr int kWarmCycles = kCycles / 20;
}  // namespace

// Sheets opened, run, edited, stopped and closed over and over: nothing is left behind (the
// sanitizer build also checks for leaks at exit) and the heap stays flat.
class SoakTest : public QObject {
    Q_OBJECT

  private slots:
    void openRunEditStopCloseManyTimes() {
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
            if (cycle == kWarmCycles) {
                warm = HeapKiB();
            }
        }
        const long end = HeapKiB();
        qInfo("heap in use: %ld KiB after %d cycles, %ld KiB after %d", warm, kWarmCycles, end,
              kCycles);
        QVERIFY2(end - warm < 2048,
                 qPrintable(QStringLiteral("grew from %1 KiB to %2 KiB").arg(warm).arg(end)));
    }
};

int main(int argc, char** argv) {
    return RunQtTests<SoakTest>(argc, argv);
}

#include "SoakTest.moc"
