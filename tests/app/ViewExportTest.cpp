// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewExportTest.h"

#include <QAbstractScrollArea>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "EditingFixture.h"
#include "ModalScript.h"
#include "app/TimingDiagram.h"
#include "app/TimingDocks.h"
#include "cli/Cli.h"
#include "elements/JKFlipFlop.h"
#include "elements/SwitchGate.h"
#include "sheet/LabelEdit.h"

namespace {

// A file that cannot be read gives the same empty array as an empty file, so two missing files
// would compare equal. Check one side for emptiness where that matters.
QByteArray Contents(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The example, copied into the folder, so that what the program writes beside it lands there.
QString CopyExample(const QTemporaryDir& dir, const QString& example) {
    // The returned path goes both to the window and to the command line, so the two sides of a
    // comparison start from the same file.
    const QString copy = dir.filePath(example);
    QFile::copy(QStringLiteral(WW_EXAMPLES_DIR "/") + example, copy);
    return copy;
}

// What one run of the command line gave back. Status starts at -1 so that a result nobody filled
// in cannot pass for the 0 the tests expect.
struct CliResult {
    int Status = -1;
    QByteArray Out;
    QString Err;
};

// Runs the command line inside the test process, with string streams standing in for standard
// output and error. The arguments start with the command, such as "render", without a program name
// before it. Out stays raw bytes for exact comparison.
CliResult Cli(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments) {
        // encodeName gives the 8-bit form the file system uses, so a path with letters beyond
        // ASCII still names the same file.
        args.push_back(QFile::encodeName(a).toStdString());
    }
    std::ostringstream out;
    std::ostringstream err;
    CliResult r;
    r.Status = ww::cli::Main(args, out, err);
    r.Out = QByteArray::fromStdString(out.str());
    r.Err = QString::fromStdString(err.str());
    return r;
}

// Types the file's name into the file dialog in its folder and presses Return, as a user does;
// notes the name the dialog offered first.
ModalScript::Step TypeFile(const QString& path, QString* offered = nullptr) {
    // The step runs after TypeFile has returned, so the path is captured by value. The pointer is
    // captured as it is: the string behind it must outlive the dialog.
    return [path, offered](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // This is the object name inside Qt's own file dialog. A native platform dialog has no
        // such child, so the step depends on Qt's dialog being used.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit != nullptr);
        // The offer has to be read here, before the lines below change the folder and empty the
        // field.
        if (offered != nullptr) {
            *offered = dialog->directory().filePath(edit->text());
        }
        // The folder is set first because only the bare name is typed: for /tmp/a/picture.png the
        // dialog goes to /tmp/a and receives "picture.png".
        dialog->setDirectory(QFileInfo(path).absolutePath());
        edit->clear();
        QTest::keyClicks(edit, QFileInfo(path).fileName());
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// File > Open through the real dialog.
TCircuitWindow* OpenFile(App& app, const QString& path) {
    // The script must exist before the trigger, which does not return until the modal dialog has
    // closed. Its timer fires inside the dialog's own event loop.
    ModalScript script({TypeFile(path)});
    app.Window->FileOpenItem->trigger();
    // A step still left means that no dialog appeared. That gives null, so the caller's check
    // fails instead of going on with whichever sheet was active before.
    return script.Left() == 0 ? app.Window->ActiveSheet() : nullptr;
}

// Looks by object name among the menu's own entries, without going into submenus, and gives null
// when none matches.
QAction* Item(const QMenu* menu, const char* name) {
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String(name)) {
            return a;
        }
    }
    return nullptr;
}

// Separators are actions too, so they appear in the list under their object names, and an action
// without a name appears as an empty string. Comparing the whole list therefore checks grouping as
// well as order.
QStringList Names(const QMenu* menu) {
    QStringList names;
    for (const QAction* a : menu->actions()) {
        names << a->objectName();
    }
    return names;
}

// Right-clicks the element on the sheet and picks the pop-up menu's item.
void PopupChoose(TCircuitWindow& sheet, const LGate* element, const char* item) {
    // The answer is arranged before the click, because the menu opens as a result of it.
    WhenOpen(true, [item](QWidget* menu) { Choose(menu, item); });
    QTest::mouseClick(sheet.View()->viewport(), Qt::RightButton, Qt::NoModifier,
                      Centre(element, sheet));
}

// The history as `run --format csv` prints it: a header, then a row per tick.
QStringList Rows(const ww::TimingHistory& h) {
    // Two traces A and B give the header "tick,A,B" and then rows such as "7,0,1" for tick 7. The
    // order of the traces is the order of the columns.
    QStringList header = {QStringLiteral("tick")};
    for (std::size_t i = 0; i < h.TraceCount(); ++i) {
        header << QString::fromStdString(h.TraceName(i));
    }
    QStringList rows = {header.join(QLatin1Char(','))};
    // EndTick is one past the last recorded tick, so it gets no row of its own.
    for (std::uint64_t t = h.FirstTick(); t < h.EndTick(); ++t) {
        QStringList cells = {QString::number(t)};
        for (std::size_t i = 0; i < h.TraceCount(); ++i) {
            // The level serves as an index into the four letters: 0 and 1 stand for themselves, 2
            // gives Z and 3 gives x. A value beyond 3 would leave the cell empty.
            cells << QStringLiteral("01Zx").mid(h.At(i, t), 1);
        }
        rows << cells.join(QLatin1Char(','));
    }
    return rows;
}

// Skipping empty parts drops the piece after the final newline, which would otherwise be one line
// more than Rows gives.
QStringList Lines(const QByteArray& text) {
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Takes the first match in the circuit's own gate order, classes derived from Kind included, and
// gives null when there is none.
template <class Kind>
Kind* First(const LCircuit& c) {
    for (LGate* g : c.Gates()) {
        if (auto* k = dynamic_cast<Kind*>(g)) {
            return k;
        }
    }
    return nullptr;
}

// Whether the view's visible part has a pixel of this colour.
bool Shows(ww::TimingView* view, const QColor& colour) {
    // Grabbing the viewport paints just the part scrolled into view. The colour must match
    // exactly, so a pixel blended with its neighbours by smoothing does not count.
    const QImage shot = view->viewport()->grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}
}  // namespace

void ViewExportTest::newItemsFollowTheMenusTheyJoin() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    QCOMPARE(Names(w.File1), QStringList({"FileNewItem", "FileOpenItem", "FileCloseItem",
                                          "FileSaveItem", "FileSaveAsItem", "N1", "PrintMenu",
                                          "ExportBar", "ExportPictureItem", "N3", "FileExitItem"}));
    QVERIFY(w.ExportPictureItem->shortcut().isEmpty());
    QCOMPARE(w.ExportPictureItem->isEnabled(), false);

