// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditingExerciser.h"

#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <deque>
#include <random>

#include "EditingFixture.h"
#include "elements/Kinds.h"
#include "model/CircuitFileError.h"
#include "sheet/LabelEdit.h"

namespace {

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

constexpr const char* kActNames[] = {
    "move",      "left press", "left release", "right press", "right release", "Esc",
    "menu kind", "palette",    "undo",         "select all",  "delete",        "clear",
    "scroll",    "save",       "run",          "values",      "Cut",           "Copy",
    "Paste",     "Duplicate",  "arrow"};

// Most steps follow a gesture (placing, wiring with bends, dragging, a band, a pop-up menu);
// now and then a single act comes in between, also in the middle of a gesture.
enum class Gesture { Place, Wire, Drag, Band, Popup, Remove, Single, Clipboard, SelectionMove };
constexpr double kGestureWeights[] = {10, 12, 6, 3, 3, 3, 8, 3, 5};
// How often each single act comes, in the order of Act.
constexpr double kActWeights[] = {20, 6, 6, 2, 2, 4, 3, 3, 4, 2, 3, 0.3, 2, 2, 1, 1, 1, 1, 1, 1, 2};
// Pastes and duplicates stop adding once the sheet holds this many items, which a selection
// copied again and again would otherwise double.
constexpr std::size_t kPasteLimit = 400;

struct Step {
    Act What;
    QPoint At;
    int Kind = 0;
};

class Exercise {
  public:
    Exercise(EditingSheet& f, std::uint32_t seed, QString file)
        : f_(f), rng_(seed), file_(std::move(file)) {}

    // What the steps achieved, so that a run shows it did more than poke at an empty sheet.
    struct Tally {
        int Drops = 0;
        int Wires = 0;
        int Bends = 0;
        int Moves = 0;
        int Removals = 0;
        int Menus = 0;
        int Pastes = 0;
        int SelectionMoves = 0;
    };
    Tally Done;

    // Empty while the sheet is sound, otherwise what broke.
    std::string Next() {
        if (queue_.empty() || Chance(0.08)) {
            Plan();
        }
        const Step step = queue_.front();
        queue_.pop_front();
        const Counts before = Count();
        if (std::string broken = Do(step); !broken.empty()) {
            return broken;
        }
        if (!f_.Host.Prompts.Answers.empty()) {
            return "a question was not asked";
        }
        Tell(before, Count());
        return CheckSheet(*f_.Sheet);
    }

    // Lets go of everything, then the sheet must be idle with nothing waiting.
    std::string Finish() {
        if (leftHeld_) {
            f_.Release(QPoint(5, 5));
        }
        f_.Host.Palette(0);
        f_.Key(Qt::Key_Escape);
        if (f_.Sheet->Running()) {
            f_.Sheet->ToggleRun();
        }
        if (f_.Sheet->Editor().State() != esIdle) {
            return "still busy after everything was let go";
        }
        if (std::string broken = RoundTrip(); !broken.empty()) {
            return broken;
        }
        return CheckSheet(*f_.Sheet);
    }

    QString Log() const { return QStringList(log_.begin(), log_.end()).join(QStringLiteral("; ")); }
    std::size_t Items() const {
        return f_.Circuit().Gates().size() + f_.Circuit().Connections().size() +
               f_.Circuit().Wires().size();
    }

  private:
    struct Counts {
        std::size_t Gates;
        std::size_t Wires;
        std::size_t Junctions;
        std::size_t Moved;
    };

    // What is placed on the sheet, leaving out what waits or is being drawn.
    Counts Count() const {
        const LCircuit& c = f_.Circuit();
        std::size_t junctions = 0;
        for (const LConnection* x : c.Connections()) {
            junctions += x->IsJunction && x != f_.Sheet->Editor().PendingJunction() ? 1 : 0;
        }
        return {c.Gates().size() - (f_.Sheet->Editor().PendingElement() != nullptr ? 1 : 0),
                c.Wires().size() - (f_.Sheet->Editor().RubberWire() != nullptr ? 1 : 0), junctions,
                moved_};
    }

