// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditingExerciser.h"

#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <deque>

#include "EditingFixture.h"
#include "RandomEditing.h"
#include "model/CircuitFileError.h"
#include "sheet/LabelEdit.h"

namespace {

// Drives a real sheet window with a seeded stream of random acts and stops at the first step that
// leaves it unsound. For each seed the test builds a new sheet and an Exercise, calls Next once
// per step and Finish once at the end. Plan queues whole gestures as steps, Do performs one of
// them through the fixture, and Next then checks the unused answers and the sheet's invariants.
// Pop-up menus and label dialogs block inside the press that opens them, so timer callbacks armed
// beforehand answer them. Failures travel up as text, where an empty string means success.
int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// One thing a hand or a command does to the sheet.
enum class Act {
    Move,
    LeftPress,
    LeftRelease,
    RightPress,
    RightRelease,
    Escape,
    MenuKind,
    Palette,
    Undo,
    SelectAll,
    Delete,
    Clear,
    Scroll,
    Save,
    Run,
    Values,
    Cut,
    Copy,
    Paste,
    Duplicate,
    Arrow,
};

// Indexed by the number of the Act when Do writes its log line, so a new act needs its name here,
// and its weight below, at the same position.
constexpr const char* kActNames[] = {
    "move",      "left press", "left release", "right press", "right release", "Esc",
    "menu kind", "palette",    "undo",         "select all",  "delete",        "clear",
    "scroll",    "save",       "run",          "values",      "Cut",           "Copy",
    "Paste",     "Duplicate",  "arrow"};

// Most steps follow a gesture (placing, wiring with bends, dragging, a band, a pop-up menu);
// now and then a single act comes in between, also in the middle of a gesture.
enum class Gesture { Place, Wire, Drag, Band, Popup, Remove, Single, Clipboard, SelectionMove };
// In the order of Gesture, because Plan casts the drawn index back to it: Single has 8, Clipboard
// 3. The weights are relative and add up to 53, not 100.
constexpr double kGestureWeights[] = {10, 12, 6, 3, 3, 3, 8, 3, 5};
// How often each single act comes, in the order of Act.
constexpr double kActWeights[] = {20, 6, 6, 2, 2, 4, 3, 3, 4, 2, 3, 0.3, 2, 2, 1, 1, 1, 1, 1, 1, 2};
// Pastes and duplicates stop adding once the sheet holds this many items, which a selection
// copied again and again would otherwise double.
constexpr std::size_t kPasteLimit = 400;

class Exercise final : public RandomEditing<QPoint, Act> {
  public:
    Exercise(EditingSheet& f, std::uint32_t seed, QString file)
        : RandomEditing(seed), f_(f), file_(std::move(file)) {}

    // What the steps achieved, so that a run shows it did more than poke at an empty sheet.
    struct Tally : Placements {
        // Counts left releases that end a drag of one element or junction, provided the press
        // found the editor idle.
        int Moves = 0;
        // Counts items picked; a menu closed without a choice is left out.
        int Menus = 0;
        // Counts only pastes after which the sheet holds more items; Duplicate does not add to it.
        int Pastes = 0;
        int SelectionMoves = 0;
    };
    Tally Done;

    // Empty while the sheet is sound, otherwise what broke.
    std::string Next() {
        const Step step = NextStep();
        // Taken before the act, since Tell works out what the step achieved from the difference
        // between the two counts.
        const Counts before = Count();
        if (std::string broken = Do(step); !broken.empty()) {
            return broken;
        }
        // Delete and Clear queue their answer before acting. One left over means the sheet skipped
        // its question, and it would otherwise answer some later, unrelated one.
        if (!f_.Host.Prompts.Answers.empty()) {
            return "a question was not asked";
        }
        Tell(Done, before, Count());
        return CheckSheet(*f_.Sheet);
    }

    // Lets go of everything, then the sheet must be idle with nothing waiting.
    std::string Finish() {
        if (leftHeld_) {
            f_.Release(QPoint(5, 5));
        }
        // Gives up a placement in progress by way of the host's CancelPlacement, which also runs
        // the queued events; Escape then ends what may still be going on.
        f_.Host.Palette(0);
        f_.Key(Qt::Key_Escape);
        if (f_.Sheet->Running()) {
            f_.Sheet->ToggleRun();
        }
        if (f_.Sheet->Editor().State() != esIdle) {
            return "still busy after everything was let go";
        }
        // One last save and load, now that no gesture is under way.
        if (std::string broken = RoundTrip(); !broken.empty()) {
            return broken;
        }
        return CheckSheet(*f_.Sheet);
    }

