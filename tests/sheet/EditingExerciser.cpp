#include "EditingExerciser.h"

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
};

constexpr const char* kActNames[] = {"move",          "left press", "left release", "right press",
                                     "right release", "Esc",        "menu kind",    "palette",
                                     "undo",          "select all", "delete",       "clear",
                                     "scroll",        "save",       "run",          "values"};
// How often each act comes, in the order above.
constexpr double kWeights[] = {34, 12, 12, 5, 3, 3, 5, 4, 4, 2, 3, 0.4, 2, 1.5, 1, 1};

class Exercise {
  public:
    Exercise(EditingSheet& f, std::uint32_t seed, QString file)
        : f_(f), rng_(seed), file_(std::move(file)) {}

    // Empty while the sheet is sound, otherwise what broke.
    std::string Step() {
        std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
        const auto act = static_cast<Act>(pick(rng_));
        const QPoint at = Point();
        Note(QStringLiteral("%1 (%2, %3)")
                 .arg(QLatin1String(kActNames[int(act)]))
                 .arg(at.x())
                 .arg(at.y()));
        switch (act) {
            case Act::Move:
                f_.Move(at);
                break;
            case Act::LeftPress:
                if (!leftHeld_) {
                    f_.Press(at);
                    leftHeld_ = true;
                }
                break;
            case Act::LeftRelease:
                if (leftHeld_) {
                    f_.Release(at);
                    leftHeld_ = false;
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
                f_.Sheet->KindMenuItem(Kind())->trigger();
                break;
            case Act::Palette:
                f_.Host.Palette(Chance(0.3) ? 0 : Kind());
                break;
            case Act::Undo:
                f_.Sheet->UndoAdd();
                break;
            case Act::SelectAll:
                f_.Sheet->SelectAll();
                break;
            case Act::Delete:
                if (f_.Sheet->Selection) {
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
                if (std::string broken = RoundTrip(); !broken.empty()) {
                    return broken;
                }
                break;
            case Act::Run:
                f_.Sheet->Running = !f_.Sheet->Running;
                break;
            case Act::Values:
                f_.Sheet->SetDebug(!f_.Sheet->DebugMode);
                break;
        }
        if (!f_.Host.Prompts.Answers.empty()) {
            return "a question was not asked";
        }
        return CheckSheet(*f_.Sheet);
    }

    // Lets go of everything, then the sheet must be idle with nothing waiting.
    std::string Finish() {
        if (leftHeld_) {
            f_.Release(QPoint(5, 5));
        }
        f_.Host.Palette(0);
        f_.Key(Qt::Key_Escape);
        f_.Sheet->Running = false;
        if (f_.Sheet->EditState != esIdle) {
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
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    int Kind() {
        // Wires and junctions as often as all elements together.
        const int r = Number(0, 2);
        return r == 0 ? kWireKind : r == 1 ? kJunctionKind : Number(1, 39);
    }

    // Mostly near a pin, junction or element, so that presses hit things.
    QPoint Point() {
        const QSize size = f_.Sheet->Surface().Size();
        const LCircuit& c = f_.Circuit();
        std::vector<const LElement*> targets;
        for (const LConnection* x : c.Connections()) {
            if (x->X != kUnplaced) {
                targets.push_back(x);
            }
        }
        for (const LGate* g : c.Gates()) {
            if (g->X != kUnplaced) {
                targets.push_back(g);
            }
        }
        if (!targets.empty() && Chance(0.65)) {
            const LElement* t = targets[std::size_t(Number(0, int(targets.size()) - 1))];
            const bool gate = dynamic_cast<const LGate*>(t) != nullptr;
            const int dx = gate ? Number(0, t->Width) : Number(-4, 4);
            const int dy = gate ? Number(0, t->Height) : Number(-4, 4);
            return QPoint(t->X + dx - f_.Sheet->OffX(), t->Y + dy - f_.Sheet->OffY());
        }
        return QPoint(Number(0, size.width() - 1), Number(0, size.height() - 1));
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
            if (item.endsWith(QLatin1String("Label")) &&
                !item.startsWith(QLatin1String("Remove"))) {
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
        if (log_.size() > 25) {
            log_.pop_front();
        }
    }

    EditingSheet& f_;
    std::mt19937 rng_;
    QString file_;
    bool leftHeld_ = false;
    int generation_ = 0;
    std::deque<QString> log_;
};

}  // namespace

void EditingExerciser::randomEditingKeepsTheSheetSound() {
    const int steps = EnvNumber("WW_EXERCISE_STEPS", 2500);
    const int oneSeed = EnvNumber("WW_EXERCISE_SEED", 0);
    const int seeds = oneSeed != 0 ? 1 : EnvNumber("WW_EXERCISE_SEEDS", 4);
    QTemporaryDir dir;
    for (int n = 0; n < seeds; ++n) {
        const auto seed = static_cast<std::uint32_t>(oneSeed != 0 ? oneSeed : 1 + n);
        EditingSheet f;
        Exercise exercise(f, seed, dir.filePath(QStringLiteral("exercise.cir")));
        std::size_t most = 0;
        for (int step = 0; step < steps; ++step) {
            const std::string broken = exercise.Step();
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
        qInfo("seed %u: %d steps, up to %zu items", seed, steps, most);
    }
}
