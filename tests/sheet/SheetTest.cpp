// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetTest.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "QuietHost.h"
#include "ScriptedPrompts.h"
#include "TestCircuits.h"
#include "elements/AndGate.h"
#include "elements/Kinds.h"
#include "elements/PROMChip.h"
#include "elements/RAMChip.h"
#include "model/CircuitFileError.h"
#include "sheet/CirForm.h"

namespace {

// Lists the object names in menu order and calls itself for a submenu, whose items follow its name
// in brackets, as in AndMenu(And2Menu And3Menu And4Menu). Separators are listed by their names
// too.
QString NameTree(const QMenu& menu) {
    QStringList names;
    for (const QAction* a : menu.actions()) {
        names << (a->menu() != nullptr ? a->menu()->objectName() + "(" + NameTree(*a->menu()) + ")"
                                       : a->objectName());
    }
    return names.join(' ');
}

// Plays the main window's part for the sheets: it records what they report and answers their
// questions from the script in Prompts.
class FakeHost : public QuietHost {
  public:
    // Starts as a text no sheet would set, which tells a status that was cleared from one that was
    // not touched.
    QString Status = QStringLiteral("(untouched)");
    // Every state reported, oldest first; back() is what the main window would show now, and the
    // size tells whether anything was reported in between.
    std::vector<RunControlState> Controls;

    void SetStatusText(const QString& text) override { Status = text; }
    void SetRunControls(const RunControlState& state) override { Controls.push_back(state); }
    void ShowStorageEditor(LRAMChip& chip) override { StorageEdits.push_back(&chip); }
    void ShowStorageEditor(LPROMChip& chip) override { StorageEdits.push_back(&chip); }
    int SelectedElementKind() const override { return Kind; }
    void SetSelectedElementKind(int kind) override { Kind = kind; }
    // Starts at 0, a code that no menu item has.
    int Kind = 0;

    // The chips whose editor was shown, in turn; it closes at once, changing nothing.
    std::vector<const LGate*> StorageEdits;
};

// A frame with one sheet in it, shown maximized as the main window shows its sheets.
struct Fixture {
    // Members are destroyed in reverse order, so Host must stay before Area: the sheets in Area
    // report to Host and have to go first.
    FakeHost Host;
    QMdiArea Area;
    // Becomes null when the sheet is deleted, which is how the tests see that closing really
    // destroyed it.
    QPointer<TCircuitWindow> Sheet;

    Fixture() {
        Area.resize(640, 480);
        Area.show();
        Sheet = NewSheet(QStringLiteral("Circuit1"));
        // The tests compare pictures and sizes, which need a frame that has been laid out and
        // shown; running out of time here counts as a failure.
        if (!QTest::qWaitForWindowExposed(&Area)) {
            QTest::qFail("the frame was never shown", __FILE__, __LINE__);
        }
    }

    // Area takes ownership of the sheet by putting it in a subwindow, so the pointer returned must
    // not be deleted by the caller.
    TCircuitWindow* NewSheet(const QString& caption) {
        auto* sheet = new TCircuitWindow(Host);
        Area.addSubWindow(sheet);
        sheet->setWindowTitle(caption);
        sheet->showMaximized();
        return sheet;
    }
};

}  // namespace

// Lets QCOMPARE print a state when a comparison fails, as in {run 1, stop 0, debug 1, down 0,
// commands 1}. It stands outside the unnamed namespace so that Qt Test can find it by its
// argument's type. The caller frees the returned text.
char* toString(const RunControlState& s) {
    return QTest::toString(QStringLiteral("{run %1, stop %2, debug %3, down %4, commands %5}")
                               .arg(s.RunEnabled)
                               .arg(s.StopEnabled)
                               .arg(s.DebugEnabled)
                               .arg(s.DebugDown)
                               .arg(s.SheetCommandsEnabled));
}