    void Tell(const Counts& before, const Counts& after) {
        Done.Drops += after.Gates > before.Gates ? 1 : 0;
        Done.Wires += after.Wires > before.Wires && after.Junctions == before.Junctions ? 1 : 0;
        Done.Bends += after.Junctions > before.Junctions && after.Wires > before.Wires ? 1 : 0;
        Done.Removals += after.Gates < before.Gates || after.Wires < before.Wires ? 1 : 0;
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    static int KindCount() { return static_cast<int>(ww::kinds::All().size()); }
    int AnyKind() { return Number(1, KindCount()); }
    // Any kind but the junction and the wire, whose codes follow each other.
    int ElementKind() {
        const int code = Number(1, KindCount() - 2);
        return code >= kJunctionKind ? code + 2 : code;
    }

    QPoint Anywhere() {
        const QSize size = f_.Sheet->Surface().Size();
        return {Number(0, size.width() - 1), Number(0, size.height() - 1)};
    }
    QPoint Client(const LElement* item) const {
        return {item->X - f_.Sheet->OffX(), item->Y - f_.Sheet->OffY()};
    }
    // A pin or junction, within reach of its hit test most of the time.
    QPoint NearConnection() {
        std::vector<const LConnection*> all;
        for (const LConnection* x : f_.Circuit().Connections()) {
            if (x->X != kUnplaced && x != f_.Sheet->Editor().WireEnd()) {
                all.push_back(x);
            }
        }
        if (all.empty()) {
            return Anywhere();
        }
        const LConnection* x = all[std::size_t(Number(0, int(all.size()) - 1))];
        return Client(x) + QPoint(Number(-3, 3), Number(-3, 3));
    }
    QPoint OnElement() {
        std::vector<const LGate*> all;
        for (const LGate* g : f_.Circuit().Gates()) {
            if (g->X != kUnplaced) {
                all.push_back(g);
            }
        }
        if (all.empty()) {
            return Anywhere();
        }
        const LGate* g = all[std::size_t(Number(0, int(all.size()) - 1))];
        return Client(g) + QPoint(Number(0, g->Width), Number(0, g->Height));
    }
    QPoint Near(QPoint p) { return p + QPoint(Number(-40, 40), Number(-40, 40)); }

    void Plan() {
        std::discrete_distribution<int> gesture(std::begin(kGestureWeights),
                                                std::end(kGestureWeights));
        const auto add = [this](Act what, QPoint at = {}, int kind = 0) {
            queue_.push_back({what, at, kind});
        };
        switch (static_cast<Gesture>(gesture(rng_))) {
            case Gesture::Place: {
                const int kind = Chance(0.25) ? kJunctionKind : ElementKind();
                const bool palette = Chance(0.5);
                add(palette ? Act::Palette : Act::MenuKind, {}, kind);
                for (int i = palette ? Number(1, 3) : 1; i > 0; --i) {
                    const QPoint at = Anywhere();
                    add(Act::Move, at);
                    add(Act::LeftPress, at);
                    add(Act::LeftRelease, at);
                }
                break;
            }
            case Gesture::Wire: {
                add(Chance(0.5) ? Act::Palette : Act::MenuKind, {}, kWireKind);
                const QPoint from = NearConnection();
                add(Act::Move, from);
                add(Act::LeftPress, from);
                QPoint at = from;
                for (int bends = Number(0, 2); bends > 0; --bends) {
                    at = Near(at);
                    add(Act::Move, at);
                    add(Act::RightPress, at);
                    add(Act::RightRelease, at);
                }
                const QPoint to = Chance(0.85) ? NearConnection() : Anywhere();
                add(Act::Move, (at + to) / 2);
                add(Act::Move, to);
                add(Act::LeftRelease, to);
                break;
            }
            case Gesture::Drag: {
                add(Act::Palette, {}, 0);
                add(Act::Escape);
                const QPoint from = Chance(0.3) ? NearConnection() : OnElement();
                add(Act::Move, from);
                add(Act::LeftPress, from);
                add(Act::Move, Near(from));
                const QPoint to = Near(from);
                add(Act::Move, to);
                add(Act::LeftRelease, to);
                break;
            }
            case Gesture::Band: {
                add(Act::Palette, {}, 0);
                add(Act::Escape);
                const QPoint from = Anywhere();
                add(Act::Move, from);
                add(Act::LeftPress, from);
                const QPoint to = Anywhere();
                add(Act::Move, (from + to) / 2);
                add(Act::Move, to);
                add(Act::LeftRelease, to);
                break;
            }
            case Gesture::Popup: {
                const QPoint at = OnElement();
                add(Act::Move, at);
                add(Act::RightPress, at);
                add(Act::RightRelease, at);
                break;
            }
            case Gesture::Remove: {
                if (Chance(0.5)) {
                    for (int i = Number(1, 3); i > 0; --i) {
                        add(Act::Undo);
                    }
                    break;
                }
                // A band around something, then Delete Selection.
                add(Act::Palette, {}, 0);
                add(Act::Escape);
                const QPoint centre = OnElement();
                const QPoint from = centre - QPoint(Number(15, 60), Number(15, 60));
                const QPoint to = centre + QPoint(Number(15, 60), Number(15, 60));
                add(Act::Move, from);
                add(Act::LeftPress, from);
                add(Act::Move, to);
                add(Act::LeftRelease, to);
                add(Act::Delete);
                break;
            }
            case Gesture::Clipboard: {
                // A band around something, then Cut, Copy or Duplicate, and a paste somewhere.
                add(Act::Palette, {}, 0);
                add(Act::Escape);
                const QPoint centre = OnElement();
                const QPoint from = centre - QPoint(Number(15, 80), Number(15, 80));
                const QPoint to = centre + QPoint(Number(15, 80), Number(15, 80));
                add(Act::Move, from);
                add(Act::LeftPress, from);
                add(Act::Move, to);
                add(Act::LeftRelease, to);
                constexpr Act kCommands[] = {Act::Cut, Act::Copy, Act::Duplicate};
                add(kCommands[Number(0, 2)]);
                if (Chance(0.7)) {
                    add(Act::Paste, Anywhere());
                }
                break;
            }
            case Gesture::Single: {
                std::discrete_distribution<int> act(std::begin(kActWeights), std::end(kActWeights));
                const auto what = static_cast<Act>(act(rng_));
                queue_.push_front({what, Chance(0.5) ? NearConnection() : Anywhere(),
                                   what == Act::Palette && Chance(0.3) ? 0 : AnyKind()});
                break;
            }
            case Gesture::SelectionMove: {
                // Everything selected, then dragged from one of its items or moved by arrows.
                add(Act::Palette, {}, 0);
                add(Act::Escape);
                add(Act::SelectAll);
                if (Chance(0.4)) {
                    for (int i = Number(1, 4); i > 0; --i) {
                        add(Act::Arrow, {}, Number(0, 7));
                    }
                    break;
                }
                const QPoint from = Chance(0.3) ? NearConnection() : OnElement();
                add(Act::Move, from);
                add(Act::LeftPress, from);
                const QPoint to = Near(from);
                add(Act::Move, (from + to) / 2);
                add(Act::Move, to);
                add(Act::LeftRelease, to);
                break;
            }
        }
    }

    std::string Do(const Step& step) {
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
                if (!leftHeld_) {
                    grabbed_ = f_.Sheet->Editor().State() == esIdle;
                    f_.Press(at);
                    leftHeld_ = true;
                }
                break;
            case Act::LeftRelease:
                if (leftHeld_) {
                    const TEditState state = f_.Sheet->Editor().State();
                    f_.Release(at);
                    leftHeld_ = false;
                    if (grabbed_ && (state == esMovingElement || state == esMovingJunction)) {
                        ++moved_;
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
                if (f_.Sheet->Editor().Selection() ||
                    f_.Sheet->Editor().SelectedWire() != nullptr) {
                    f_.Host.Prompts.Answers.push_back(Chance(0.7));
                }
                f_.Sheet->DeleteSelection();
                break;
            case Act::Clear:
                f_.Host.Prompts.Answers.push_back(Chance(0.5));
                f_.Sheet->ClearCircuit();
                break;
            case Act::Scroll:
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
            const int choice = Number(0, int(items.size()));
            if (choice == items.size()) {
                menu->close();
                return;
            }
            const QString item = items[choice];
            Note(QStringLiteral("menu %1").arg(item));
            ++Done.Menus;
            if (item == QLatin1String("AddLabel") || item == QLatin1String("EditLabel")) {
                WhenOpen(false, [this, generation](QWidget* open) {
                    auto* dialog = qobject_cast<TFormLabel*>(open);
                    if (generation != generation_ || dialog == nullptr) {
                        return;
                    }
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
        f_.Press(at, Qt::RightButton);
        ++generation_;
    }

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
        try {
            loaded.LoadFromBytes(bytes);
        } catch (const CircuitFileError& error) {
            return std::string("saved file does not load: ") + error.what();
        }
        for (const LGate* g : loaded.Gates()) {
            if (g->X == kUnplaced) {
                return "saved file holds an unplaced element";
            }
        }
        if (loaded.SaveToBytes() != bytes) {
            return "loading and saving again changes the file";
        }
        return loaded.CheckInvariants();
    }

    void Note(const QString& what) {
        log_.push_back(what);
        if (log_.size() > 30) {
            log_.pop_front();
        }
    }

    EditingSheet& f_;
    std::mt19937 rng_;
    QString file_;
    std::deque<Step> queue_;
    bool leftHeld_ = false;
    bool grabbed_ = false;
    std::size_t moved_ = 0;
    int generation_ = 0;
    std::deque<QString> log_;
};

}  // namespace

void EditingExerciser::randomEditingKeepsTheSheetSound() {
    const int steps = EnvNumber("WW_EXERCISE_STEPS", 3000);
    const int oneSeed = EnvNumber("WW_EXERCISE_SEED", 0);
    const int seeds = oneSeed != 0 ? 1 : EnvNumber("WW_EXERCISE_SEEDS", 4);
    QTemporaryDir dir;
    for (int n = 0; n < seeds; ++n) {
        const auto seed = static_cast<std::uint32_t>(oneSeed != 0 ? oneSeed : 1 + n);
        EditingSheet f;
        Exercise exercise(f, seed, dir.filePath(QStringLiteral("exercise.cir")));
        std::size_t most = 0;
        for (int step = 0; step < steps; ++step) {
            const std::string broken = exercise.Next();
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
