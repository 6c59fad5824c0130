// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditingAppTest.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include "AppFixture.h"
#include "EditingFixture.h"
#include "app/Palette.h"
#include "app/StorageDialog.h"
#include "elements/Kinds.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/RAMChip.h"
#include "elements/SwitchGate.h"
#include "platform/StatusPanels.h"

namespace {

// Clicks a palette button as a user would. Codes up to and including kWireKind are on the logic
// page, higher ones on the elements page. The page is brought to the front and scrolled first, so
// that the button is visible where the click lands. A second click on a button that is down
// releases it.
void ClickButton(const App& app, int code) {
    TCircuitAnalyzer& w = *app.Window;
    QToolButton* button = w.PaletteButtons->Button(code);
    const bool logic = code <= kWireKind;
    w.PageControlControls->setCurrentWidget(logic ? w.TabSheetLogic : w.TabSheetElements);
    (logic ? w.ScrollBoxLogic : w.ScrollBoxElements)->ensureWidgetVisible(button, 0, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

QWidget* Port(TCircuitWindow* sheet) {
    return sheet->View()->viewport();
}

// The pointer arrives at the point (a move with no button down goes to whatever lies under
// it), then the button goes down and up there.
void ClickSheet(TCircuitWindow* sheet, QPoint at) {
    // One pixel off first, so that the move to the point itself is a change of position even when
    // the pointer already rested there.
    QTest::mouseMove(Port(sheet), at + QPoint(1, 0));
    QTest::mouseMove(Port(sheet), at);
    QTest::mouseClick(Port(sheet), Qt::LeftButton, {}, at);
}

// Turns a pin's sheet position into viewport pixels by taking off the scroll offset: a pin at x =
// 240 on a sheet scrolled by 40 is at 200. No zoom is applied, so it serves sheets at zoom 1.
QPoint Client(const LConnection* pin, const TCircuitWindow* sheet) {
    return {pin->X - sheet->OffX(), pin->Y - sheet->OffY()};
}

}  // namespace

void EditingAppTest::editItemsActOnTheActiveSheetOnly() {
    App app;
    TCircuitWindow* other = app.New();
    // Put into the circuit directly, this gate is what the commands below must leave alone on the
    // sheet that is not active.
    other->Circuit->NewNotGate()->Place(50, 50, false);
    TCircuitWindow* sheet = app.New();
    QCOMPARE(app.Window->ActiveSheet(), sheet);
    sheet->KindMenuItem(3)->trigger();
    ClickSheet(sheet, QPoint(100, 100));
    sheet->KindMenuItem(22)->trigger();
    ClickSheet(sheet, QPoint(200, 100));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{2});

    // This item takes back the last element added, here the one of kind 22; the gate of kind 3
    // stays for Select All to find.
    app.Window->UndoMenu->trigger();
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});

    app.Window->SelectAllMenu->trigger();
    QCOMPARE(sheet->Editor().Selection()->size(), std::size_t{1});
    // Without a selection the optional itself is empty, which differs from a selection with no
    // elements in it.
    QCOMPARE(other->Editor().Selection().has_value(), false);

    // The command asks while trigger() runs, so the scripted answer has to be queued before it.
    app.Prompts.Answers.push_back(true);
    app.Window->DeleteSelectionMenu->trigger();
    QCOMPARE(app.Prompts.Questions.back().Title, QStringLiteral("Delete Selection"));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});

    // Delete Selection emptied the sheet, so Clear Circuit is given something to remove.
    sheet->Circuit->NewSwitch()->Place(10, 10, false);
    app.Prompts.Answers.push_back(true);
    app.Window->ClearCircuitMenu->trigger();
    QCOMPARE(app.Prompts.Questions.back().Title, QStringLiteral("Clear Circuit"));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});
    QCOMPARE(other->Circuit->Gates().size(), std::size_t{1});
}

void EditingAppTest::editItemsWithoutSheetDoNothing() {
    App app;
    QCOMPARE(app.Window->ActiveSheet(), nullptr);
    // Calls the handlers directly, which works whether or not the items are enabled. With no
    // active sheet they must return before they ask anything.
    app.Window->UndoMenuClick();
    app.Window->SelectAllMenuClick();
    app.Window->DeleteSelectionMenuClick();
    app.Window->ClearCircuitMenuClick();
    QCOMPARE(app.Prompts.Questions.size(), std::size_t{0});
}

void EditingAppTest::paletteButtonPlacesUntilReleased() {
    App app;
    TCircuitWindow* sheet = app.New();
    ClickButton(app, 3);
    const QPoint spots[] = {{80, 80}, {200, 90}, {140, 200}};
    for (QPoint spot : spots) {
        ClickSheet(sheet, spot);
        // A click places the element that waited, and the next one comes only with the next move,
        // so right after the click the status panel is empty.
        QCOMPARE(app.Window->StatusBar->Panel(0)->text(), QString());
    }
    QTest::mouseMove(Port(sheet), QPoint(300, 300));
    QCOMPARE(app.Window->StatusBar->Panel(0)->text(),
             QStringLiteral("Adding new 2 input AND gate..."));
    // Three gates are placed and a fourth waits under the pointer: the waiting gate is already in
    // the circuit's list. Releasing the button below takes it out again, which leaves three.
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{4});

    // Clicking the button again releases it and gives up the AND that waits.
    ClickButton(app, 3);
    QCOMPARE(app.Window->SelectedElementKind(), 0);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{3});
    QCOMPARE(sheet->Editor().PendingElement(), nullptr);
    // With the button up, a move must not bring a new gate to the pointer.
    QTest::mouseMove(Port(sheet), QPoint(310, 300));
    QCOMPARE(sheet->Editor().State(), esIdle);
}