namespace {

// Objects given to deleteLater() go when control returns to the event loop, which does not happen
// inside a test function. Sending the waiting delete events by hand makes them go now.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives an empty array when the file cannot be opened, so a missing file fails a comparison with
// saved bytes just as wrong contents do.
QByteArray Contents(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The extension is added unless .cir occurs somewhere in the whole path, in capitals or not. So
// my.circuit and a folder named x.cir both count as having it, while counter.txt becomes
// counter.txt.cir.
void SheetTest::savedNameGetsExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("used");
    QTest::newRow("no extension") << "counter"
                                  << "counter.cir";
    QTest::newRow("capitals count") << "counter.CIR"
                                    << "counter.CIR";
    QTest::newRow("mixed case counts") << "counter.Cir"
                                       << "counter.Cir";
    QTest::newRow(".cir anywhere counts") << "my.circuit"
                                          << "my.circuit";
    QTest::newRow("other extension") << "counter.txt"
                                     << "counter.txt.cir";
    QTest::newRow("in a folder named .cir") << "/tmp/x.cir/adder"
                                            << "/tmp/x.cir/adder";
}

void SheetTest::savedNameGetsExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, used);
    QCOMPARE(ww::CircuitFileName(typed), used);
}

// The caption is what follows the last separator, and both kinds of slash count as one, even mixed
// in the same path.
void SheetTest::captionFromFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("backslash path") << "C:\\work\\adder.cir"
                                    << "adder.cir";
    QTest::newRow("drive without folder") << "C:adder.cir"
                                          << "adder.cir";
    QTest::newRow("bare name") << "adder.cir"
                               << "adder.cir";
    QTest::newRow("slash path") << "/home/u/adder.cir"
                                << "adder.cir";
    // A colon is a separator in C:adder.cir, where it ends the drive, but part of the name here,
    // where it comes after the last slash.
    QTest::newRow("colon after the last slash") << "/home/u/a:b.cir"
                                                << "a:b.cir";
    QTest::newRow("mixed separators") << "C:\\work/sub\\x.cir"
                                      << "x.cir";
    QTest::newRow("spaces kept") << "/home/u/my file.cir"
                                 << "my file.cir";
}

void SheetTest::captionFromFileName() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(ww::CaptionFromFileName(name), caption);

    // The same names once more through a real sheet, to see that the window's title is set from
    // the function's result.
    Fixture f;
    f.Sheet->SetCaptionFromFileName(name);
    QCOMPARE(f.Sheet->windowTitle(), caption);
}

void SheetTest::saveThenOpenGivesSameCircuit() {
    QTemporaryDir dir;
    Fixture f;
    BuildInverter(*f.Sheet->Circuit);
    // Set by hand, because the circuit was built directly and not through the editor; without it
    // the check that saving clears the mark would prove nothing.
    f.Sheet->Modified = true;

    f.Sheet->SaveCircuit(dir.filePath(QStringLiteral("counter")));
    const QString saved = dir.filePath(QStringLiteral("counter.cir"));
    QCOMPARE(f.Sheet->FileName, saved);
    QCOMPARE(f.Sheet->Modified, false);

    TCircuitWindow* opened = f.NewSheet(QStringLiteral(" "));
    // Opened by the name without its extension, as it was saved: both ways add .cir and so meet at
    // counter.cir.
    opened->OpenCircuit(dir.filePath(QStringLiteral("counter")));
    QCOMPARE(opened->FileName, saved);
    QCOMPARE(opened->Modified, false);
    const std::vector<std::uint8_t> original = f.Sheet->Circuit->SaveToBytes();
    QCOMPARE(opened->Circuit->SaveToBytes(), original);
    // Compares the file itself as well, so that a fault shared by saving and loading cannot hide.
    // The length is given because the bytes may contain zeros.
    QCOMPARE(Contents(saved), QByteArray(reinterpret_cast<const char*>(original.data()),
                                         static_cast<qsizetype>(original.size())));
}

void SheetTest::openedCircuitIsEvaluatedAndShown() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("inverter.cir"));
    {
        LCircuit c;
        BuildInverter(c);
        // Qt's name is turned into the bytes that the system uses for file names, since the
        // circuit takes a std::string.
        c.SaveToFile(QFile::encodeName(name).toStdString());
    }
    Fixture f;
    f.Sheet->OpenCircuit(name);

    // Counting the lamps by state avoids relying on their order. An inverter's input and output
    // differ, so one must be lit and the other dark without a step having been taken.
    int lampsOn = 0;
    int lampsOff = 0;
    for (LGate* lamp : f.Sheet->Circuit->OutputLamps()) {
        const auto state = static_cast<LOutputGate*>(lamp)->State;
        lampsOn += state == kHigh ? 1 : 0;
        lampsOff += state == kLow ? 1 : 0;
    }
    QCOMPARE(lampsOn, 1);
    QCOMPARE(lampsOff, 1);

    // The whole circuit reaches the screen without any further command.
    QTRY_COMPARE(f.Sheet->Surface().Image(),
                 Rendered(*f.Sheet->Circuit, f.Sheet->Surface().Size(), 0, 0));
}