    TCircuitWindow* sheet = app.New();
    const QStringList circuit = Names(sheet->CircuitMenu);
    // Only the last two entries are compared, so the items before them can change without touching
    // this test.
    QCOMPARE(circuit.mid(circuit.size() - 2),
             QStringList({"TimingDiagramBar", "TimingDiagramItem"}));
    QCOMPARE(w.ExportPictureItem->isEnabled(), true);
    // Nothing is recorded nor docked before the diagram is asked for.
    QCOMPARE(sheet->Timing.Recording(), false);
    QVERIFY(w.TimingDiagrams->DockOf(*sheet) == nullptr);
    // Like Print, available while a sheet is open.
    w.FileCloseItem->trigger();
    // The sheets are counted after the flush, since a closed window may be deleted only later,
    // through the event loop.
    FlushDeletes();
    QCOMPARE(w.Sheets().size(), 0);
    QCOMPARE(w.ExportPictureItem->isEnabled(), false);
}

// The values column steers both sides: true presses the window's value button and also passes
// --values to the command line.
void ViewExportTest::exportPictureWritesWhatRenderWrites_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<bool>("values");
    QTest::newRow("counter") << "counter4.cir" << false;
    QTest::newRow("counter, value display on") << "counter4.cir" << true;
    QTest::newRow("sequencer, value display on") << "sequencer.cir" << true;
    QTest::newRow("full adder") << "fulladder.cir" << false;
}