void EditingAppTest::paletteWireButtonWiresAgainAndAgain() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* s = sheet->Circuit->NewSwitch();
    s->Place(40, 40, false);
    LGate* a = sheet->Circuit->NewOutputGate();
    a->Place(200, 40, false);
    LGate* b = sheet->Circuit->NewOutputGate();
    b->Place(200, 120, false);
    // The gates were put into the circuit directly, so the sheet is painted by hand to show them.
    sheet->FormPaint();

    ClickButton(app, kWireKind);
    QCOMPARE(app.Window->PaletteButtons->Button(kWireKind)->isChecked(), true);
    // Both wires start at the same output. The button is clicked once before the loop, so the
    // second round works only if it stays down after the first wire.
    for (LGate* lamp : {a, b}) {
        const QPoint from = Client(s->Output(0), sheet);
        const QPoint to = Client(lamp->Input(0), sheet);
        QTest::mouseMove(Port(sheet), from + QPoint(1, 0));
        QTest::mouseMove(Port(sheet), from);
        // With the wire button down, reaching a pin is enough to enter the wiring state; the press
        // comes after it.
        QCOMPARE(sheet->Editor().State(), esWiring);
        QTest::mousePress(Port(sheet), Qt::LeftButton, {}, from);
        QTest::mouseMove(Port(sheet), to);
        QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, to);
        QCOMPARE(app.Window->SelectedElementKind(), kWireKind);
    }
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{2});
    // Only the two wires were made through the editor. The switch and the lamps were added
    // directly and have no entry.
    QCOMPARE(sheet->Editor().UndoHistory().size(), std::size_t{2});
}

void EditingAppTest::menuChoiceReleasesThePalette() {
    App app;
    TCircuitWindow* sheet = app.New();
    ClickButton(app, 36);
    QTest::mouseMove(Port(sheet), QPoint(150, 150));
    QVERIFY(sheet->Editor().PendingElement() != nullptr);

    // The choice from the menu has to replace the element already waiting for the palette, not
    // only raise the button.
    sheet->KindMenuItem(9)->trigger();
    QCOMPARE(app.Window->SelectedElementKind(), 0);
    QCOMPARE(app.Window->PaletteButtons->Button(36)->isChecked(), false);
    QCOMPARE(QString::fromLatin1(sheet->Editor().PendingElement()->ClassName()),
             QStringLiteral("LOrGate"));
    ClickSheet(sheet, QPoint(150, 150));
    QTest::mouseMove(Port(sheet), QPoint(250, 250));
    // A menu choice places one element. The move after the click brings no second one, unlike with
    // a palette button held down.
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});
    QCOMPARE(sheet->Editor().State(), esIdle);
}

// ---- Interrupted gestures -------------------------------------------------------------------

namespace {

// A key as the user types it: to whatever has the focus.
void Type(int key, Qt::KeyboardModifiers modifiers = {}) {
    // The key goes to the widget that really has the focus, not to the sheet, so a test fails when
    // an earlier click left the focus where the key does not reach the command.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

}  // namespace

void EditingAppTest::undoAndRedoNameTheEditOfTheActiveSheet() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    // After the other Edit items, behind a bar.
    const QList<QAction*> items = w.Edit1->actions();
    const qsizetype at = items.indexOf(w.SelectAllMenu);
    // Two items follow the separator, so at + 3 must be a valid index before the list is read
    // there.
    QVERIFY(at >= 0 && at + 3 < items.size());
    QVERIFY(items[at + 1]->isSeparator());
    QCOMPARE(items[at + 2], w.UndoEditItem);
    QCOMPARE(items[at + 3], w.RedoEditItem);
    QVERIFY(!w.UndoEditItem->isEnabled());
    QVERIFY(!w.RedoEditItem->isEnabled());

    TCircuitWindow* sheet = app.New();
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo"));
    QVERIFY(!w.UndoEditItem->isEnabled());
    sheet->KindMenuItem(3)->trigger();
    ClickSheet(sheet, QPoint(100, 100));
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo Place"));
    QVERIFY(w.UndoEditItem->isEnabled());
    QVERIFY(!w.RedoEditItem->isEnabled());
    QVERIFY(sheet->Modified);

    // The keys, typed to whatever has the focus, reach the items.
    Type(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});
    // Undoing the only edit brings the sheet back to its unmodified state, so the mark goes off as
    // well as the gate.
    QVERIFY(!sheet->Modified);
    QVERIFY(!w.UndoEditItem->isEnabled());
    QCOMPARE(w.RedoEditItem->text(), QStringLiteral("Redo Place"));
    QVERIFY(w.RedoEditItem->isEnabled());
    Type(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});
    QVERIFY(sheet->Modified);
    // Undone from the menu this time, then redone with Ctrl+Shift+Z: Redo answers to that key as
    // well as to Ctrl+Y, and one gate is back.
    w.UndoEditItem->trigger();
    Type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});

    // A press and drag on the element moves it; the menu names the move.
    const LGate* gate = sheet->Circuit->Gates().front();
    const QPoint from(gate->X + gate->Width / 2 - sheet->OffX(),
                      gate->Y + gate->Height / 2 - sheet->OffY());
    QTest::mouseMove(Port(sheet), from);
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, from);
    QTest::mouseMove(Port(sheet), from + QPoint(40, 30));
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, from + QPoint(40, 30));
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo Move"));

    // Another sheet has its own history; going back to the first brings its items back.
    TCircuitWindow* other = app.New();
    QCOMPARE(app.Window->ActiveSheet(), other);
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo"));
    QVERIFY(!w.UndoEditItem->isEnabled());
    w.ClientArea->setActiveSubWindow(sheet);
    // The items follow the active sheet's own history: the first sheet's Move is offered again
    // although the other sheet had nothing to undo.
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo Move"));
    QVERIFY(w.UndoEditItem->isEnabled());
}

namespace {

// Lets pending events run first, so that outstanding painting is done. The deep copy keeps later
// drawing on the surface from changing the picture held for comparison.
QImage Shown(TCircuitWindow* sheet) {
    QCoreApplication::processEvents();
    return sheet->Surface().Image().copy();
}

// What a full repaint of the sheet, with the marks of an edit in progress, shows.
QImage Repainted(TCircuitWindow* sheet) {
    // FormPaint draws the whole sheet again. A picture from Shown that equals this one proves that
    // the piecemeal drawing left no trails and wiped out nothing it should have kept.
    sheet->FormPaint();
    return sheet->Surface().Image().copy();
}

// Places one element from the menu and returns it. The newest entry of the undo history is the
// element just dropped; the cast gives null when that is not an LGate, so junctions are fetched
// from the history separately.
LGate* DropFromMenu(TCircuitWindow* sheet, int code, QPoint at) {
    sheet->KindMenuItem(code)->trigger();
    ClickSheet(sheet, at);
    return dynamic_cast<LGate*>(sheet->Editor().UndoHistory().back());
}

// The element's middle in viewport pixels, a point where a press takes hold of it. A gate at x =
// 130, 20 wide, on a sheet scrolled by 40 gives 130 - 40 + 10 = 100. Like Client, it applies no
// zoom.
QPoint Middle(const LGate* gate, const TCircuitWindow* sheet) {
    return {gate->X - sheet->OffX() + gate->Width / 2, gate->Y - sheet->OffY() + gate->Height / 2};
}

}  // namespace