void SheetTest::failedOpenKeepsNameAndCaption() {
    QTemporaryDir dir;
    Fixture f;
    f.Sheet->setWindowTitle(QStringLiteral(" "));
    const QString missing = dir.filePath(QStringLiteral("nothere"));
    QString message;
    try {
        f.Sheet->OpenCircuit(missing);
    } catch (const CircuitFileError& error) {
        // If no error is thrown, the message stays empty and the comparison below fails.
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(message, QStringLiteral("Cannot open file ") + missing + QStringLiteral(".cir"));
    // The sheet takes on the name it tried, extension included, while the caption and the empty
    // circuit stay as they were.
    QCOMPARE(f.Sheet->FileName, missing + QStringLiteral(".cir"));
    QCOMPARE(f.Sheet->windowTitle(), QStringLiteral(" "));
    QCOMPARE(static_cast<int>(f.Sheet->Circuit->Gates().size()), 0);
}

// Each row gives the sheet's state, the answers the user would make and the outcome. The sheet
// closes in every row but those where a dialog is left without an answer: the file dialog
// cancelled or the question's box closed.
void SheetTest::closeAsksExactlyWhenModified_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("hasFileName");
    QTest::addColumn<int>("answer");  // -1 none asked, 0 No, 1 Yes, 2 box closed without a choice
    QTest::addColumn<int>("dialog");  // -1 not shown, 0 cancelled, 1 a name chosen
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("closes");

    QTest::newRow("unmodified: no question") << false << true << -1 << -1 << false << true;
    QTest::newRow("No: nothing saved") << true << true << 0 << -1 << false << true;
    QTest::newRow("Yes: saved to its file") << true << true << 1 << -1 << true << true;
    QTest::newRow("Yes, never saved: dialog, saved") << true << false << 1 << 1 << true << true;
    QTest::newRow("Yes, never saved: dialog cancelled, stays open")
        << true << false << 1 << 0 << false << false;
    QTest::newRow("box closed: stays open") << true << true << 2 << -1 << false << false;
    QTest::newRow("box closed, never saved: stays open")
        << true << false << 2 << -1 << false << false;
}

void SheetTest::closeAsksExactlyWhenModified() {
    QFETCH(bool, modified);
    QFETCH(bool, hasFileName);
    QFETCH(int, answer);
    QFETCH(int, dialog);
    QFETCH(bool, written);
    QFETCH(bool, closes);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("adder.cir"));
    Fixture f;
    BuildInverter(*f.Sheet->Circuit);
    f.Sheet->Modified = modified;
    if (hasFileName) {
        f.Sheet->FileName = target;
    }
    if (answer >= 0) {
        // The script holds three kinds of answer: 2 becomes an empty optional for a box closed
        // without a choice, 1 becomes Yes and 0 becomes No.
        f.Host.Prompts.Answers.push_back(answer == 2 ? std::nullopt
                                                     : std::optional<bool>(answer == 1));
    }
    if (dialog >= 0) {
        if (dialog == 1) {
            // Chosen without the extension, while the file looked for below is adder.cir, so this
            // row also shows that the extension is added.
            f.Host.Prompts.Choose(dir.filePath(QStringLiteral("adder")));
        } else {
            f.Host.Prompts.Cancel();
        }
    }
    const std::size_t controlsBefore = f.Host.Controls.size();

    QCOMPARE(f.Sheet->close(), closes);
    // The sheet is deleted through a delayed event, so f.Sheet turns null only after this.
    FlushDeletes();
    QCOMPARE(f.Sheet.isNull(), closes);
    QCOMPARE(f.Area.subWindowList().size(), closes ? 0 : 1);

    // Checks both ways: the expected question came once, and rows without an answer asked nothing.
    QCOMPARE(static_cast<int>(f.Host.Prompts.Questions.size()), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(f.Host.Prompts.Questions[0].Title, QStringLiteral("Unsaved Changes"));
        QCOMPARE(f.Host.Prompts.Questions[0].Text,
                 QStringLiteral("Do you want to save changes to Circuit1?"));
    }
    QCOMPARE(static_cast<int>(f.Host.Prompts.FileRequests.size()), dialog >= 0 ? 1 : 0);
    if (dialog >= 0) {
        QCOMPARE(f.Host.Prompts.FileRequests[0].Title, QStringLiteral("Save Circuit As"));
        QCOMPARE(f.Host.Prompts.FileRequests[0].Mode, ww::FileDialog::Mode::Save);
    }
    QCOMPARE(QFile::exists(target), written);
    if (closes) {
        QCOMPARE(f.Host.Controls.back(), RunControlState{});
    } else {
        // Still open, modified and in charge of the main window's controls.
        QCOMPARE(f.Sheet->Modified, true);
        // No new report was made, so the main window still shows the controls of this sheet.
        QCOMPARE(f.Host.Controls.size(), controlsBefore);
        // With the mark off, a later close has nothing to ask; a question without a scripted
        // answer would fail the test.
        f.Sheet->Modified = false;
    }
}