    QString Log() const { return QStringList(log_.begin(), log_.end()).join(QStringLiteral("; ")); }

  private:
    const LCircuit& Circuit() const override { return f_.Circuit(); }
    const SheetEditor& Editor() const override { return f_.Sheet->Editor(); }
    std::pair<int, int> WindowSize() const override {
        const QSize size = f_.Sheet->Surface().Size();
        return {size.width(), size.height()};
    }
    // Turns sheet coordinates into viewport ones: an item at X 300 on a sheet scrolled by 40 is at
    // 260. An item scrolled out of view can give a negative value.
    QPoint Client(const LElement* item) const override {
        return {item->X - f_.Sheet->OffX(), item->Y - f_.Sheet->OffY()};
    }

    // Only queues steps; the sheet changes when Do performs them. The points are therefore chosen
    // from the sheet as it is now, and an act that runs in between can move things away from them.
    void Plan() override {
        switch (static_cast<Gesture>(Weighted(kGestureWeights))) {
            case Gesture::Place:
                PlanPlace();
                break;
            case Gesture::Wire:
                PlanWire();
                break;
            case Gesture::Drag: {
                LetGo();
                const QPoint from = Chance(0.3) ? NearConnection() : OnElement();
                Add(Act::Move, from);
                Add(Act::LeftPress, from);
                // A stop on the way. The end point is again drawn near the start, not near this
                // stop.
                Add(Act::Move, Near(from));
                const QPoint to = Near(from);
                Add(Act::Move, to);
                Add(Act::LeftRelease, to);
                break;
            }
            case Gesture::Band: {
                LetGo();
                const QPoint from = Anywhere();
                const QPoint to = Anywhere();
                Drag(from, to);
                break;
            }
            case Gesture::Popup:
                PlanPopup();
                break;
            case Gesture::Remove:
                PlanRemove();
                break;
            case Gesture::Clipboard:
                PlanClipboard();
                break;
            case Gesture::Single:
                PlanSingle(kActWeights);
                break;
            case Gesture::SelectionMove: {
                // Everything selected, then dragged from one of its items or moved by arrows.
                LetGo();
                Add(Act::SelectAll);
                if (Chance(0.4)) {
                    for (int i = Number(1, 4); i > 0; --i) {
                        Add(Act::Arrow, {}, Number(0, 7));
                    }
                    // Leaves the switch, so a selection moved by arrows is not dragged as well.
                    break;
                }
                const QPoint from = Chance(0.3) ? NearConnection() : OnElement();
                Drag(from, Near(from));
                break;
            }
        }
    }
    std::string Do(const Step& step) {
        // Logged before the act runs, so that a failing step is already in the log when the
        // message is put together.
        Note(QStringLiteral("%1 (%2, %3) %4")
                 .arg(QLatin1String(kActNames[int(step.What)]))
                 .arg(step.At.x())
                 .arg(step.At.y())
                 .arg(step.Kind));
        const QPoint at = step.At;
        switch (step.What) {
            case Act::Move:
                f_.Move(at);
                break;
            case Act::LeftPress:
                // Single acts can fall inside a gesture, so a press may come up while the button
                // is down; it is dropped, as a hand could not make it.
                if (!leftHeld_) {
                    // Read before the press changes the state. A press that places an element
                    // starts from another state, and its release must not count as a move.
                    grabbed_ = f_.Sheet->Editor().State() == esIdle;
                    f_.Press(at);
                    leftHeld_ = true;
                }
                break;
            case Act::LeftRelease:
                if (leftHeld_) {
                    // The release ends the drag and with it the state, so this has to be read
                    // first.
                    const TEditState state = f_.Sheet->Editor().State();
                    f_.Release(at);
                    leftHeld_ = false;
                    if (grabbed_ && (state == esMovingElement || state == esMovingJunction)) {
                        ++Done.Moves;
                    }
                    Done.SelectionMoves += state == esMovingSelection ? 1 : 0;
                }
                break;
            case Act::RightPress:
                RightPress(at);
                break;
            case Act::RightRelease:
                f_.Release(at, Qt::RightButton);
                break;
            case Act::Escape:
                f_.Key(Qt::Key_Escape);
                break;
            case Act::MenuKind:
                f_.Sheet->KindMenuItem(step.Kind)->trigger();
                break;
            case Act::Palette:
                f_.Host.Palette(step.Kind);
                break;
            case Act::Undo:
                f_.Sheet->UndoAdd();
                break;
            case Act::SelectAll:
                f_.Sheet->SelectAll();
                break;
            case Act::Delete:
                // The sheet asks only when something is selected. An answer queued without a
                // question would make Next report a failure.
                if (f_.Sheet->Editor().Selection() ||
                    f_.Sheet->Editor().SelectedWire() != nullptr) {
                    f_.Host.Prompts.Answers.push_back(Chance(0.7));
                }
                f_.Sheet->DeleteSelection();
                break;
            case Act::Clear:
                // Queued whatever the sheet holds, so the question is expected on an empty sheet
                // too.
                f_.Host.Prompts.Answers.push_back(Chance(0.5));
                f_.Sheet->ClearCircuit();
                break;
            case Act::Scroll:
                // Drawn here and not in Plan, so the log line does not show the values. The scroll
                // bar clamps them to its own range.
                f_.Sheet->View()->horizontalScrollBar()->setValue(Number(0, 60));
                f_.Sheet->View()->verticalScrollBar()->setValue(Number(0, 60));
                break;
            case Act::Save:
                return RoundTrip();
            case Act::Run:
                f_.Sheet->ToggleRun();
                break;
            case Act::Values:
                f_.Sheet->SetDebug(!f_.Sheet->DebugMode);
                break;
            case Act::Cut:
                f_.Sheet->Cut();
                break;
            case Act::Copy:
                f_.Sheet->Copy();
                break;
            case Act::Paste:
                // Tested before pasting, so a single paste can still pass the limit: 399 items,
                // all of them on the clipboard, become 798.
                if (Items() < kPasteLimit) {
                    // At the pointer when it rests over the sheet, otherwise beside the originals.
                    QWidget* port = f_.Sheet->View()->viewport();
                    QCursor::setPos(Chance(0.6) ? port->mapToGlobal(at)
                                                : port->mapToGlobal(QPoint(-50, -50)));
                    const std::size_t items = Items();
                    f_.Sheet->Paste();
                    Done.Pastes += Items() > items ? 1 : 0;
                }
                break;
            case Act::Duplicate:
                if (Items() < kPasteLimit) {
                    f_.Sheet->Duplicate();
                }
                break;
            case Act::Arrow: {
                // Kind runs from 0 to 7: the remainder by 4 picks the key, and 4 or more adds
                // Shift. So 6 is Shift with Right.
                constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
                                               Qt::Key_Down};
                QTest::keyClick(f_.Sheet->View(), kArrows[step.Kind % 4],
                                step.Kind >= 4 ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            }
        }
        return {};
    }