void EditingAppTest::escapeReachesTheSheetAfterPanelClicks_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("then");  // a further click: "", "speed" or "tab"
    QTest::newRow("palette element") << 3 << "";
    // The column holds int and QTest wants the very same type in each row, hence the cast.
    QTest::newRow("palette wire") << int(kWireKind) << "";
    QTest::newRow("palette element, then the speed bar") << 22 << "speed";
    QTest::newRow("palette element, then a palette tab") << 36 << "tab";
}

void EditingAppTest::escapeReachesTheSheetAfterPanelClicks() {
    QFETCH(int, code);
    QFETCH(QString, then);
    App app;
    TCircuitWindow* sheet = app.New();
    ClickButton(app, code);
    TCircuitAnalyzer& w = *app.Window;
    // The further click goes to another panel, which may take the keyboard focus. Escape must
    // still reach the sheet from there.
    if (then == QLatin1String("speed")) {
        QTest::mouseClick(w.CircuitSpeed, Qt::LeftButton, {}, QPoint(20, 11));
    } else if (then == QLatin1String("tab")) {
        QTabBar* tabs = w.PageControlControls->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    }
    // The element or wire becomes active only when the pointer moves over the sheet, so the state
    // is checked after these moves.
    QTest::mouseMove(Port(sheet), QPoint(151, 150));
    QTest::mouseMove(Port(sheet), QPoint(150, 150));
    QVERIFY(sheet->Editor().State() != esIdle);

    // Typed straight after the panel clicks, without giving the sheet the focus first; that the
    // state turns idle proves the key's way to the sheet.
    Type(Qt::Key_Escape);
    QCOMPARE(sheet->Editor().State(), esIdle);
    // A waiting element counts among the circuit's gates, so zero shows that it was removed and
    // not just hidden.
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});
    QCOMPARE(CheckSheet(*sheet), std::string());
}

void EditingAppTest::modalDialogDuringDragGivesItUp_data() {
    QTest::addColumn<QString>("drag");  // "element", "junction" or "wire"
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+O while moving an element") << "element" << int(Qt::Key_O);
    // A new sheet has no file name, so Save has to open a dialog to ask for one.
    QTest::newRow("Ctrl+S of a new sheet while moving a junction") << "junction" << int(Qt::Key_S);
    QTest::newRow("Ctrl+O while drawing a wire") << "wire" << int(Qt::Key_O);
}

void EditingAppTest::modalDialogDuringDragGivesItUp() {
    QFETCH(QString, drag);
    QFETCH(int, key);
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* s = DropFromMenu(sheet, 1, QPoint(100, 100));
    sheet->KindMenuItem(kJunctionKind)->trigger();
    ClickSheet(sheet, QPoint(300, 200));
    // A junction is an LConnection and not an LGate, so DropFromMenu cannot return it.
    auto* junction = dynamic_cast<LConnection*>(sheet->Editor().UndoHistory().back());
    QPoint from = Middle(s, sheet);
    if (drag == QLatin1String("junction")) {
        from = Client(junction, sheet);
    } else if (drag == QLatin1String("wire")) {
        // Ctrl+D chooses wiring from the menu, and the drag then has to start on a pin, here the
        // switch's output. This comes before the picture is taken, so that the picture and the
        // later ones are compared like with like.
        Type(Qt::Key_D, Qt::ControlModifier);
        from = Client(s->Output(0), sheet);
    }
    // The positions before the drag, which giving it up must restore.
    const QPoint sAt(s->X, s->Y);
    const QPoint junctionAt(junction->X, junction->Y);
    const QImage before = Shown(sheet);
    QTest::mouseMove(Port(sheet), from + QPoint(1, 0));
    QTest::mouseMove(Port(sheet), from);
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, from);
    QTest::mouseMove(Port(sheet), QPoint(200, 250));

    // The button goes up over the dialog, and Esc closes it.
    app.Prompts.Modal = true;
    app.Prompts.Cancel();
    bool shown = false;
    bool givenUp = false;
    // Registered before the key is typed, because the key's handler does not return until the
    // modal dialog has closed. The captured locals stay valid for the same reason.
    WhenOpen(false, [&shown, &givenUp, sheet](QWidget* dialog) {
        shown = true;
        // Already while the dialog is up.
        givenUp = sheet->Editor().State() == esIdle;
        // The release goes to the dialog, so the sheet never gets the end of the drag it saw
        // begin.
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Type(key, Qt::ControlModifier);
    QVERIFY(shown);
    // The flag was read inside the callback: the drag has to be given up when the dialog opens,
    // not once it has closed.
    QVERIFY(givenUp);
    QVERIFY(app.Prompts.Files.empty());

    // Placing the items modified the sheet. Cleared here, the mark shows whether the moves that
    // follow still change anything.
    sheet->Modified = false;
    QTest::mouseMove(Port(sheet), QPoint(250, 260));
    QTest::mouseMove(Port(sheet), QPoint(260, 280));
    QCOMPARE(sheet->Editor().State(), esIdle);
    QCOMPARE(sheet->Modified, false);
    QCOMPARE(QPoint(s->X, s->Y), sAt);
    QCOMPARE(QPoint(junction->X, junction->Y), junctionAt);
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{0});
    QCOMPARE(CheckSheet(*sheet), std::string());
    // Equal pictures mean that no ghost of the dragged item or of the unfinished wire is left.
    QCOMPARE(Shown(sheet), before);

    // The next click is a click of its own: nothing is dropped where it ends.
    QTest::mouseMove(Port(sheet), QPoint(400, 100));
    QTest::mouseClick(Port(sheet), Qt::LeftButton, {}, QPoint(400, 100));
    QCOMPARE(QPoint(s->X, s->Y), sAt);
    QCOMPARE(QPoint(junction->X, junction->Y), junctionAt);
    QCOMPARE(Shown(sheet), before);
}