// The sheet has a file name whose folder does not exist, so Yes leads straight to a failing save.
// Closing must then be called off with the circuit still there, since it exists nowhere else.
void SheetTest::failedSaveOnCloseKeepsSheetOpen() {
    Fixture f;
    BuildInverter(*f.Sheet->Circuit);
    f.Sheet->Modified = true;
    const QString unwritable = QStringLiteral("/nonexistent-folder/adder.cir");
    f.Sheet->FileName = unwritable;
    f.Host.Prompts.Answers.push_back(true);
    const std::size_t controlsBefore = f.Host.Controls.size();

    QVERIFY(!f.Sheet->close());
    FlushDeletes();
    QVERIFY(!f.Sheet.isNull());
    QCOMPARE(f.Area.subWindowList().size(), 1);
    // The failure reaches the user as one error box and does not leave close() as an exception.
    QCOMPARE(static_cast<int>(f.Host.Prompts.Errors.size()), 1);
    QCOMPARE(f.Host.Prompts.Errors[0].Title, QStringLiteral("Wirewright"));
    QCOMPARE(f.Host.Prompts.Errors[0].Text,
             QStringLiteral("Cannot create file ") + unwritable + QStringLiteral("."));
    QCOMPARE(f.Sheet->Modified, true);
    QCOMPARE(static_cast<int>(f.Sheet->Circuit->Gates().size()), 4);
    // The main window's controls stay as they were: the sheet is still the active one.
    QCOMPARE(f.Host.Controls.size(), controlsBefore);

    // Once the user answers No the sheet closes after all.
    f.Host.Prompts.Answers.push_back(false);
    QVERIFY(f.Sheet->close());
}

// The values in RunControlState stand for run, stop, debug, debug button down and sheet commands,
// in this order. Running swaps the first two, and closing turns all five off whatever the sheet
// was doing.
void SheetTest::runControlsFollowSheetState_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<RunControlState>("expected");

    QTest::newRow("stopped") << false << false << false
                             << RunControlState{true, false, true, false, true};
    QTest::newRow("running") << true << false << false
                             << RunControlState{false, true, true, false, true};
    QTest::newRow("value display on")
        << false << true << false << RunControlState{true, false, true, true, true};
    QTest::newRow("closing while running, display on")
        << true << true << true << RunControlState{false, false, false, false, false};
}

void SheetTest::runControlsFollowSheetState() {
    QFETCH(bool, running);
    QFETCH(bool, debug);
    QFETCH(bool, closing);
    QFETCH(RunControlState, expected);

    Fixture f;
    if (running) {
        f.Sheet->ToggleRun();
    }
    // Set directly, without the command that normally changes it, so that the report below depends
    // on the field alone.
    f.Sheet->DebugMode = debug;
    f.Sheet->UpdateRunControls(closing);
    QCOMPARE(f.Host.Controls.back(), expected);
    QCOMPARE(f.Sheet->RunMenu->isEnabled(), expected.RunEnabled);
    // Step goes with Run: while the circuit runs, neither can be chosen.
    QCOMPARE(f.Sheet->StepMenu->isEnabled(), expected.RunEnabled);
    QCOMPARE(f.Sheet->StopMenu->isEnabled(), expected.StopEnabled);
}

