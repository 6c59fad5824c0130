// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowTest.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "AppFixture.h"
#include "app/Promdlg.h"
#include "app/Ramdlg.h"
#include "platform/StatusPanels.h"

namespace {

// Drives a whole main window through its menus, buttons and sheets, and checks what a user would
// then see: titles, enabled controls, arrangement, prompts and teardown. Each test builds its own
// App, so no window or sheet carries over from one test to the next. Sheets come from app.New(),
// commands act on the active sheet, and the tests therefore choose that sheet before they trigger
// anything. The helpers turn the menu bar and the sheet-dependent controls into lists of strings,
// which the tests compare whole and in order.
QStringList MenuBarTitles(TCircuitAnalyzer& w) {
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) {
        // The text keeps its mnemonic mark, so the expected titles are written as "&File" and not
        // "File".
        titles << a->text();
    }
    return titles;
}

// Every control that needs an open sheet, by name, with its enabled state.
QStringList Enabled(TCircuitAnalyzer& w) {
    QStringList on;
    // The order here is the order of the result. String lists compare equal only with the same
    // entries in the same places, so a control added here needs the matching place in
    // kOpenSheetStopped.
    const QList<QObject*> controls = {w.FileCloseItem,
                                      w.FileSaveItem,
                                      w.FileSaveAsItem,
                                      w.PrintMenu,
                                      w.UndoMenu,
                                      w.DeleteSelectionMenu,
                                      w.ClearCircuitMenu,
                                      w.SelectAllMenu,
                                      w.WindowCascadeItem,
                                      w.WindowTileItem,
                                      w.WindowArrangeItem,
                                      w.WindowMinimizeItem,
                                      w.SaveBtn,
                                      w.RunBtn,
                                      w.StepBtn,
                                      w.StopBtn,
                                      w.DebugBtn,
                                      w.CircuitSpeed,
                                      w.PageControlControls};
    for (QObject* c : controls) {
        // The list mixes actions and widgets, and QObject itself has no isEnabled(), so each entry
        // is cast to the one or the other. An object that is neither would give a null pointer in
        // the second cast.
        const bool enabled = qobject_cast<QAction*>(c) ? qobject_cast<QAction*>(c)->isEnabled()
                                                       : qobject_cast<QWidget*>(c)->isEnabled();
        if (enabled) {
            // Controls are reported by object name, so a control without one would show up as an
            // empty entry.
            on << c->objectName();
        }
    }
    return on;
}

// What Enabled() returns for an open sheet that is not running: its whole list in the same order,
// less StopBtn.
const QStringList kOpenSheetStopped = {"FileCloseItem",     "FileSaveItem",
                                       "FileSaveAsItem",    "PrintMenu",
                                       "UndoMenu",          "DeleteSelectionMenu",
                                       "ClearCircuitMenu",  "SelectAllMenu",
                                       "WindowCascadeItem", "WindowTileItem",
                                       "WindowArrangeItem", "WindowMinimizeItem",
                                       "SaveBtn",           "RunBtn",
                                       "StepBtn",           "DebugBtn",
                                       "CircuitSpeed",      "PageControlControls"};

}  // namespace