// Exports one circuit twice, through the window's dialog and through the render command, and
// compares the files byte by byte. Size, pixels and PNG encoding must all agree, not just the look
// of the picture.
void ViewExportTest::exportPictureWritesWhatRenderWrites() {
    QFETCH(QString, example);
    QFETCH(bool, values);
    QTemporaryDir dir;
    const QString circuit = CopyExample(dir, example);
    // The real prompts replace the fixture's scripted ones, so that ModalScript has dialogs to
    // answer. They are declared before App because locals are destroyed in reverse order and the
    // window must not outlive them.
    ww::QtPrompts prompts;
    App app({}, &prompts);
    TCircuitWindow* sheet = OpenFile(app, circuit);
    QVERIFY(sheet != nullptr);
    if (values) {
        QTest::mouseClick(app.Window->DebugBtn, Qt::LeftButton);
        QCOMPARE(sheet->DebugMode, true);
    }

    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    QString offered;
    ModalScript script({TypeFile(picture, &offered)});
    app.Window->ExportPictureItem->trigger();
    QCOMPARE(script.Left(), std::size_t{0});
    // For counter4.cir the dialog should offer counter4.png in the circuit's folder. Comparing
    // QFileInfo objects instead of strings lets two spellings of one path match.
    QCOMPARE(QFileInfo(offered), QFileInfo(dir.filePath(QFileInfo(example).baseName() + ".png")));

    const QString rendered = dir.filePath(QStringLiteral("rendered.png"));
    QStringList args = {QStringLiteral("render"), circuit, rendered};
    if (values) {
        args << QStringLiteral("--values");
    }
    const CliResult r = Cli(args);
    QCOMPARE(r.Status, 0);
    const QByteArray expected = Contents(rendered);
    // Without this, two files that could not be read would count as equal pictures.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(Contents(picture), expected);
}

// The render command reads the file on disk, which knows nothing of the waiting gate, so equal
// bytes show that the gate stayed out of the export.
void ViewExportTest::exportLeavesOutAnElementWaitingToBePlaced() {
    QTemporaryDir dir;
    const QString circuit = CopyExample(dir, QStringLiteral("fulladder.cir"));
    ww::QtPrompts prompts;
    App app({}, &prompts);
    TCircuitWindow* sheet = OpenFile(app, circuit);
    QVERIFY(sheet != nullptr);
    // An AND gate from the Logic menu follows the pointer over an empty part of the sheet.
    sheet->KindMenuItem(3)->trigger();
    QTest::mouseMove(sheet->View()->viewport(), QPoint(400, 300));
    QTest::mouseMove(sheet->View()->viewport(), QPoint(410, 310));
    // Confirms that an element really is waiting. Otherwise the comparison below would succeed
    // without having tested anything.
    QCOMPARE(sheet->Editor().State(), esPlacingElement);
    QVERIFY(sheet->Editor().PendingElement() != nullptr);

    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    ModalScript script({TypeFile(picture)});
    app.Window->ExportPictureItem->trigger();
    QCOMPARE(script.Left(), std::size_t{0});
    const QString rendered = dir.filePath(QStringLiteral("rendered.png"));
    QCOMPARE(Cli({QStringLiteral("render"), circuit, rendered}).Status, 0);
    QCOMPARE(Contents(picture), Contents(rendered));
    // Exporting also ends the placement: the sheet is idle afterwards, and CheckSheet's empty text
    // means it found nothing to report.
    QCOMPARE(sheet->Editor().State(), esIdle);
    QCOMPARE(CheckSheet(*sheet), std::string());
}

// The steps column is the number of ticks on both sides. The count column sets switch 5, and the
// watch column adds traces for a flip-flop's outputs.
void ViewExportTest::timingDiagramRecordsWhatRunPrints_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("count");
    QTest::addColumn<bool>("watch");
    QTest::newRow("counter held in reset") << "counter4.cir" << 5 << false << false;
    QTest::newRow("counter counting") << "counter4.cir" << 12 << true << false;
    QTest::newRow("counter counting, flip-flop outputs added")
        << "counter4.cir" << 12 << true << true;
    QTest::newRow("sequencer") << "sequencer.cir" << 20 << false << false;
}