// The button goes up over another window, so the sheet never sees the release: the next move,
// with no button down, ends the move where it began.
void EditingAppTest::releaseElsewhereGivesUpTheDrag() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* g = DropFromMenu(sheet, 3, QPoint(100, 100));
    const QPoint home(g->X, g->Y);
    const QImage before = Shown(sheet);
    QTest::mouseMove(Port(sheet), Middle(g, sheet));
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, Middle(g, sheet));
    QTest::mouseMove(Port(sheet), QPoint(250, 200));
    // Makes sure that a drag is really under way; otherwise the checks below would pass without
    // testing anything.
    QCOMPARE(sheet->Editor().State(), esMovingElement);
    QTest::mouseRelease(app.Window->StatusBar, Qt::LeftButton, {}, QPoint(5, 5));
    // The drop set the mark. Cleared now, it stays off only if giving up the drag does not count
    // as an edit.
    sheet->Modified = false;

    QTest::mouseMove(Port(sheet), QPoint(260, 220));
    QCOMPARE(sheet->Editor().State(), esIdle);
    // The element was last drawn near (250, 200) but returns to where the press found it, not to
    // where the pointer is now.
    QCOMPARE(QPoint(g->X, g->Y), home);
    QCOMPARE(sheet->Modified, false);
    QCOMPARE(Shown(sheet), before);
    // The next click is a click of its own: nothing is dropped where it ends.
    QTest::mouseClick(Port(sheet), Qt::LeftButton, {}, QPoint(260, 220));
    QCOMPARE(QPoint(g->X, g->Y), home);
    QCOMPARE(CheckSheet(*sheet), std::string());
}

void EditingAppTest::saveDuringMoveKeepsFileAndSheetAlike() {
    // Declared before the main window, so it is destroyed after it and the folder exists for as
    // long as a sheet may use it.
    QTemporaryDir dir;
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* g = DropFromMenu(sheet, 3, QPoint(100, 100));
    const QPoint home(g->X, g->Y);
    // With a file name set, Ctrl+S writes at once and opens no dialog that would end the drag by
    // itself.
    sheet->FileName = dir.filePath(QStringLiteral("moving.cir"));
    QTest::mouseMove(Port(sheet), Middle(g, sheet));
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, Middle(g, sheet));
    QTest::mouseMove(Port(sheet), QPoint(300, 250));
    // Saved while the element is off its place. The file may hold either position, but then
    // Modified must tell whether file and sheet differ.
    Type(Qt::Key_S, Qt::ControlModifier);
    // A command that gives up the drag after the save.
    Type(Qt::Key_A, Qt::ControlModifier);
    // The drag is over by now, so this late release must not drop the element at (300, 250).
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, QPoint(300, 250));
    QCOMPARE(QPoint(g->X, g->Y), home);

    QFile file(sheet->FileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    const std::vector<std::uint8_t> bytes = sheet->Circuit->SaveToBytes();
    // Modified off means the file holds what the sheet shows.
    QVERIFY(sheet->Modified || saved == QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                   qsizetype(bytes.size())));
}

void EditingAppTest::closingOtherSheetsLeavesActiveControls() {
    App app;
    TCircuitWindow* a = app.New();
    TCircuitWindow* b = app.New();
    app.New();
    // Sheet b needs saving, but its folder does not exist, so the save fails and b refuses to
    // close.
    b->Modified = true;
    b->FileName = QStringLiteral("/nonexistent-folder/b.cir");
    app.Window->ClientArea->setActiveSubWindow(a);
    QCOMPARE(app.Window->ActiveSheet(), a);

    // Agrees to save b when the exit asks about it.
    app.Prompts.Answers.push_back(true);
    app.Window->FileExitItem->trigger();
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{1});
    // The third sheet has closed, b stayed because its save failed, and a is still open: two of
    // three.
    QCOMPARE(app.Window->Sheets().size(), 2);
    QCOMPARE(app.Window->ActiveSheet(), a);
    TCircuitAnalyzer& w = *app.Window;
    // A sheet that closes in the background must not switch off the controls, which belong to the
    // sheet still active.
    QVERIFY(w.FileSaveItem->isEnabled());
    QVERIFY(w.SaveBtn->isEnabled());
    QVERIFY(w.RunBtn->isEnabled());
    QVERIFY(w.UndoMenu->isEnabled());
    QVERIFY(w.PageControlControls->isEnabled());
    b->FileName.clear();
}

void EditingAppTest::stepDuringJunctionDragLeavesNoTrail() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* s = DropFromMenu(sheet, 1, QPoint(100, 100));
    LGate* lamp = DropFromMenu(sheet, 22, QPoint(300, 250));
    // A wire with one bend, which leaves a junction at (200, 100).
    Type(Qt::Key_D, Qt::ControlModifier);
    const QPoint out = Client(s->Output(0), sheet);
    QTest::mouseMove(Port(sheet), out + QPoint(1, 0));
    QTest::mouseMove(Port(sheet), out);
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, out);
    QTest::mouseMove(Port(sheet), QPoint(200, 100));
    QTest::mouseClick(Port(sheet), Qt::RightButton, {}, QPoint(200, 100));
    QTest::mouseMove(Port(sheet), Client(lamp->Input(0), sheet));
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, Client(lamp->Input(0), sheet));
    // The right click in mid-drag split the connection: one wire runs from the switch to the
    // junction, the other from the junction to the lamp.
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{2});
    // With the value display on, a step redraws values on the sheet, which is what could leave
    // marks behind during the drag.
    QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
    QVERIFY(sheet->DebugMode);

    QTest::mouseMove(Port(sheet), QPoint(200, 100));
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(sheet->Editor().State(), esMovingJunction);
    QTest::mouseMove(Port(sheet), QPoint(220, 160));
    // Steps the circuit between two moves of the same drag, so the redraw meets a junction that is
    // away from its starting place.
    Type(Qt::Key_T, Qt::ControlModifier);
    QTest::mouseMove(Port(sheet), QPoint(240, 180));
    // Taken and stored before Repainted draws over the surface, as is the picture after the drop.
    const QImage dragging = Shown(sheet);
    QCOMPARE(dragging, Repainted(sheet));
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, QPoint(240, 180));
    const QImage dropped = Shown(sheet);
    QCOMPARE(dropped, Repainted(sheet));
}