    // The pop-up menu, if one opens, gets a random answer; so does a label dialog after it.
    void RightPress(QPoint at) {
        // Ties the callbacks to this press. If no menu opens, a callback keeps polling and could
        // meet the menu of a later press. The first press gets 1 and leaves the counter at 2, the
        // next gets 3, so a late callback holding 1 does nothing.
        const int generation = ++generation_;
        WhenOpen(true, [this, generation](QWidget* menu) {
            if (generation != generation_) {
                return;
            }
            QStringList items;
            for (QAction* a : static_cast<QMenu*>(menu)->actions()) {
                if (a->isVisible() && !a->isSeparator()) {
                    items << a->objectName();
                }
            }
            // The upper bound is included, which gives one choice beyond the items: with three
            // items, 3 closes the menu. An empty list can only give 0 and closes it too.
            const int choice = Number(0, int(items.size()));
            if (choice == items.size()) {
                menu->close();
                return;
            }
            const QString item = items[choice];
            Note(QStringLiteral("menu %1").arg(item));
            ++Done.Menus;
            if (item == QLatin1String("AddLabel") || item == QLatin1String("EditLabel")) {
                // Armed before the item is chosen, because the dialog runs a modal loop of its own
                // and nothing after it would run until it closed.
                WhenOpen(false, [this, generation](QWidget* open) {
                    auto* dialog = qobject_cast<TFormLabel*>(open);
                    if (generation != generation_ || dialog == nullptr) {
                        return;
                    }
                    // An empty text is tried as well as a name from L0 to L99.
                    dialog->EditLabel->setText(
                        Chance(0.3) ? QString() : QStringLiteral("L%1").arg(Number(0, 99)));
                    if (Chance(0.8)) {
                        dialog->accept();
                    } else {
                        dialog->reject();
                    }
                });
            }
            Choose(menu, qPrintable(item));
        });
        // Does not return until an opened menu is done with, so the callback has to be waiting by
        // now.
        f_.Press(at, Qt::RightButton);
        // Retires callbacks that never found their menu or dialog.
        ++generation_;
    }