// Does the same run twice, by menu in the window and by command line, then compares the tables and
// the VCD dumps. The args list grows along with the user's actions, so a new action here needs its
// matching option.
void ViewExportTest::timingDiagramRecordsWhatRunPrints() {
    QFETCH(QString, example);
    QFETCH(int, steps);
    QFETCH(bool, count);
    QFETCH(bool, watch);
    QTemporaryDir dir;
    const QString circuit = CopyExample(dir, example);
    ww::QtPrompts prompts;
    App app({}, &prompts);
    TCircuitWindow* sheet = OpenFile(app, circuit);
    QVERIFY(sheet != nullptr);
    QStringList args = {QStringLiteral("run"), circuit, QStringLiteral("--ticks"),
                        QString::number(steps)};
    if (count) {
        // Switch 5 holds the counter cleared until it is set.
        LGate* clear = nullptr;
        for (LGate* g : sheet->Circuit->Switches()) {
            // There is no early exit: the pointer keeps its value unless the ID matches, and stays
            // null if no switch has ID 5.
            clear = g->ID == 5 ? g : clear;
        }
        QVERIFY(clear != nullptr);
        PopupChoose(*sheet, clear, "FlipSwitch");
        // The menu item flips rather than sets, so this makes sure that the result is the 1 which
        // --set 5=1 asks for.
        QCOMPARE(static_cast<LSwitchGate*>(clear)->State, std::uint8_t{1});
        args << QStringLiteral("--set") << QStringLiteral("5=1");
    }

    // Recording begins with the diagram, so the switch is flipped beforehand and the first
    // recorded row already has it set.
    Item(sheet->CircuitMenu, "TimingDiagramItem")->trigger();
    QDockWidget* dock = app.Window->TimingDiagrams->DockOf(*sheet);
    QVERIFY(dock != nullptr);
    QVERIFY(dock->isVisible());
    ww::TTimingDiagram* diagram = app.Window->TimingDiagrams->DiagramOf(*sheet);
    if (watch) {
        const LJKFlipFlop* ff = First<LJKFlipFlop>(*sheet->Circuit);
        QVERIFY(ff != nullptr);
        PopupChoose(*sheet, ff, "AddToTimingDiagram");
        // The popup item adds the outputs to the diagram. They are watched here in the flip-flop's
        // own order, because Rows and the command line's table must have their columns in the same
        // sequence.
        for (const LConnection* out : ff->Outputs()) {
            args << QStringLiteral("--watch") << QString::number(out->ID);
        }
        // The new traces have no value at the tick before them: start afresh.
        diagram->ClearHistoryItem->trigger();
    }
    // One trigger is one tick, so the number of triggers must equal the --ticks value given above.
    for (int i = 0; i < steps; ++i) {
        sheet->StepMenu->trigger();
    }

    // The option is added to a copy. The original list is used again below for the VCD run, which
    // must not carry --format.
    const CliResult table =
        Cli(QStringList(args) << QStringLiteral("--format") << QStringLiteral("csv"));
    QCOMPARE(table.Status, 0);
    QCOMPARE(Rows(sheet->Timing), Lines(table.Out));

    const QString dump = dir.filePath(QStringLiteral("diagram.vcd"));
    QString offered;
    ModalScript script({TypeFile(dump, &offered)});
    diagram->ExportVcdItem->trigger();
    QCOMPARE(script.Left(), std::size_t{0});
    QCOMPARE(QFileInfo(offered), QFileInfo(dir.filePath(QFileInfo(example).baseName() + ".vcd")));
    const QString cliDump = dir.filePath(QStringLiteral("cli.vcd"));
    QCOMPARE(Cli(QStringList(args) << QStringLiteral("--vcd") << cliDump).Status, 0);
    QByteArray expected = Contents(cliDump);
    // The one line that names the program that wrote it.
    const QByteArray cliVersion = "$version wirewright-cli " + QByteArray(ww::cli::Version());
    // Makes sure that the version text stands at the very start, so that the replacement at
    // position 0 swaps exactly the program's name and version and leaves " $end" alone.
    QVERIFY(expected.startsWith(cliVersion + " $end\n"));
    expected.replace(0, cliVersion.size(), "$version Wirewright " + QByteArray(ww::cli::Version()));
    // Apart from that line the dumps must agree byte for byte, and so in signal names, order and
    // times.
    QCOMPARE(Contents(dump), expected);
}