void EditingAppTest::scrollDuringDragThenGivingUpKeepsThePlace() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* g = DropFromMenu(sheet, 3, QPoint(150, 160));
    const QPoint home(g->X, g->Y);
    QTest::mouseMove(Port(sheet), Middle(g, sheet));
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, Middle(g, sheet));
    QTest::mouseMove(Port(sheet), QPoint(250, 200));
    // The wheel turns with the button still down.
    QWheelEvent wheel(QPointF(250, 200), Port(sheet)->mapToGlobal(QPointF(250, 200)), QPoint(),
                      QPoint(0, -120), Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered synchronously, so the sheet has scrolled by the time the offset is read. An angle
    // of -120 is one notch towards the user, which scrolls down.
    QApplication::sendEvent(Port(sheet), &wheel);
    QVERIFY(sheet->OffY() > 0);
    // The same drag goes on after the scroll: viewport and sheet positions now differ by the new
    // offset.
    QTest::mouseMove(Port(sheet), QPoint(260, 210));
    // Select All gives up the drag, as in saveDuringMoveKeepsFileAndSheetAlike; the release after
    // it finds nothing to drop.
    Type(Qt::Key_A, Qt::ControlModifier);
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, QPoint(260, 210));
    // The position is kept in sheet coordinates, so the scroll in between must not be added to the
    // place the element returns to.
    QCOMPARE(QPoint(g->X, g->Y), home);
    QCOMPARE(Shown(sheet), Repainted(sheet));
}

void EditingAppTest::paletteReleaseLeavesNoWaitingElementAnywhere() {
    App app;
    TCircuitWindow* first = app.New();
    TCircuitWindow* second = app.New();
    // Tiling puts both sheets in view, so the pointer can pass over the first while the second is
    // active.
    app.Window->WindowTileItem->trigger();
    QCOMPARE(app.Window->ActiveSheet(), second);
    ClickButton(app, 5);
    // The pointer passes over the sheet that is not active: an element waits there.
    QTest::mouseMove(Port(first), QPoint(60, 40));
    QTest::mouseMove(Port(first), QPoint(70, 50));
    QVERIFY(first->Editor().PendingElement() != nullptr);
    // The release concerns the whole window: an element that waits on a sheet other than the
    // active one has to go too.
    ClickButton(app, 5);
    QCOMPARE(app.Window->SelectedElementKind(), 0);
    QCOMPARE(first->Editor().PendingElement(), nullptr);
    QCOMPARE(first->Editor().State(), esIdle);
    // A click on the sheet where the element waited must not place anything now that the button is
    // up.
    ClickSheet(first, QPoint(80, 50));
    QCOMPARE(first->Circuit->Gates().size(), std::size_t{0});
    QCOMPARE(second->Circuit->Gates().size(), std::size_t{0});
    QCOMPARE(CheckSheet(*first), std::string());
}

void EditingAppTest::editCommandsKeepSelectionMarks() {
    App app;
    TCircuitWindow* sheet = app.New();
    DropFromMenu(sheet, 3, QPoint(100, 100));
    DropFromMenu(sheet, 22, QPoint(180, 100));
    // Dropped last and outside the band, so Undo Add takes this element and leaves the two
    // selected ones.
    DropFromMenu(sheet, 9, QPoint(300, 250));
    // A band around the first two.
    QTest::mouseMove(Port(sheet), QPoint(40, 40));
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(Port(sheet), QPoint(150, 120));
    QTest::mouseMove(Port(sheet), QPoint(230, 160));
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, QPoint(230, 160));
    QVERIFY(sheet->Editor().Selection().has_value());
    QCOMPARE(sheet->Editor().Selection()->size(), std::size_t{2});

    // Each call checks the two selected elements and the picture after one command. The picture is
    // taken first, because the full repaint would restore marks the command had lost. QVERIFY2
    // leaves only the lambda, and the text names the step that failed.
    const auto check = [sheet](const char* what) {
        const QImage shown = Shown(sheet);
        QVERIFY2(sheet->Editor().Selection() && sheet->Editor().Selection()->size() == 2, what);
        QVERIFY2(shown == Repainted(sheet), what);
    };
    // Ctrl+U is Undo Add. It removes an element that is not selected, so the selection has to
    // outlive it.
    Type(Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{2});
    check("Undo Add");
    QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
    QVERIFY(sheet->DebugMode);
    check("value display on");
    Type(Qt::Key_T, Qt::ControlModifier);
    check("Step with the value display on");
    QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
    check("value display off");
}

void EditingAppTest::failedSaveKeepsPaletteElementWaiting() {
    App app;
    TCircuitWindow* sheet = app.New();
    // The name spares the file dialog and the missing folder makes the write fail, so the command
    // ends in one error message.
    sheet->FileName = QStringLiteral("/nonexistent-folder/x.cir");
    ClickButton(app, 3);
    QTest::mouseMove(Port(sheet), QPoint(151, 150));
    QTest::mouseMove(Port(sheet), QPoint(150, 150));
    QVERIFY(sheet->Editor().PendingElement() != nullptr);
    Type(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{1});
    // The error message must not cost the user the element: it still waits and the state is still
    // placing.
    QVERIFY(sheet->Editor().PendingElement() != nullptr);
    QCOMPARE(sheet->Editor().State(), esPlacingElement);
    ClickSheet(sheet, QPoint(160, 150));
    QTest::mouseMove(Port(sheet), QPoint(250, 150));
    // One entry, for the gate just placed. The next one already waits because the button is down,
    // but it enters the history only when it is placed.
    QCOMPARE(sheet->Editor().UndoHistory().size(), std::size_t{1});
    QVERIFY(sheet->Editor().PendingElement() != nullptr);
    sheet->FileName.clear();
}

// ---- Wiring, drops and the Modified mark ----------------------------------------------------

void EditingAppTest::wireFromTheMenuStartsOnThePinUnderThePointer() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* s = DropFromMenu(sheet, 1, QPoint(100, 100));
    LGate* lamp = DropFromMenu(sheet, 22, QPoint(300, 100));
    // The pointer comes to rest on the switch's output, then Ctrl+D; no move comes before the
    // button goes down.
    const QPoint out = Client(s->Output(0), sheet);
    QTest::mouseMove(Port(sheet), out);
    // Ctrl+D comes without a move event, so the cursor's own position has to agree with the pin
    // for wiring to find it.
    QCursor::setPos(Port(sheet)->mapToGlobal(out));
    Type(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Port(sheet)->cursor().shape(), Qt::CrossCursor);
    // Pressed with no move in between: the wire can begin here only if Ctrl+D already took up the
    // pin under the pointer.
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, out);
    QTest::mouseMove(Port(sheet), Client(lamp->Input(0), sheet));
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, Client(lamp->Input(0), sheet));
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{1});
    QCOMPARE(CheckSheet(*sheet), std::string());
}