// With no sheet open the sheet-dependent controls are all off, while New, Open, Exit and the help
// commands still work. The rest pins the defaults the window starts with.
void MainWindowTest::startupLeavesSheetCommandsDisabled() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Wirewright"));
    QCOMPARE(Enabled(w), QStringList());
    QCOMPARE(w.DebugBtn->isChecked(), false);
    for (QObject* c :
         {static_cast<QObject*>(w.FileNewItem), static_cast<QObject*>(w.FileOpenItem),
          static_cast<QObject*>(w.FileExitItem), static_cast<QObject*>(w.HelpTopicsMenu),
          static_cast<QObject*>(w.HelpAboutItem)}) {
        QVERIFY2(qobject_cast<QAction*>(c)->isEnabled(), qPrintable(c->objectName()));
    }
    QVERIFY(w.NewBtn->isEnabled());
    QVERIFY(w.OpenBtn->isEnabled());
    // The Window menu itself can still be opened, though the arranging commands checked by
    // Enabled() are off.
    QVERIFY(w.Window1->menuAction()->isEnabled());

    QCOMPARE(MenuBarTitles(w), (QStringList{"&File", "&Edit", "&Window", "&Help"}));
    // Kind 0 stands for no element chosen.
    QCOMPARE(w.SelectedElementKind(), 0);
    QCOMPARE(w.GetCircuitSpeed(), 1000);
    QCOMPARE(w.CircuitSpeed->minimum(), 1);
    QCOMPARE(w.CircuitSpeed->maximum(), 1000);
    QCOMPARE(w.CircuitSpeed->tickInterval(), 100);
    QCOMPARE(w.CircuitSpeed->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(w.CircuitSpeed->toolTip(), QStringLiteral("Circuit Speed"));
    QCOMPARE(w.PageControlControls->count(), 2);
    QCOMPARE(w.PageControlControls->tabText(0), QStringLiteral("Logic"));
    QCOMPARE(w.PageControlControls->tabText(1), QStringLiteral("Elements"));
    QCOMPARE(w.PageControlControls->currentWidget(), w.TabSheetLogic);
    QCOMPARE(w.PanelControls->width(), 122);

    // Both storage dialogs exist from the start but stay hidden. They share one title, so the
    // title cannot tell them apart.
    QVERIFY(w.RAMDialog != nullptr);
    QVERIFY(w.PROMDialog != nullptr);
    QCOMPARE(w.RAMDialog->isVisible(), false);
    QCOMPARE(w.PROMDialog->isVisible(), false);
    QCOMPARE(w.RAMDialog->windowTitle(), QStringLiteral("Edit Storage"));
    QCOMPARE(w.PROMDialog->windowTitle(), QStringLiteral("Edit Storage"));

    QCOMPARE(w.FileNewItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(w.FileOpenItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(w.FileSaveItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(w.UndoMenu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    QCOMPARE(w.DeleteSelectionMenu->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(w.SelectAllMenu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

// The number comes from how many sheets are open, not from a running count. After Circuit1 is
// closed one sheet is left, so the next is number 2 again and two sheets carry the same caption.
void MainWindowTest::newNumbersByOpenSheets() {
    App app;
    app.New();
    app.Window->NewBtn->click();
    QCOMPARE(app.Captions(), (QStringList{"Circuit1", "Circuit2"}));
    QCOMPARE(app.Window->ActiveSheet()->windowTitle(), QStringLiteral("Circuit2"));

    // Close acts on the active sheet, which is Circuit2 at this point. Without this line Circuit2
    // would go, and the captions at the end would be Circuit1 and Circuit2.
    app.Window->ClientArea->setActiveSubWindow(app.Window->Sheets().first());
    app.Window->FileCloseItem->trigger();
    app.New();
    QCOMPARE(app.Captions(), (QStringList{"Circuit2", "Circuit2"}));
    QCOMPARE(app.Window->ActiveSheet()->isMaximized(), true);
}

// Each sheet owns its Circuit, Logic and Elements menus, and the bar shows those of the active
// sheet only.
void MainWindowTest::sheetMenusStandBetweenEditAndWindow() {
    App app;
    TCircuitWindow* first = app.New();
    const QStringList merged = {"&File",     "&Edit",   "&Circuit", "&Logic",
                                "&Elements", "&Window", "&Help"};
    QCOMPARE(MenuBarTitles(*app.Window), merged);

    TCircuitWindow* second = app.New();
    QCOMPARE(MenuBarTitles(*app.Window), merged);
    // The titles alone would look right even with the first sheet's menus still in the bar, so the
    // menu actions themselves are looked up.
    QVERIFY(app.Window->menuBar()->actions().contains(second->CircuitMenu->menuAction()));
    QVERIFY(!app.Window->menuBar()->actions().contains(first->CircuitMenu->menuAction()));

    app.Window->ClientArea->setActiveSubWindow(first);
    QVERIFY(app.Window->menuBar()->actions().contains(first->LogicMenu->menuAction()));
    QVERIFY(!app.Window->menuBar()->actions().contains(second->LogicMenu->menuAction()));

    // Each trigger closes the sheet active at that moment, so two of them empty the window and the
    // sheet menus must go.
    app.Window->FileCloseItem->trigger();
    app.Window->FileCloseItem->trigger();
    FlushDeletes();
    QCOMPARE(MenuBarTitles(*app.Window), (QStringList{"&File", "&Edit", "&Window", "&Help"}));
}

// Running and debugging are states of a sheet, and the window's controls only mirror the active
// one. One sheet runs with debug on, the other does neither, and the test switches back and forth
// between them.
void MainWindowTest::controlsFollowActiveSheet() {
    App app;
    TCircuitWindow* running = app.New();
    running->ToggleRun();
    running->SetDebug(true);
    TCircuitWindow* stopped = app.New();
    QCOMPARE(Enabled(*app.Window), kOpenSheetStopped);
    QCOMPARE(app.Window->DebugBtn->isChecked(), false);

    app.Window->ClientArea->setActiveSubWindow(running);
    // The list for a running sheet is derived from the stopped one: Run and Step go, Stop comes
    // in, so 18 names become 17.
    QStringList whileRunning = kOpenSheetStopped;
    whileRunning.removeAll(QStringLiteral("RunBtn"));
    whileRunning.removeAll(QStringLiteral("StepBtn"));
    // The index is looked up after the removals. DebugBtn has then moved from 15 to 13, and
    // inserting at 13 puts StopBtn just before it, where Enabled() reports it.
    whileRunning.insert(whileRunning.indexOf(QStringLiteral("DebugBtn")),
                        QStringLiteral("StopBtn"));
    QCOMPARE(Enabled(*app.Window), whileRunning);
    QCOMPARE(app.Window->DebugBtn->isChecked(), true);

    app.Window->ClientArea->setActiveSubWindow(stopped);
    QCOMPARE(Enabled(*app.Window), kOpenSheetStopped);
    QCOMPARE(app.Window->DebugBtn->isChecked(), false);
}

void MainWindowTest::closingLastSheetDisablesEverything() {
    App app;
    app.New();
    app.New()->DebugMode = true;
    // The flag was written straight into the sheet, so the activation handler is called by hand to
    // bring the button into line with it.
    app.Window->ActiveSheet()->FormActivate();
    QCOMPARE(app.Window->DebugBtn->isChecked(), true);

    app.Window->FileCloseItem->trigger();
    // The sheet with debug on is gone and the other has become active, so the controls stay on.
    // Only the second close turns them off.
    QCOMPARE(Enabled(*app.Window), kOpenSheetStopped);
    app.Window->FileCloseItem->trigger();
    QCOMPARE(app.Window->Sheets().size(), 0);
    QCOMPARE(Enabled(*app.Window), QStringList());
    // The button must also come up with no sheet left, or it would show the debug state of a sheet
    // that no longer exists.
    QCOMPARE(app.Window->DebugBtn->isChecked(), false);
}

void MainWindowTest::statusPanelFollowsWindowWidth_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("800") << 800;
    QTest::newRow("1100") << 1100;
    QTest::newRow("400: the clock still whole") << 400;
}

// Checks how the two status panels share the bar: panel 0 gets its width first and the clock takes
// the rest, but never less than its text needs.
void MainWindowTest::statusPanelFollowsWindowWidth() {
    QFETCH(int, width);
    App app;
    app.Window->resize(width, 500);
    // The window system may carry out a resize later, so this waits for the width instead of
    // reading it at once.
    QTRY_COMPARE(app.Window->width(), width);
    // Panel 0 is W - 125 pixels wide unless the clock would not show its text whole there.
    QLabel* clock = app.Window->StatusBar->Panel(1);
    const int clockNeeds = clock->sizeHint().width();
    // The smaller of two limits counts. A frame 800 pixels wide gives 675 by the first; if the bar
    // is also 800 wide and the clock needs 150, the second gives 650 and wins.
    QCOMPARE(app.Window->StatusBar->Panel(0)->width(),
             std::min(app.Window->frameGeometry().width() - 125,
                      app.Window->StatusBar->width() - clockNeeds));
    // The clock panel takes what is left up to the bar's right edge.
    QCOMPARE(clock->x(), app.Window->StatusBar->Panel(0)->width());
    // QRect::right() is the last column inside the rectangle, hence the + 1: a panel at 675 that
    // is 125 wide has its right at 799 and ends at 800.
    QCOMPARE(clock->geometry().right() + 1, app.Window->StatusBar->width());
    QVERIFY2(clock->width() >= clockNeeds, qPrintable(clock->text()));
}

void MainWindowTest::windowMenuListsSheets() {
    App app;
    TCircuitWindow* first = app.New();
    app.New();
    // The sheet list is filled when the menu is about to show. Emitting the signal does that
    // without opening the menu.
    emit app.Window->Window1->aboutToShow();
    QStringList entries;
    QAction* firstEntry = nullptr;
    for (QAction* a : app.Window->Window1->actions()) {
        // Being checkable is what tells the sheet entries from the menu's fixed commands. A star
        // is added to the checked one, so text and mark are compared together.
        if (a->isCheckable()) {
            entries << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
            if (firstEntry == nullptr) {
                firstEntry = a;
            }
        }
    }
    QCOMPARE(entries, (QStringList{"&1 Circuit1", "&2 Circuit2 *"}));

    // The entry is used before the menu is filled again, since the old actions need not outlive
    // that.
    firstEntry->trigger();
    QCOMPARE(app.Window->ActiveSheet(), first);

    // Shown again, the list is built anew rather than appended to.
    emit app.Window->Window1->aboutToShow();
    int listed = 0;
    for (QAction* a : app.Window->Window1->actions()) {
        listed += a->isCheckable() ? 1 : 0;
    }
    // A list that was appended to would count 4 here.
    QCOMPARE(listed, 2);
}

// Runs tile, minimize and arrange in turn on the same two sheets. Arrange is checked on minimized
// sheets, so minimize has to come before it.
void MainWindowTest::windowArrangements() {
    App app;
    app.New();
    app.New();
    app.Window->WindowTileItem->trigger();
    const QRect area = app.Window->ClientArea->viewport()->rect();
    QList<int> tops;
    for (TCircuitWindow* sheet : app.Window->Sheets()) {
        QCOMPARE(sheet->isMaximized(), false);
        QCOMPARE(sheet->geometry().width(), area.width());
        tops << sheet->geometry().top();
    }
    // Two sheets tile as full-width rows, the first at the top and the second at half the height.
    // The division drops a remainder: 501 gives 250.
    QCOMPARE(tops, (QList<int>{0, area.height() / 2}));

    app.Window->WindowMinimizeItem->trigger();
    for (TCircuitWindow* sheet : app.Window->Sheets()) {
        QVERIFY(sheet->isMinimized());
    }
    app.Window->WindowArrangeItem->trigger();
    const QList<TCircuitWindow*> sheets = app.Window->Sheets();
    QCOMPARE(sheets[0]->geometry().bottom(), area.bottom());
    // Minimized sheets stand side by side from the first onwards without a gap. If one ends at
    // column 199, the next starts at 200.
    QCOMPARE(sheets[1]->geometry().left(), sheets[0]->geometry().right() + 1);
    QCOMPARE(sheets[1]->geometry().top(), sheets[0]->geometry().top());
}

void MainWindowTest::cascadeKeepsSheetsAtTheirNormalSize_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("sheets");
    QTest::newRow("900 x 600, three sheets") << QSize(900, 600) << 3;
    QTest::newRow("1200 x 800, ten sheets: the steps start again") << QSize(1200, 800) << 10;
    QTest::newRow("a frame smaller than a sheet") << QSize(450, 300) << 2;
}

void MainWindowTest::cascadeKeepsSheetsAtTheirNormalSize() {
    QFETCH(QSize, frame);
    QFETCH(int, sheets);
    App app;
    app.Window->resize(frame);
    // The window does not go below its minimum size hint, so each dimension is expected at the
    // larger value. Asking for 450 x 300 with a hint of 500 x 200 would give 500 x 300.
    QTRY_COMPARE(app.Window->size(), frame.expandedTo(app.Window->minimumSizeHint()));
    for (int i = 0; i < sheets; ++i) {
        app.New();
    }
    // Remembered so that the last check can tell that cascading did not activate another sheet.
    TCircuitWindow* active = app.Window->ActiveSheet();
    app.Window->WindowCascadeItem->trigger();

    const QRect area = app.Window->ClientArea->viewport()->rect();
    // The normal size is cut to the area one dimension at a time: 400 x 300 in an area of 350 x
    // 320 would give 350 x 300.
    const QSize normal =
        QSize(TCircuitWindow::kNormalWidth, TCircuitWindow::kNormalHeight).boundedTo(area.size());
    // Starts left of and above the area, so the first sheet passes the step check wherever it
    // stands inside.
    QPoint previous(-1, -1);
    for (TCircuitWindow* sheet : app.Window->Sheets()) {
        QCOMPARE(sheet->isMaximized(), false);
        const QRect at = sheet->geometry();
        QVERIFY2(at.width() >= normal.width() && at.height() >= normal.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(at.width()).arg(at.height())));
        QVERIFY(area.contains(at));
        // Each sheet one step below and right of the one before, or back at the top.
        QVERIFY(at.topLeft() == QPoint(0, 0) ||
                (at.left() > previous.x() && at.top() > previous.y()));
        previous = at.topLeft();
    }
    QCOMPARE(app.Window->ActiveSheet(), active);
}

// Three changed sheets each ask about saving, and each gets a queued no. The order of the
// questions shows the order of closing.
void MainWindowTest::exitClosesSheetsLastFirst() {
    App app;
    for (int i = 0; i < 3; ++i) {
        app.New()->Modified = true;
        app.Prompts.Answers.push_back(false);
    }
    app.Window->FileExitItem->trigger();
    // Exit closes the window but does not destroy it, so it can still be asked whether it is
    // visible.
    QCOMPARE(app.Window->isVisible(), false);
    QStringList asked;
    for (const ScriptedPrompts::Message& q : app.Prompts.Questions) {
        asked << q.Text;
    }
    QCOMPARE(asked, (QStringList{"Do you want to save changes to Circuit3?",
                                 "Do you want to save changes to Circuit2?",
                                 "Do you want to save changes to Circuit1?"}));
}

// A failed save must stop the exit: the window stays, both sheets stay, and the sheet not yet
// reached is not asked about.
void MainWindowTest::exitStopsAtSheetWhoseSaveFailed() {
    App app;
    // A QPointer turns null when its object is deleted, so the checks after the close can look at
    // the sheets without touching freed memory.
    QPointer<TCircuitWindow> kept = app.New();
    kept->Modified = true;
    QPointer<TCircuitWindow> failing = app.New();
    failing->Modified = true;
    // The folder does not exist, so the file cannot be created once the save is accepted.
    failing->FileName = QStringLiteral("/nonexistent-folder/lost.cir");
    // One answer is enough: the sheet opened last is asked first, and its failure ends the exit.
    app.Prompts.Answers.push_back(true);

    QCOMPARE(app.Window->close(), false);
    FlushDeletes();
    QVERIFY(app.Window->isVisible());
    QVERIFY(!failing.isNull());
    QVERIFY(!kept.isNull());
    QCOMPARE(app.Window->Sheets().size(), 2);
    QCOMPARE(static_cast<int>(app.Prompts.Questions.size()), 1);
    QCOMPARE(static_cast<int>(app.Prompts.Errors.size()), 1);
    QCOMPARE(app.Prompts.Errors[0].Text,
             QStringLiteral("Cannot create file /nonexistent-folder/lost.cir."));
}

// The window goes with its sheets open, one of them busy with a move and holding the focus,
// and each sheet's last word (its view losing the focus) still finds the window there.
void MainWindowTest::destroyedWithFocusedSheetsOpen() {
    App app;
    app.New()->Modified = true;
    TCircuitWindow* sheet = app.New();
    sheet->Modified = true;
    // Chooses element kind 3 for placing. The click then sets it down at 100, 100, and the press
    // on the same spot takes hold of it. No release follows, so the move is still under way at the
    // end.
    sheet->KindMenuItem(3)->trigger();
    QWidget* port = sheet->View()->viewport();
    QTest::mouseMove(port, QPoint(100, 100));
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(port, QPoint(150, 120));
    // These two checks guard the setup: without the focus and the unfinished move, the teardown
    // below would not meet the case it is there for.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->View()));
    QCOMPARE(sheet->Editor().State(), esMovingElement);

    QPointer<TCircuitWindow> gone = sheet;
    // Destroys the window here and not at the end of the test, so that the pointer can show the
    // sheet went with it.
    app.Window.reset();
    QVERIFY(gone.isNull());
}