    // Saves over the same file each time and loads the bytes into a circuit of its own, so the
    // sheet under test is not replaced. Only a CircuitFileError becomes a message; other
    // exceptions pass through.
    std::string RoundTrip() {
        try {
            f_.Sheet->SaveCircuit(file_);
        } catch (const CircuitFileError& error) {
            return std::string("save failed: ") + error.what();
        }
        QFile file(file_);
        if (!file.open(QIODevice::ReadOnly)) {
            return "saved file missing";
        }
        const QByteArray data = file.readAll();
        const std::vector<std::uint8_t> bytes(data.begin(), data.end());
        LCircuit loaded;
        return LoadSaved(bytes, loaded);
    }

    void Note(const QString& what) {
        log_.push_back(what);
        // Menu choices take entries too, so the 30 kept can cover fewer than 30 steps.
        if (log_.size() > 30) {
            log_.pop_front();
        }
    }

    EditingSheet& f_;
    QString file_;
    // Whether the exercise has the left button down; Finish uses it to let go of a drag cut off by
    // the last step.
    bool leftHeld_ = false;
    bool grabbed_ = false;
    int generation_ = 0;
    std::deque<QString> log_;
};

}  // namespace

void EditingExerciser::randomEditingKeepsTheSheetSound() {
    const int steps = EnvNumber("WW_EXERCISE_STEPS", 3000);
    // 0 stands for no chosen seed. By default seeds 1 to 4 run; with WW_EXERCISE_SEED=7 only seed
    // 7 does, whatever the number of seeds asked for.
    const int oneSeed = EnvNumber("WW_EXERCISE_SEED", 0);
    const int seeds = oneSeed != 0 ? 1 : EnvNumber("WW_EXERCISE_SEEDS", 4);
    QTemporaryDir dir;
    for (int n = 0; n < seeds; ++n) {
        const auto seed = static_cast<std::uint32_t>(oneSeed != 0 ? oneSeed : 1 + n);
        // Declared before the exercise, which keeps a reference to it, so that it is destroyed
        // after it.
        EditingSheet f;
        Exercise exercise(f, seed, dir.filePath(QStringLiteral("exercise.cir")));
        std::size_t most = 0;
        for (int step = 0; step < steps; ++step) {
            const std::string broken = exercise.Next();
            // Returns from the test on failure, so later seeds do not run. The seed in the
            // message, given as WW_EXERCISE_SEED, selects the same run.
            QVERIFY2(broken.empty(),
                     qPrintable(QStringLiteral("seed %1, step %2: %3\nlast steps: %4")
                                    .arg(seed)
                                    .arg(step)
                                    .arg(QString::fromStdString(broken), exercise.Log())));
            most = std::max(most, exercise.Items());
        }
        const std::string broken = exercise.Finish();
        QVERIFY2(broken.empty(),
                 qPrintable(QStringLiteral("seed %1 at the end: %2\nlast steps: %3")
                                .arg(seed)
                                .arg(QString::fromStdString(broken), exercise.Log())));
        const auto& d = exercise.Done;
        qInfo(
            "seed %u: %d steps, up to %zu items; %d drops, %d wires, %d bends, %d moves, "
            "%d removals, %d menu choices, %d pastes, %d presses on a selection",
            seed, steps, most, d.Drops, d.Wires, d.Bends, d.Moves, d.Removals, d.Menus, d.Pastes,
            d.SelectionMoves);
    }
}