void EditingAppTest::droppedItemsStayOnTheSheet_data() {
    QTest::addColumn<QString>("item");   // "element" or "junction"
    QTest::addColumn<bool>("scrolled");  // to the sheet's far corner first
    QTest::addColumn<QPoint>("to");      // the release, from the item's middle; (0, 0): placed
    QTest::addColumn<QPoint>("where");   // then the item's corner, or the junction's point
    const int end = TCircuitWindow::kSheetSize;
    QTest::newRow("element moved above the sheet")
        << "element" << false << QPoint(0, -400) << QPoint(-1, 0);
    QTest::newRow("element moved left of the sheet")
        << "element" << false << QPoint(-400, 0) << QPoint(0, -1);
    // A junction is drawn two pixels to each side of its point, so the topmost place that keeps
    // the dot on the sheet is y = 2.
    QTest::newRow("junction moved above the sheet")
        << "junction" << false << QPoint(0, -400) << QPoint(-1, 2);
    // Holds the sheet's size; the test takes off the element's width and height, so its far edge
    // ends with the sheet.
    QTest::newRow("element moved past the far corner")
        << "element" << true << QPoint(400, 400) << QPoint(end, end);
    QTest::newRow("junction moved past the far corner")
        << "junction" << true << QPoint(400, 400) << QPoint(end, end);
    // A null release point selects the other path of the test: the element is placed near the
    // corner and not dragged.
    QTest::newRow("element placed at the corner") << "element" << false << QPoint() << QPoint(0, 0);
}

// A coordinate of -1 in "where" stays where the drag left it; at the far corner the item's own
// extent is taken off the sheet's size.
void EditingAppTest::droppedItemsStayOnTheSheet() {
    QFETCH(QString, item);
    QFETCH(bool, scrolled);
    QFETCH(QPoint, to);
    QFETCH(QPoint, where);
    App app;
    TCircuitWindow* sheet = app.New();
    QAbstractScrollArea* view = sheet->View();
    if (scrolled) {
        // The far corner can be reached with the pointer only after scrolling there. This comes
        // before the drop, so the item is placed in the scrolled view.
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    }
    const QPoint middle = Port(sheet)->rect().center();
    if (to.isNull()) {
        sheet->KindMenuItem(3)->trigger();
        // So close to the corner, part of the element would lie off the sheet; it has to be moved
        // in until its own corner is at (0, 0).
        ClickSheet(sheet, QPoint(1, 1));
        const LGate* g = dynamic_cast<LGate*>(sheet->Editor().UndoHistory().back());
        QCOMPARE(QPoint(g->X, g->Y), where);
        QCOMPARE(CheckSheet(*sheet), std::string());
        return;
    }
    const bool element = item == QLatin1String("element");
    LElement* dropped = nullptr;
    if (element) {
        dropped = DropFromMenu(sheet, 3, middle);
    } else {
        sheet->KindMenuItem(kJunctionKind)->trigger();
        ClickSheet(sheet, middle);
        dropped = sheet->Editor().UndoHistory().back();
    }
    // Reads the position through the type the item really has: an LGate or else a junction, the
    // only two kinds dropped here. It is called both during the drag and after the release.
    const auto corner = [&] {
        if (auto* g = dynamic_cast<LGate*>(dropped)) {
            return QPoint(g->X, g->Y);
        }
        auto* j = static_cast<LConnection*>(dropped);
        return QPoint(j->X, j->Y);
    };
    const QPoint grab = element ? Middle(static_cast<LGate*>(dropped), sheet) : middle;
    QTest::mouseMove(Port(sheet), grab);
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, grab);
    // Goes halfway first, so the drag is under way before the pointer leaves the sheet's bounds.
    QTest::mouseMove(Port(sheet), grab + to / 2);
    QTest::mouseMove(Port(sheet), grab + to);
    // The position while still dragging, before the drop is limited to the sheet. It supplies the
    // coordinate that the limit should not touch: moved 400 up, the item keeps this x while its y
    // is corrected.
    const QPoint ghost = corner();
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, grab + to);
    QPoint expected = where;
    // With S for the sheet's size, a gate ends at S less its width and height. A junction ends at
    // S - 3, so its dot's outer pixel is S - 1, the last one on the sheet.
    if (scrolled) {
        auto* g = dynamic_cast<LGate*>(dropped);
        // A junction's dot reaches two pixels past its point.
        expected -= g != nullptr ? QPoint(g->Width, g->Height) : QPoint(3, 3);
    }
    if (expected.x() == -1) {
        expected.setX(ghost.x());
    }
    if (expected.y() == -1) {
        expected.setY(ghost.y());
    }
    QCOMPARE(corner(), expected);
    QCOMPARE(CheckSheet(*sheet), std::string());
}

void EditingAppTest::removalsMarkTheSheetModified_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Delete Selection") << "delete";
    QTest::newRow("Clear Circuit") << "clear";
    QTest::newRow("Undo Add") << "undo";
}