void SheetTest::activationShowsStatusAndControls() {
    Fixture f;
    f.Sheet->ToggleRun();
    f.Sheet->StartPlacing(2);
    // Drops the reports made by running and placing, so that the single one expected below comes
    // from the activation.
    f.Host.Controls.clear();
    f.Sheet->FormActivate();
    QCOMPARE(f.Host.Status, QStringLiteral("Adding new CLOCK gate..."));
    QCOMPARE(f.Host.Controls.size(), std::size_t{1});
    QCOMPARE(f.Host.Controls.back(), (RunControlState{false, true, true, false, true}));
}

void SheetTest::abandonPlacementRemovesWaitingItem_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("element waits") << static_cast<int>(esPlacingElement);
    QTest::newRow("junction waits") << static_cast<int>(esPlacingJunction);
    // With nothing waiting, giving up a placement must leave the circuit as it is.
    QTest::newRow("idle") << static_cast<int>(esIdle);
}

void SheetTest::abandonPlacementRemovesWaitingItem() {
    QFETCH(int, state);
    Fixture f;
    LCircuit& c = *f.Sheet->Circuit;
    BuildInverter(c);
    // Counted before the placement begins, because a waiting item is already part of the circuit
    // and would be included.
    const std::size_t gates = c.Gates().size();
    const std::size_t connections = c.Connections().size();
    if (state == esPlacingElement) {
        f.Sheet->StartPlacing(3);
    } else if (state == esPlacingJunction) {
        f.Sheet->StartPlacing(kJunctionKind);
    }
    // Makes sure that the sheet really is in the state the row names before the call is tested.
    QCOMPARE(f.Sheet->Editor().State(), static_cast<TEditState>(state));

    f.Sheet->AbandonPlacement();
    QCOMPARE(c.Gates().size(), gates);
    QCOMPARE(c.Connections().size(), connections);
    QCOMPARE(f.Sheet->Editor().PendingElement(), nullptr);
    QCOMPARE(f.Sheet->Editor().PendingJunction(), nullptr);
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(f.Sheet->Editor().StatusText(), std::string());
    QCOMPARE(f.Host.Status, QString());
    QCOMPARE(QString::fromStdString(c.CheckInvariants()), QString());
}

void SheetTest::clearSelectionRestoresNormalLook() {
    Fixture f;
    BuildInverter(*f.Sheet->Circuit);
    // Paints at once, without waiting for a paint event, so that the picture kept next is
    // complete.
    f.Sheet->FormPaint();
    // A deep copy, so that later drawing on the surface does not change the picture to compare
    // with.
    const QImage normal = f.Sheet->Surface().Image().copy();

    // Clearing when nothing is selected must leave the picture alone.
    f.Sheet->ClearSelection();
    QCOMPARE(f.Sheet->Editor().Selection().has_value(), false);
    QCOMPARE(f.Sheet->Surface().Image(), normal);

    f.Sheet->SelectAll();
    // One more than the circuit's four gates, so the selection takes in more than gates.
    QCOMPARE(f.Sheet->Editor().Selection()->size(), std::size_t{5});
    QVERIFY(f.Sheet->Surface().Image() != normal);

    f.Sheet->ClearSelection();
    QCOMPARE(f.Sheet->Editor().Selection().has_value(), false);
    QCOMPARE(f.Sheet->Surface().Image(), normal);
}

void SheetTest::scrollingRedrawsAtNewOffsets() {
    Fixture f;
    BuildInverter(*f.Sheet->Circuit);
    QAbstractScrollArea* view = f.Sheet->View();
    const QSize shown = view->viewport()->size();
    QCOMPARE(f.Sheet->Surface().Size(), shown);
    // At the far end of the bar the sheet's last column meets the view's right edge, so the range
    // is the sheet's size less what is shown. The vertical bar works the same way.
    QCOMPARE(view->horizontalScrollBar()->maximum(), TCircuitWindow::kSheetSize - shown.width());
    QCOMPARE(view->verticalScrollBar()->maximum(), TCircuitWindow::kSheetSize - shown.height());

    view->horizontalScrollBar()->setValue(30);
    view->verticalScrollBar()->setValue(25);
    QCOMPARE(f.Sheet->OffX(), 30);
    QCOMPARE(f.Sheet->OffY(), 25);
    // Compared without waiting: moving a bar redraws the surface before setValue() returns.
    QCOMPARE(f.Sheet->Surface().Image(), Rendered(*f.Sheet->Circuit, shown, 30, 25));

    // A smaller window keeps the surface the size of what it shows.
    f.Sheet->showNormal();
    f.Sheet->resize(300, 200);
    // The new size arrives through events, so this comparison is tried again until it holds or
    // time runs out.
    QTRY_COMPARE(f.Sheet->Surface().Size(), view->viewport()->size());
    QCOMPARE(f.Sheet->Surface().Image(), Rendered(*f.Sheet->Circuit, view->viewport()->size(),
                                                  f.Sheet->OffX(), f.Sheet->OffY()));
}

