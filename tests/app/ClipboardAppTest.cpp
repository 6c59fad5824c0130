// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardAppTest.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>

#include "AppFixture.h"
#include "EditingFixture.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "export/Render.h"
#include "platform/StatusPanels.h"

namespace {

// Mouse events of a scroll area arrive at its viewport, so the tests aim there and give their
// points in viewport pixels.
QWidget* Port(TCircuitWindow* sheet) {
    return sheet->View()->viewport();
}

// A key as the user types it: to whatever has the focus.
void Type(int key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    // QVERIFY returns from this helper alone: with no focus widget the failure is recorded and the
    // calling test runs on to its next check.
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

// The pointer rests away from every sheet, on the main window's menu bar.
void PointerAway(const App& app) {
    QCursor::setPos(app.Window->mapToGlobal(QPoint(5, 5)));
}

// Sends the viewport a move and sets the system cursor to the same spot, so code that reads the
// event and code that asks QCursor::pos() see one position. The point is in viewport pixels.
void PointerAt(TCircuitWindow* sheet, QPoint at) {
    QTest::mouseMove(Port(sheet), at);
    QCursor::setPos(Port(sheet)->mapToGlobal(at));
}

// A switch that is on, wired to a lamp; the switch labelled.
struct Parts {
    // Both parts belong to the sheet's circuit; the struct only points at them. An undo may put
    // other objects in the circuit, so read them before the first one.
    LSwitchGate* Switch;
    LGate* Lamp;
};

// Fills the circuit directly instead of through the editor, so there is no edit to undo
// afterwards: pasteOfWhatIsNoCircuitSaysSo relies on the menu item still reading plain "Undo".
Parts Build(TCircuitWindow* sheet) {
    LCircuit& c = *sheet->Circuit;
    LSwitchGate* s = c.NewSwitch();
    s->Place(60, 60, false);
    s->State = 1;
    s->SetLabel("Go");
    LGate* lamp = c.NewOutputGate();
    lamp->Place(160, 90, false);
    c.NewWire(s->Output(0), lamp->Input(0));
    // State was set by hand and the wire came later, so the value has to be carried from the
    // switch to the lamp before anything is drawn or saved.
    c.PropagateFromSwitches();
    sheet->FormPaint();
    return {s, lamp};
}

// The middle of the elements' box, on the sheet.
QPoint Centre(const std::vector<LElement*>& elements) {
    // A null QRect united with another gives that other one, so the first element sets the box and
    // no start value is needed.
    QRect box;
    for (const LElement* e : elements) {
        box |= QRect(e->X, e->Y, e->Width, e->Height);
    }
    // Takes left plus width because QRect::right() is one pixel less. An element at (1000, 1000)
    // of 20 by 15 gives 2020 / 2 = 1010 and 2015 / 2 = 1007, the half dropped.
    return {(box.left() + box.left() + box.width()) / 2,
            (box.top() + box.top() + box.height()) / 2};
}

QString StatusText(const App& app) {
    return app.Window->StatusBar->Panel(0)->text();
}

std::vector<std::uint8_t> Bytes(const QByteArray& data) {
    return {data.begin(), data.end()};
}

// Copies the bytes, so the result may outlive the vector, as it must when SaveToBytes returns a
// temporary.
QByteArray Data(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

const QString kCircuitType = QString::fromLatin1(TCircuitWindow::kCircuitMimeType);

}  // namespace

void ClipboardAppTest::itemsFollowUndoAndRedoBehindABar() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    const QList<QAction*> items = w.Edit1->actions();
    const qsizetype at = items.indexOf(w.RedoEditItem);
    QVERIFY(at >= 0);
    // Redo stands at index at, the separator at at + 1 and the four items at at + 2 to at + 5,
    // which makes at + 6 in all: nothing may follow Duplicate.
    QCOMPARE(items.size(), at + 6);
    QVERIFY(items[at + 1]->isSeparator());
    const struct {
        QAction* Item;
        const char* Text;
        QKeySequence Keys;
    } expected[] = {
        {w.CutItem, "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {w.CopyItem, "C&opy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {w.PasteItem, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {w.DuplicateItem, "Dupl&icate", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
    };
    for (qsizetype i = 0; i < 4; ++i) {
        QCOMPARE(items[at + 2 + i], expected[i].Item);
        QCOMPARE(expected[i].Item->text(), QString::fromLatin1(expected[i].Text));
        // Compares the whole list of shortcuts, so a second key on an item fails as much as a
        // missing one.
        QCOMPARE(expected[i].Item->shortcuts(), QList<QKeySequence>{expected[i].Keys});
    }
}

void ClipboardAppTest::enabledStatesFollowTheActiveSheetsSelection() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    // The order of the flags in each check below is Cut, Copy, Paste, Duplicate.
    const auto enabled = [&w] {
        return QList<bool>{w.CutItem->isEnabled(), w.CopyItem->isEnabled(),
                           w.PasteItem->isEnabled(), w.DuplicateItem->isEnabled()};
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
    // A disabled action does not emit when triggered, so the handlers are called directly: they
    // must cope with there being no active sheet.
    w.CutItemClick();
    w.CopyItemClick();
    w.PasteItemClick();
    w.DuplicateItemClick();

    TCircuitWindow* sheet = app.New();
    // Paste needs only a sheet, not a usable clipboard; what the clipboard lacks is reported when
    // the user pastes.
    QCOMPARE(enabled(), (QList<bool>{false, false, true, false}));
    Build(sheet);
    w.SelectAllMenu->trigger();
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    // A click on empty sheet ends the selection.
    QTest::mouseClick(Port(sheet), Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(enabled(), (QList<bool>{false, false, true, false}));
    w.SelectAllMenu->trigger();

    // Another sheet without a selection, then the first again.
    TCircuitWindow* other = app.New();
    QCOMPARE(w.ActiveSheet(), other);
    QCOMPARE(enabled(), (QList<bool>{false, false, true, false}));
    w.ClientArea->setActiveSubWindow(sheet);
    // The selection belongs to the sheet, so it is still there after the other sheet was active,
    // and the items have to be set again on activation.
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));

    // A running circuit is edited as a stopped one is.
    sheet->ToggleRun();
    w.SelectAllMenu->trigger();
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    w.CutItem->trigger();
    QCOMPARE(enabled(), (QList<bool>{false, false, true, false}));
    sheet->ToggleRun();

    other->close();
    // Runs the posted deferred deletes now, so a closed sheet that is to be deleted later is gone
    // before the next step.
    FlushDeletes();
    // The Cut modified this sheet, and closing a modified sheet asks a question for which no
    // answer is queued.
    sheet->Modified = false;
    sheet->close();
    FlushDeletes();
    QCOMPARE(w.ActiveSheet(), nullptr);
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
}

void ClipboardAppTest::copyPutsTheCircuitItsLabelsAndAPictureOnTheClipboard() {
    App app;
    TCircuitWindow* sheet = app.New();
    Build(sheet);
    app.Window->SelectAllMenu->trigger();
    app.Window->CopyItem->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    // The format name is spelled out here instead of taken from kCircuitType, so a change of the
    // constant fails this line. Other running copies of the program look the data up by this name.
    QVERIFY(data->hasFormat(QStringLiteral("application/x-wirewright-circuit")));
    // Everything was selected: the bytes are the sheet's own file.
    const std::vector<std::uint8_t> bytes = Bytes(data->data(kCircuitType));
    QVERIFY(bytes == sheet->Circuit->SaveToBytes());
    QVERIFY(data->hasFormat(QString::fromLatin1(TCircuitWindow::kLabelsMimeType)));

    // The picture is the one Export Picture makes of those items, cropped to them.
    QVERIFY(data->hasFormat(QStringLiteral("image/png")));
    const QByteArray png = data->data(QStringLiteral("image/png"));
    // Loading the copied bytes into a circuit of its own gives the expected picture from the
    // clipboard's data alone, without the sheet's selection marks.
    LCircuit alone;
    alone.LoadFromBytes(bytes);
    QVERIFY(Bytes(png) == ww::PicturePng(alone, false, false));
    const QImage image = QImage::fromData(png, "PNG");
    const ww::SheetBox box = ww::PictureBox(alone, false);
    QCOMPARE(image.size(), QSize(box.Width, box.Height));
    // The switch at x = 60 is the leftmost item, the lamp stands at 160; the picture starts one
    // crop margin left of the switch.
    QCOMPARE(box.Left, 60 - ww::kCropMargin);
}

void ClipboardAppTest::keysReachTheItemsThroughTheFocusChain() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    TCircuitWindow* sheet = app.New();
    const Parts parts = Build(sheet);
    const std::vector<std::uint8_t> original = sheet->Circuit->SaveToBytes();
    // Emptied first, so that the check after Duplicate shows whether Duplicate itself put a
    // circuit there.
    QApplication::clipboard()->clear();
    PointerAway(app);

    Type(Qt::Key_A, Qt::ControlModifier);
    Type(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{4});
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo Duplicate"));
    // Duplicate must leave the clipboard alone. An empty clipboard may have no data object at all,
    // so null is asked first.
    QVERIFY(QApplication::clipboard()->mimeData() == nullptr ||
            !QApplication::clipboard()->mimeData()->hasFormat(kCircuitType));
    // New gates go behind the old ones: index 0 and 1 are the switch and the lamp, index 2 is the
    // copy of the switch, 20 pixels along at x = 80.
    const LGate* copy = *std::next(sheet->Circuit->Gates().begin(), 2);
    QCOMPARE(copy->X, parts.Switch->X + 20);
    QCOMPARE(copy->GetLabel(), std::string("Go"));
    // The copies are selected: the next Cut takes them.
    Type(Qt::Key_X, Qt::ControlModifier);
    // Cut removed the two copies and nothing else, so the bytes are again those from before
    // Duplicate.
    QVERIFY(sheet->Circuit->SaveToBytes() == original);
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo Cut"));
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(kCircuitType));

    // Pasted where the pointer rests, then taken back with the menu's Undo.
    PointerAt(sheet, QPoint(300, 200));
    Type(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{4});
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{2});
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo Paste"));
    QVERIFY(sheet->Modified);
    QCOMPARE(sheet->Editor().Selection()->size(), std::size_t{2});
    // The label went through the clipboard beside the file.
    const LGate* pasted = *std::next(sheet->Circuit->Gates().begin(), 2);
    QCOMPARE(pasted->GetLabel(), std::string("Go"));
    // The sheet is at zoom 1 and not scrolled, so viewport point (300, 200) is also the sheet
    // point the pasted box is centred on.
    QCOMPARE(Centre(*sheet->Editor().Selection()), QPoint(300, 200));
    QCOMPARE(CheckSheet(*sheet), std::string());
    w.UndoEditItem->trigger();
    QVERIFY(sheet->Circuit->SaveToBytes() == original);