void EditingAppTest::removalsMarkTheSheetModified() {
    QFETCH(QString, command);
    QTemporaryDir dir;
    App app;
    TCircuitWindow* sheet = app.New();
    DropFromMenu(sheet, 1, QPoint(100, 100));
    DropFromMenu(sheet, 22, QPoint(300, 100));
    sheet->FileName = dir.filePath(QStringLiteral("saved.cir"));
    // Saving turns the mark off, so that only the removal below can turn it on again.
    Type(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!sheet->Modified);

    if (command == QLatin1String("delete")) {
        app.Window->SelectAllMenu->trigger();
        app.Prompts.Answers.push_back(true);
        Type(Qt::Key_Delete);
    } else if (command == QLatin1String("clear")) {
        app.Prompts.Answers.push_back(true);
        app.Window->ClearCircuitMenu->trigger();
    } else {
        // Undo Add asks nothing, so no answer is queued on this path; one left over would be taken
        // for the question at closing.
        Type(Qt::Key_U, Qt::ControlModifier);
    }
    // Delete and Clear leave no gate, Undo Add leaves one; fewer than two covers all three.
    QVERIFY(sheet->Circuit->Gates().size() < 2);
    QVERIFY(sheet->Modified);
    // Closing now asks, and No keeps the file as it was saved.
    const QByteArray saved = [&] {
        QFile file(sheet->FileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    app.Prompts.Answers.push_back(false);
    // Delete and Clear have already asked one question and Undo Add none, so the question at
    // closing is counted from here.
    const std::size_t asked = app.Prompts.Questions.size();
    sheet->close();
    QCOMPARE(app.Prompts.Questions.size(), asked + 1);
    // The path is built from the folder again, because the sheet may no longer exist after
    // close().
    QFile file(dir.filePath(QStringLiteral("saved.cir")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
}

// Clear Circuit and Ctrl+Z: the circuit comes back as its file was, drawn as the sheet shows
// values now, with Undo Add's entries; Ctrl+Y clears it again.
void EditingAppTest::aClearTakenBackIsTheCircuitAsSaved() {
    QTemporaryDir dir;
    App app;
    TCircuitWindow* sheet = app.New();
    // The lamp goes first and the switch second, so the Undo Add at the end removes the switch and
    // leaves the lamp.
    LGate* lamp = DropFromMenu(sheet, 22, QPoint(300, 100));
    DropFromMenu(sheet, 1, QPoint(100, 100));
    sheet->FileName = dir.filePath(QStringLiteral("saved.cir"));
    Type(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!sheet->Modified);
    const std::vector<std::uint8_t> saved = sheet->Circuit->SaveToBytes();

    app.Prompts.Answers.push_back(true);
    app.Window->ClearCircuitMenu->trigger();
    QCOMPARE(app.Window->UndoEditItem->text(), QStringLiteral("Undo Clear"));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});
    // The value display is turned on while the circuit is cleared, so it differs from the state in
    // which the circuit was removed.
    QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
    QVERIFY(sheet->DebugMode);

    Type(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->SaveToBytes(), saved);
    // The restored circuit equals the saved file, so the sheet counts as unmodified again.
    QVERIFY(!sheet->Modified);
    // The circuit that comes back takes the sheet's present display setting, not the one it had
    // when it was cleared.
    QVERIFY(sheet->Circuit->ShowValues);
    QCOMPARE(app.Window->RedoEditItem->text(), QStringLiteral("Redo Clear"));

    QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
    Type(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});
    // The same rule for Redo: the display has been turned off since, and the empty circuit follows
    // it.
    QVERIFY(!sheet->Circuit->ShowValues);
    QVERIFY(sheet->Modified);
    QCOMPARE(app.Window->UndoEditItem->text(), QStringLiteral("Undo Clear"));
    Type(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->SaveToBytes(), saved);
    // Undo Add takes back the last element dropped.
    Type(Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});
    // Compared by address, so it is not enough that the remaining gate is some lamp at the same
    // place.
    QCOMPARE(sheet->Circuit->Gates().front(), lamp);
}

void EditingAppTest::ramContentsComeBackWithTheChip_data() {
    QTest::addColumn<QString>("removal");
    QTest::newRow("Delete Selection") << "delete";
    QTest::newRow("Cut") << "cut";
    QTest::newRow("Undo Add") << "undo add";
}