void SheetTest::logicAndElementsMenusFollowKindsTable() {
    Fixture f;
    int listed = 0;
    for (const ElementKind& kind : ww::kinds::All()) {
        QAction* item = f.Sheet->KindMenuItem(kind.Code);
        QVERIFY2(item != nullptr, kind.MenuItem);
        QCOMPARE(item->objectName(), QString::fromLatin1(kind.MenuItem));
        QCOMPARE(item->text(), QString::fromLatin1(kind.MenuCaption));
        // An item may sit directly in the Logic menu or in one of its submenus; the first search
        // covers nested children and the second the menu's own entries.
        const bool inLogic = f.Sheet->LogicMenu->findChildren<QAction*>().contains(item) ||
                             f.Sheet->LogicMenu->actions().contains(item);
        // The codes up to the wire's belong to the Logic menu, the later ones to Elements.
        QCOMPARE(inLogic, kind.Code <= kWireKind);
        ++listed;
    }
    QCOMPARE(listed, 39);
    // Codes run from 1 to 39, and the numbers just outside both ends must give no item.
    QCOMPARE(f.Sheet->KindMenuItem(0), nullptr);
    QCOMPARE(f.Sheet->KindMenuItem(40), nullptr);
    QCOMPARE(f.Sheet->KindMenuItem(kWireKind)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

    // Submenus as the menu layout has them: Nor › 4 Inputs is a NOR gate with four inputs.
    auto* nor = f.Sheet->LogicMenu->findChild<QMenu*>(QStringLiteral("Nor1"));
    QVERIFY(nor != nullptr);
    QCOMPARE(nor->title(), QStringLiteral("Nor"));
    // The submenu starts at two inputs, so index 2 is the gate with four.
    QCOMPARE(nor->actions().at(2), f.Sheet->KindMenuItem(14));
    QStringList logicTop;
    for (QAction* a : f.Sheet->LogicMenu->actions()) {
        // Separators have no caption to compare, so a dash marks where they stand.
        logicTop << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    QCOMPARE(logicTop, (QStringList{"Switch", "Clock", "And", "Nand", "Or", "Nor", "Xor", "Xnor",
                                    "Not", "Output", "-", "Connection", "Wire"}));
    QStringList elementsTop;
    for (QAction* a : f.Sheet->ElementsMenu->actions()) {
        elementsTop << a->text();
    }
    QCOMPARE(elementsTop,
             (QStringList{"Flip Flop", "Encoder", "Decoder", "Multiplexer", "Demultiplexer",
                          "Adder", "Counter", "Shift Register", "RAM", "PROM"}));

    // The items' own names, a submenu's in brackets after its name, a separator's too.
    QCOMPARE(NameTree(*f.Sheet->LogicMenu),
             QStringLiteral("SwitchMenu ClockMenu AndMenu(And2Menu And3Menu And4Menu) "
                            "Nand1(Nand2Menu Nand3Menu Nand4Menu) Or1(Or2Menu Or3Menu Or4Menu) "
                            "Nor1(Nor2Menu Nor3Menu Nor4Menu) Xor1(Xor2Menu Xor3Menu Xor4Menu) "
                            "Xnor1(Xnor2Menu Xnor3Menu Xnor4Menu) NotMenu OutputMenu N6 "
                            "ConnectionMenu WireMenu"));
    // Object names are checked apart from captions because they can differ: the submenu shown as
    // Flip Flop is named FlipFlop2.
    QCOMPARE(NameTree(*f.Sheet->ElementsMenu),
             QStringLiteral("FlipFlop2(RSMenu ClockedRSMenu DMenu JKMenu) EncoderMenu "
                            "DecoderMenu MultiplexerMenu DemultiplexerMenu "
                            "AdderMenu(HalfAdderMenu FullAdderMenu ParallelAdderMenu) "
                            "CounterMenu ShiftRegisterMenu RAMMenu PROMMenu"));
}