// How many ticks a free run makes depends on the machine. The test therefore stops the run first,
// reads the number reached and asks the command line for just as many.
void ViewExportTest::runningTicksAreRecorded() {
    QTemporaryDir dir;
    const QString circuit = CopyExample(dir, QStringLiteral("sequencer.cir"));
    ww::QtPrompts prompts;
    App app({}, &prompts);
    TCircuitWindow* sheet = OpenFile(app, circuit);
    QVERIFY(sheet != nullptr);
    Item(sheet->CircuitMenu, "TimingDiagramItem")->trigger();
    QTest::mouseClick(app.Window->RunBtn, Qt::LeftButton);
    // This waits while events go on being handled, so the run can advance. It may end well past
    // 40.
    QTRY_VERIFY(sheet->TicksRun() >= 40);
    QTest::mouseClick(app.Window->StopBtn, Qt::LeftButton);
    // The history also holds tick 0, the state before the first step, so a run of 40 ticks leaves
    // EndTick at 41.
    const std::uint64_t ticks = sheet->Timing.EndTick() - 1;
    QCOMPARE(ticks, sheet->TicksRun());

    const CliResult table =
        Cli({QStringLiteral("run"), circuit, QStringLiteral("--ticks"), QString::number(ticks),
             QStringLiteral("--format"), QStringLiteral("csv")});
    QCOMPARE(table.Status, 0);
    QCOMPARE(Rows(sheet->Timing), Lines(table.Out));
}

// Follows two sheets through activation, closing of the dock and closing of the sheet, to show
// that recording and dock belong to a single sheet.
void ViewExportTest::eachSheetShowsItsOwnDiagram() {
    App app;
    TCircuitWindow* first = app.New();
    Item(first->CircuitMenu, "TimingDiagramItem")->trigger();
    QDockWidget* firstDock = app.Window->TimingDiagrams->DockOf(*first);
    QVERIFY(firstDock->isVisible());

    TCircuitWindow* second = app.New();
    // The new sheet becomes the active one, which hides the first sheet's dock without closing it.
    QVERIFY(!firstDock->isVisible());
    QVERIFY(app.Window->TimingDiagrams->DockOf(*second) == nullptr);
    QCOMPARE(second->Timing.Recording(), false);

    app.Window->ClientArea->setActiveSubWindow(first);
    // A dock hidden only by the change of sheet returns with its sheet, unlike one that its user
    // closed.
    QVERIFY(firstDock->isVisible());
    // Closed by its user, it stays closed when its sheet comes back.
    firstDock->close();
    app.Window->ClientArea->setActiveSubWindow(second);
    app.Window->ClientArea->setActiveSubWindow(first);
    QVERIFY(!firstDock->isVisible());
    // This flag tells the two cases apart: it is false after the user's close, so coming back to
    // the sheet does not show the dock again.
    QCOMPARE(first->Timing.DiagramOpen, false);

    // The dock goes with its sheet.
    QPointer<QDockWidget> gone = firstDock;
    // The QPointer turns null by itself when the dock is destroyed, where a plain pointer would
    // dangle and could not be tested.
    first->close();
    FlushDeletes();
    QVERIFY(gone.isNull());
}