    // Copy leaves the sheet alone.
    Type(Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    Type(Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(kCircuitType));
    QVERIFY(sheet->Circuit->SaveToBytes() == original);
    // Copy records no edit. With the Paste undone, the Cut is again the latest edit in the
    // history.
    QCOMPARE(w.UndoEditItem->text(), QStringLiteral("Undo Cut"));
}

void ClipboardAppTest::pasteTakesACircuitAnotherProgramPut_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("pointer");   // over the sheet, at (200, 120) of its viewport
    QTest::addColumn<QPoint>("centre");  // where the pasted box's centre lands on the sheet
    // The circuit's box runs from (1000, 1000) to (1020, 1015): its centre is (1010, 1007).
    QTest::newRow("no pointer") << 1 << false << QPoint(1030, 1027);
    QTest::newRow("at the pointer") << 1 << true << QPoint(200, 120);
    // At zoom 2 a viewport pixel is half a sheet unit: (200, 120) becomes (100, 60). Without a
    // pointer the box lands 20 further each way, from (1010, 1007) to (1030, 1027).
    QTest::newRow("at the pointer, zoomed") << 2 << true << QPoint(100, 60);
}

// What another running copy of the program put on the clipboard: only the system's clipboard
// carries it here.
void ClipboardAppTest::pasteTakesACircuitAnotherProgramPut() {
    QFETCH(int, zoom);
    QFETCH(bool, pointer);
    QFETCH(QPoint, centre);
    LCircuit elsewhere;
    LGate* lamp = elsewhere.NewOutputGate();
    lamp->Place(1000, 1000, false);
    // The expected centres and the offsets 10 and 7 used at the end rest on this size, so a change
    // of it shows here first.
    QCOMPARE(lamp->Width, 20);
    QCOMPARE(lamp->Height, 15);
    auto* data = new QMimeData;
    data->setData(kCircuitType, Data(elsewhere.SaveToBytes()));
    // The clipboard takes ownership of the data object. It is filled before the main window
    // exists, so nothing in the window can have seen the copy being made.
    QApplication::clipboard()->setMimeData(data);

    App app;
    TCircuitWindow* sheet = app.New();
    sheet->SetZoom(zoom);
    if (pointer) {
        PointerAt(sheet, QPoint(200, 120));
    } else {
        PointerAway(app);
    }
    app.Window->PasteItem->trigger();
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});
    const LGate* pasted = sheet->Circuit->Gates().front();
    QCOMPARE(QPoint(pasted->X + 10, pasted->Y + 7), centre);
    QCOMPARE(app.Window->UndoEditItem->text(), QStringLiteral("Undo Paste"));
    // Cut is enabled only with a selection, so this shows that the pasted element arrived
    // selected.
    QVERIFY(app.Window->CutItem->isEnabled());
    QCOMPARE(CheckSheet(*sheet), std::string());
}