// The file holds no RAM contents, yet a RAM chip that an edit removed and Ctrl+Z brings back is
// the chip as it went, words and all; so is one that Ctrl+Y removes again and Ctrl+Z returns.
void EditingAppTest::ramContentsComeBackWithTheChip() {
    QFETCH(QString, removal);
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* chip = DropFromMenu(sheet, 38, QPoint(150, 100));
    QVERIFY(dynamic_cast<LRAMChip*>(chip) != nullptr);

    // Edit Storage from the chip's pop-up menu: two cells ticked, then OK.
    bool edited = false;
    // Two waits, one inside the other: the outer one handles the pop-up menu, the inner one the
    // storage dialog. The inner one is registered before the menu item is chosen, because the
    // dialog is modal and holds up the code that opens it.
    WhenOpen(true, [&edited](QWidget* menu) {
        WhenOpen(false, [&edited](QWidget* dialog) {
            auto* storage = qobject_cast<TStorageDialog*>(dialog);
            // With some other dialog the flag stays false, and the wait below reports the failure.
            if (storage == nullptr) {
                return;
            }
            QTest::mouseClick(storage->Bit(0, 0), Qt::LeftButton);
            QTest::mouseClick(storage->Bit(9, 3), Qt::LeftButton);
            QTest::mouseClick(storage->OKBtn, Qt::LeftButton);
            edited = true;
        });
        Choose(menu, "EditStorage");
    });
    QTest::mouseClick(Port(sheet), Qt::RightButton, {}, Middle(chip, sheet));
    // Keeps the event loop running until the dialog has been confirmed, whether or not the click
    // itself returned only after that.
    QTRY_VERIFY(edited);
    // The keys go to the sheet again once the main window is back in front.
    app.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.Window.get()));
    sheet->View()->setFocus();
    // The braces zero all cells; then the two that were ticked are set, (0, 0) and (9, 3), so the
    // comparison covers the untouched cells too.
    ww::ChipStorage words{};
    words[0][0] = 1;
    words[9][3] = 1;
    // Checked before the removal, so a later difference must come from removing or restoring the
    // chip and not from the dialog.
    QCOMPARE(static_cast<LRAMChip*>(chip)->Storage, words);

    if (removal == QLatin1String("undo add")) {
        Type(Qt::Key_U, Qt::ControlModifier);
    } else {
        Type(Qt::Key_A, Qt::ControlModifier);
        if (removal == QLatin1String("cut")) {
            Type(Qt::Key_X, Qt::ControlModifier);
        } else {
            app.Prompts.Answers.push_back(true);
            Type(Qt::Key_Delete);
        }
    }
    QVERIFY(sheet->Circuit->Gates().empty());

    // Looks the chip up in the circuit each time instead of keeping the old pointer, which may not
    // survive the removal. It gives nothing when there is not exactly one gate or the gate is no
    // RAM chip, so the comparison then fails cleanly.
    const auto storageNow = [sheet]() -> std::optional<ww::ChipStorage> {
        if (sheet->Circuit->Gates().size() != 1) {
            return std::nullopt;
        }
        const auto* ram = dynamic_cast<const LRAMChip*>(sheet->Circuit->Gates().front());
        return ram != nullptr ? std::optional(ram->Storage) : std::nullopt;
    };
    Type(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(storageNow(), std::optional(words));
    Type(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(sheet->Circuit->Gates().empty());
    // The second round tests the contents kept by Redo's removal, which is a different step from
    // the first edit.
    Type(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(storageNow(), std::optional(words));
    QCOMPARE(CheckSheet(*sheet), std::string());
}

// ---- Moving a selection and selecting a wire ------------------------------------------------

void EditingAppTest::arrowKeysNudgeTheSelection_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("shift_by");
    QTest::newRow("Left") << int(Qt::Key_Left) << false << QPoint(-1, 0);
    QTest::newRow("Right") << int(Qt::Key_Right) << false << QPoint(1, 0);
    QTest::newRow("Up") << int(Qt::Key_Up) << false << QPoint(0, -1);
    QTest::newRow("Down") << int(Qt::Key_Down) << false << QPoint(0, 1);
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << true << QPoint(-10, 0);
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << true << QPoint(10, 0);
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << true << QPoint(0, -10);
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << true << QPoint(0, 10);
}

// Keys as typed, to whatever has the focus after the clicks: with a selection they move it and
// the view stays where it is; without one they scroll the sheet as before.
void EditingAppTest::arrowKeysNudgeTheSelection() {
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QPoint, shift_by);
    App app;
    TCircuitWindow* sheet = app.New();
    // A small window leaves the sheet larger than the view, so both scroll bars have a range to
    // move in.
    sheet->resize(300, 200);
    LGate* s = DropFromMenu(sheet, 1, QPoint(100, 100));
    LGate* lamp = DropFromMenu(sheet, 22, QPoint(200, 120));
    QScrollBar* across = sheet->View()->horizontalScrollBar();
    QScrollBar* down = sheet->View()->verticalScrollBar();
    // Room to scroll either way.
    across->setValue(40);
    // Scrolled only after the drops, whose points were meant for an unscrolled view. From 40 the
    // bars can move in both directions.
    down->setValue(40);
    const QPoint sAt(s->X, s->Y);
    const QPoint lampAt(lamp->X, lamp->Y);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;

    Type(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(sheet->Editor().Selection().has_value());
    Type(key, modifiers);
    QCOMPARE(QPoint(s->X, s->Y), sAt + shift_by);
    QCOMPARE(QPoint(lamp->X, lamp->Y), lampAt + shift_by);
    // The key must be used up by the move: if it also reached the scroll area, a bar would leave
    // 40.
    QCOMPARE(across->value(), 40);
    QCOMPARE(down->value(), 40);
    QVERIFY(sheet->Modified);
    QCOMPARE(app.Window->UndoEditItem->text(), QStringLiteral("Undo Move"));
    QCOMPARE(Shown(sheet), Repainted(sheet));

    // Undo loads the circuit anew: the switch is found again.
    const auto switchAt = [sheet] {
        const LGate* first = sheet->Circuit->Gates().front();
        return QPoint(first->X, first->Y);
    };
    Type(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(switchAt(), sAt);

    // A click on empty sheet ends the selection: the arrow scrolls.
    ClickSheet(sheet, QPoint(20, 150));
    QVERIFY(!sheet->Editor().Selection().has_value());
    Type(key, modifiers);
    QCOMPARE(switchAt(), sAt);
    // Without a selection only the direction counts: -1 and -10 both scroll one single step back,
    // from 40 to 40 less the bar's step, and 0 leaves the bar alone.
    const auto step = [](int by, const QScrollBar* bar) {
        return by == 0 ? 0 : by > 0 ? bar->singleStep() : -bar->singleStep();
    };
    QCOMPARE(QPoint(across->value(), down->value()),
             QPoint(40 + step(shift_by.x(), across), 40 + step(shift_by.y(), down)));
    QCOMPARE(CheckSheet(*sheet), std::string());
}

void EditingAppTest::selectionDragsAsOneWithTheMouse() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* s = DropFromMenu(sheet, 1, QPoint(100, 100));
    LGate* n = DropFromMenu(sheet, 21, QPoint(200, 100));
    const QPoint sAt(s->X, s->Y);
    const QPoint nAt(n->X, n->Y);
    app.Window->SelectAllMenu->trigger();

    // Only one element is grabbed, yet the selected switch has to come along by the same distance.
    const QPoint from = Middle(n, sheet);
    QTest::mouseMove(Port(sheet), from);
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, from);
    QTest::mouseMove(Port(sheet), from + QPoint(20, 10));
    QTest::mouseMove(Port(sheet), from + QPoint(40, 30));
    QCOMPARE(sheet->Editor().State(), esMovingSelection);
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, from + QPoint(40, 30));
    // The shift is measured from the press and not summed over the moves: (20, 10) followed by
    // (40, 30) gives (40, 30), not (60, 40).
    QCOMPARE(QPoint(s->X, s->Y), sAt + QPoint(40, 30));
    QCOMPARE(QPoint(n->X, n->Y), nAt + QPoint(40, 30));
    QCOMPARE(sheet->Editor().Selection()->size(), std::size_t{2});
    // The whole drag of both elements is a single edit, named like the move of one element.
    QCOMPARE(app.Window->UndoEditItem->text(), QStringLiteral("Undo Move"));
    QCOMPARE(Shown(sheet), Repainted(sheet));
    QCOMPARE(CheckSheet(*sheet), std::string());
}

void EditingAppTest::clickedWireGoesWithDel() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* s = DropFromMenu(sheet, 1, QPoint(60, 100));
    LGate* lamp = DropFromMenu(sheet, 22, QPoint(300, 160));
    Type(Qt::Key_D, Qt::ControlModifier);
    const QPoint from = Client(s->Output(0), sheet);
    const QPoint to = Client(lamp->Input(0), sheet);
    QTest::mouseMove(Port(sheet), from + QPoint(1, 0));
    QTest::mouseMove(Port(sheet), from);
    QTest::mousePress(Port(sheet), Qt::LeftButton, {}, from);
    QTest::mouseMove(Port(sheet), to);
    QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, to);
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{1});
    LWire* wire = sheet->Circuit->Wires().front();

    // A wire without a bend runs straight between its pins, so the point halfway lies on it and
    // well away from both elements.
    ClickSheet(sheet, (from + to) / 2);
    // A clicked wire is kept as the selected wire, apart from the element selection that a band or
    // Select All makes.
    QCOMPARE(sheet->Editor().SelectedWire(), wire);
    QCOMPARE(Shown(sheet), Repainted(sheet));
    app.Prompts.Answers.push_back(true);
    Type(Qt::Key_Delete);
    QCOMPARE(app.Prompts.Questions.back().Title, QStringLiteral("Delete Selection"));
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{0});
    // Only the wire goes; the elements at its ends stay.
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{2});
    QCOMPARE(app.Window->UndoEditItem->text(), QStringLiteral("Undo Delete"));
    QCOMPARE(CheckSheet(*sheet), std::string());
}