void ViewExportTest::diagramKeepsTheLatestTickInViewAsItNarrows() {
    QTemporaryDir dir;
    const QString circuit = CopyExample(dir, QStringLiteral("counter4.cir"));
    ww::QtPrompts prompts;
    App app({}, &prompts);
    // The starting width is fixed so that the later change to 500 really makes the window
    // narrower.
    app.Window->resize(800, 600);
    TCircuitWindow* sheet = OpenFile(app, circuit);
    QVERIFY(sheet != nullptr);
    Item(sheet->CircuitMenu, "TimingDiagramItem")->trigger();
    ww::TimingView* view = app.Window->TimingDiagrams->DiagramOf(*sheet)->View;

    QTest::mouseClick(app.Window->RunBtn, Qt::LeftButton);
    // Enough ticks that the wide view has scrolled to keep up with them.
    QTRY_VERIFY_WITH_TIMEOUT(view->horizontalScrollBar()->value() > 0, 20000);

    // The user makes the window narrower while the circuit goes on running.
    app.Window->resize(500, 600);
    // Waits until the new width has reached the view through the layout. Ticks counted before that
    // would say nothing about the narrow view.
    QTRY_VERIFY(view->viewport()->width() < 500);
    const std::uint64_t narrowed = sheet->TicksRun();
    // A hundred further ticks give the narrowed view enough new trace to fall behind if it did not
    // keep scrolling.
    QTRY_VERIFY(sheet->TicksRun() > narrowed + 100);
    QTest::mouseClick(app.Window->StopBtn, Qt::LeftButton);
    // The dashed cursor, which stands on the latest tick while nobody has moved it.
    QTRY_VERIFY(Shows(view, QColor(200, 0, 0)));
    // The colour check shows that the cursor is within the visible part. This one shows that it
    // stands on the latest tick, one before EndTick.
    QCOMPARE(view->CursorTick(), sheet->Timing.EndTick() - 1);
}

void ViewExportTest::longLabelLeavesTheTracesInView() {
    QTemporaryDir dir;
    const QString circuit = CopyExample(dir, QStringLiteral("counter4.cir"));
    ww::QtPrompts prompts;
    App app({}, &prompts);
    TCircuitWindow* sheet = OpenFile(app, circuit);
    QVERIFY(sheet != nullptr);
    Item(sheet->CircuitMenu, "TimingDiagramItem")->trigger();
    ww::TimingView* view = app.Window->TimingDiagrams->DiagramOf(*sheet)->View;

    // The longest label the dialog takes, on the lamp of the lowest bit.
    const QString label(200, QLatin1Char('W'));
    LGate* lamp = *sheet->Circuit->OutputLamps().begin();
    // Set up before the popup's item is chosen, because choosing it opens this dialog.
    WhenOpen(false, [&label](QWidget* open) {
        auto* dialog = qobject_cast<TFormLabel*>(open);
        QVERIFY(dialog != nullptr);
        QTest::keyClicks(dialog->EditLabel, label);
        QTest::mouseClick(dialog->ButtonOK, Qt::LeftButton);
    });
    PopupChoose(*sheet, lamp, "AddLabel");
    // The full 200 characters must have arrived, or the layout would be tested with a shorter name
    // than intended.
    QCOMPARE(QString::fromStdString(lamp->GetLabel()), label);
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(app.Window->StepBtn, Qt::LeftButton);
    }

    // Searches by label rather than by a fixed index, so the test does not depend on where the
    // lamp's trace stands.
    const auto labelShown = [sheet, &label] {
        for (std::size_t i = 0; i < sheet->Timing.TraceCount(); ++i) {
            if (QString::fromStdString(sheet->Timing.TraceLabel(i)) == label) {
                return true;
            }
        }
        return false;
    };
    // Waits for the label to reach the history before looking for green, which could otherwise be
    // found in a view still laid out for the short name.
    QTRY_VERIFY(labelShown());

    // The levels are drawn in green beside the names.
    QTRY_VERIFY(Shows(view, QColor(0, 128, 0)));
}