void ClipboardAppTest::pasteOfWhatIsNoCircuitSaysSo_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");
    LCircuit real;
    real.NewSwitch()->Place(10, 10, false);
    const QByteArray file = Data(real.SaveToBytes());
    QTest::newRow("text") << QStringLiteral("text/plain") << QByteArray("AND gate")
                          << QStringLiteral("Paste: the clipboard holds no circuit");
    QTest::newRow("nothing") << QString() << QByteArray()
                             << QStringLiteral("Paste: the clipboard holds no circuit");
    QTest::newRow("a picture") << QStringLiteral("image/png") << QByteArray("\x89PNG\r\n")
                               << QStringLiteral("Paste: the clipboard holds no circuit");
    QTest::newRow("noise as a circuit")
        << kCircuitType << QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7)
        << QStringLiteral("Paste: Invalid stream format");
    // The start of the file is genuine and only its last five bytes are gone, so reading gets
    // under way before it fails. The sheet must not keep the part already read.
    QTest::newRow("a circuit cut short")
        << kCircuitType << file.left(file.size() - 5) << QStringLiteral("Paste: Stream read error");
}

void ClipboardAppTest::pasteOfWhatIsNoCircuitSaysSo() {
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);
    auto* data = new QMimeData;
    // A row without a type puts a data object with no formats on the clipboard.
    if (!type.isEmpty()) {
        data->setData(type, bytes);
    }
    QApplication::clipboard()->setMimeData(data);
    App app;
    TCircuitWindow* sheet = app.New();
    Build(sheet);
    // Cleared so that the check after the paste can tell whether the failed paste set it.
    sheet->Modified = false;
    const std::vector<std::uint8_t> before = sheet->Circuit->SaveToBytes();
    PointerAt(sheet, QPoint(300, 200));
    Type(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(StatusText(app), status);
    QVERIFY(sheet->Circuit->SaveToBytes() == before);
    QVERIFY(!sheet->Modified);
    // Plain "Undo" means that the history is empty: a refused paste leaves no entry.
    QCOMPARE(app.Window->UndoEditItem->text(), QStringLiteral("Undo"));
    QCOMPARE(CheckSheet(*sheet), std::string());
}