void ViewExportTest::zoomKeysMenusAndStatus() {
    App app;
    TCircuitAnalyzer& w = *app.Window;
    QCOMPARE(Names(w.Window1).mid(0, 8),
             QStringList({"WindowCascadeItem", "WindowTileItem", "WindowArrangeItem",
                          "WindowMinimizeItem", "ZoomBar", "ZoomInItem", "ZoomOutItem",
                          "ActualSizeItem"}));
    // Enabled Zoom In, Zoom Out, Actual Size and the zoom's panel, as "+-=" and "z"; "." is off.
    const auto controls = [&w] {
        // Folds the state into one string for comparison: "+.." is a sheet at 100%, "+++Zoom 200%"
        // one at twice the size, and ".++Zoom 400%" one at the upper limit.
        QString s;
        for (const QAction* a : {w.ZoomInItem, w.ZoomOutItem, w.ActualSizeItem}) {
            s += a->isEnabled() ? QStringLiteral("+") : QStringLiteral(".");
        }
        // At 100% the panel is hidden and adds nothing, so its visibility is checked along with
        // its text.
        return s + (w.ZoomPanel->isVisible() ? w.ZoomPanel->text() : QString());
    };
    QCOMPARE(controls(), QStringLiteral("..."));

    TCircuitWindow* first = app.New();
    QCOMPARE(controls(), QStringLiteral("+.."));
    // The keys below go to whichever widget has the focus, so the new sheet's view must have it
    // already.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first->View()));
    // One key press, with the zoom and the controls string expected right after it.
    struct Press {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Zoom;
        const char* Controls;
    };
    // The rows build on one another, starting at zoom 1, so their order matters. Zooming in at 4
    // and out at 1 changes nothing, and Equal works like Plus. The last row leaves this sheet at
    // 200%, which the checks after the second sheet rely on.
    const Press presses[] = {
        {Qt::Key_Equal, Qt::ControlModifier, 2, "+++Zoom 200%"},
        {Qt::Key_Plus, Qt::ControlModifier, 3, "+++Zoom 300%"},
        {Qt::Key_Equal, Qt::ControlModifier, 4, ".++Zoom 400%"},
        {Qt::Key_Plus, Qt::ControlModifier, 4, ".++Zoom 400%"},
        {Qt::Key_Minus, Qt::ControlModifier, 3, "+++Zoom 300%"},
        {Qt::Key_0, Qt::ControlModifier, 1, "+.."},
        {Qt::Key_Minus, Qt::ControlModifier, 1, "+.."},
        {Qt::Key_Equal, Qt::ControlModifier, 2, "+++Zoom 200%"},
    };
    // The keys keep the corner in view: the scroll offsets stay.
    first->View()->horizontalScrollBar()->setValue(30);
    first->View()->verticalScrollBar()->setValue(20);
    for (const Press& p : presses) {
        QTest::keyClick(QApplication::focusWidget(), p.Key, p.Modifiers);
        QCOMPARE(first->Zoom(), p.Zoom);
        QCOMPARE(QPoint(first->OffX(), first->OffY()), QPoint(30, 20));
        QCOMPARE(controls(), QString::fromLatin1(p.Controls));
    }
    // The keys reached no element: nothing was placed or started.
    QCOMPARE(first->Circuit->Gates().size(), std::size_t{0});
    QCOMPARE(first->Editor().State(), esIdle);

    // Each sheet has its own zoom; the controls follow the active one.
    TCircuitWindow* second = app.New();
    // The first sheet is at 200% by now, so a new sheet starts at its own 100% rather than taking
    // over the active one's zoom.
    QCOMPARE(second->Zoom(), 1);
    QCOMPARE(controls(), QStringLiteral("+.."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(second->Zoom(), 3);
    // Two presses took the second sheet from 1 to 3 and must not have touched the first.
    QCOMPARE(first->Zoom(), 2);
    w.ClientArea->setActiveSubWindow(first);
    QCOMPARE(controls(), QStringLiteral("+++Zoom 200%"));

    // Closes the first sheet, which is active. The second takes its place, and the controls must
    // change to its 300%.
    w.FileCloseItem->trigger();
    FlushDeletes();
    QCOMPARE(controls(), QStringLiteral("+++Zoom 300%"));
    w.FileCloseItem->trigger();
    FlushDeletes();
    QCOMPARE(w.Sheets().size(), 0);
    // With the last sheet gone the controls are back to where they were before any was opened, the
    // panel hidden too.
    QCOMPARE(controls(), QStringLiteral("..."));
}
