// SPDX-License-Identifier: GPL-3.0-or-later
// Random pointer, key, Edit (Undo and Redo among them) and run work on a sheet's editor, with the
// interruptions a window brings (a modal dialog taking the pointer mid-drag, a save, a step, a
// scroll, the palette let go), checking after every step that no reference dangles and nothing is
// left behind, and that a save holds what the sheet shows and loads back the same. WW_EXERCISE_SEED
// picks one seed, WW_EXERCISE_SEEDS and WW_EXERCISE_STEPS change how much runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>

#include "EditorHarness.h"
#include "RandomEditing.h"
#include "model/CircuitFileError.h"

namespace {

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) != 0 ? std::atoi(text) : fallback;
}

struct Point {
    int X;
    int Y;
};
Point operator+(Point a, Point b) {
    return {a.X + b.X, a.Y + b.Y};
}
Point operator-(Point a, Point b) {
    return {a.X - b.X, a.Y - b.Y};
}
// Rounds toward zero.
Point operator/(Point p, int d) {
    return {p.X / d, p.Y / d};
}

// One thing a hand, a command or the window does to the sheet.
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
    Modal,
    Step,
    Tick,
    EditUndo,
    EditRedo,
    Cut,
    Copy,
    Paste,
    Duplicate,
    Arrow,
};

constexpr const char* kActNames[] = {
    "move",    "left press", "left release", "right press", "right release", "Esc",    "menu kind",
    "palette", "undo",       "select all",   "delete",      "clear",         "scroll", "save",
    "run",     "values",     "modal dialog", "step",        "tick",          "Undo",   "Redo",
    "Cut",     "Copy",       "Paste",        "Duplicate",   "arrow"};

// Most steps follow a gesture (placing, wiring with bends, dragging, a band, a pop-up menu);
// now and then a single act comes in between, also in the middle of a gesture.
enum class Gesture {
    Place,
    Wire,
    Drag,
    Band,
    Popup,
    Remove,
    Single,
    Clipboard,
    GroupDrag,
    Nudge,
    WireClick
};
constexpr double kGestureWeights[] = {10, 12, 6, 3, 3, 3, 10, 3, 5, 3, 3};
// How often each single act comes, in the order of Act.
constexpr double kActWeights[] = {20, 6, 6, 2, 2, 4, 3, 3, 4, 2, 3, 0.3, 2,
                                  2,  1, 1, 2, 2, 2, 0, 0, 1, 1, 1, 1,   2};
// Pastes and duplicates stop adding once the sheet holds this many items, which a selection
// copied again and again would otherwise double.
constexpr std::size_t kPasteLimit = 400;

// The harness whose pop-up menus and label dialogs get random answers.
class RandomHarness : public EditorHarness {
  public:
    explicit RandomHarness(std::mt19937& rng) : rng_(rng) {}

    TPopupChoice ChoosePopupItem(const PopupItems& items, int, int) override {
        std::vector<TPopupChoice> offered = {pcNone};
        if (items.FlipSwitch) {
            offered.push_back(pcFlipSwitch);
        }
        if (items.EditLabel) {
            offered.push_back(pcEditLabel);
            offered.push_back(pcRemoveLabel);
        } else {
            offered.push_back(pcAddLabel);
        }
        if (items.EditStorage) {
            offered.push_back(pcEditStorage);
        }
        const TPopupChoice choice = offered[Pick(offered.size())];
        Chosen += choice != pcNone ? 1 : 0;
        return choice;
    }
    std::optional<std::string> AskLabel(const std::string&) override {
        if (Pick(5) == 0) {
            return std::nullopt;
        }
        std::string label;
        if (Pick(3) != 0) {
            label = "L";
            label += std::to_string(Pick(100));
        }
        return label;
    }
    bool AskYesNo(const std::string&, const std::string&) override { return Pick(3) != 0; }

    int Chosen = 0;

  private:
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    std::mt19937& rng_;
};

class Exercise final : public RandomEditing<Point, Act> {
  public:
    explicit Exercise(std::uint32_t seed)
        : RandomEditing(seed), historyRng_(seed ^ 0x9e3779b9u), h_(Random()) {}

    // What the steps achieved, so that a run shows it did more than poke at an empty sheet.
    struct Tally : Placements {
        int Moves = 0;
        int Interruptions = 0;
        int Pastes = 0;
        int GroupMoves = 0;
        int Nudges = 0;
        int WireSelections = 0;
    };
    Tally Done;

    // Empty while the sheet is sound, otherwise what broke.
    std::string Next() {
        const Step step = NextStep();
        const Counts before = Count();
        if (std::string broken = Do(step); !broken.empty()) {
            return broken;
        }
        h_.Settle();
        Tell(Done, before, Count());
        if (std::string broken = h_.Editor.CheckInvariants(); !broken.empty()) {
            return broken;
        }
        // With Modified off, the sheet holds what was saved last; Undo Add, Delete Selection
        // and Clear Circuit change the sheet and leave Modified alone.
        if (saved_ && !h_.Modified && !Dragging() && Places(*h_.Circuit) != *saved_) {
            return "Modified is off, but the sheet differs from the file";
        }
        return {};
    }

    // Lets go of everything, then the sheet must be idle with nothing waiting.
    std::string Finish() {
        if (leftHeld_) {
            h_.Release();
        }
        h_.Palette(0);
        h_.Escape();
        if (h_.Running()) {
            h_.ToggleRun();
        }
        if (h_.Editor.State() != esIdle) {
            return "still busy after everything was let go";
        }
        if (std::string broken = RoundTrip(); !broken.empty()) {
            return broken;
        }
        return h_.Editor.CheckInvariants();
    }

    // On an idle sheet whose history was never cut short: every edit taken back gives the empty
    // sheet the run began with, and every one made again the sheet as it ended.
    std::string TakeBackEverything() {
        const SheetState ending = State();
        const std::size_t steps = h_.Editor.History().UndoSteps();
        if (steps >= EditHistory::kMaxSteps) {
            return "the history was cut short: run fewer steps";
        }
        for (std::size_t i = 0; i < steps; ++i) {
            h_.Editor.Undo();
            if (std::string broken = h_.Editor.CheckInvariants(); !broken.empty()) {
                return "undo: " + broken;
            }
        }
        if (h_.Editor.History().CanUndo() || h_.Editor.History().RedoSteps() < steps) {
            return "undo did not go back as many edits as it held";
        }
        if (State() != SheetState{LCircuit().SaveToBytes(), {}}) {
            return "undoing every edit does not give the empty sheet";
        }
        // Edits undone before the end stay undone: as many go forward as went back.
        for (std::size_t i = 0; i < steps; ++i) {
            h_.Editor.Redo();
            if (std::string broken = h_.Editor.CheckInvariants(); !broken.empty()) {
                return "redo: " + broken;
            }
        }
        if (State() != ending) {
            return "redoing every edit does not give the sheet the run ended with";
        }
        return h_.Shown() == h_.Expected() ? "" : "the sheet does not show the circuit";
    }
    std::size_t EditsRecorded() const { return h_.Editor.History().UndoSteps(); }

    std::string Log() const {
        std::string text;
        for (const std::string& line : log_) {
            text += line + "; ";
        }
        return text;
    }
    int MenuChoices() const { return h_.Chosen; }

  private:
    // The file's bytes and the labels, which the file does not hold.
    using SheetState = std::pair<std::vector<std::uint8_t>, std::vector<std::string>>;
    SheetState State() const {
        SheetState state{h_.Circuit->SaveToBytes(), {}};
        for (const LGate* g : h_.Circuit->Gates()) {
            if (g->HasLabel()) {
                state.second.push_back(std::to_string(g->ID) + ":" + g->GetLabel());
            }
        }
        return state;
    }

    const LCircuit& Circuit() const override { return *h_.Circuit; }
    const SheetEditor& Editor() const override { return h_.Editor; }
    std::pair<int, int> WindowSize() const override {
        return {EditorHarness::kWidth, EditorHarness::kHeight};
    }
    Point Client(const LElement* item) const override {
        return {item->X - h_.OffX(), item->Y - h_.OffY()};
    }
    // Now and then the window breaks into a gesture: a dialog, a save, a step or a tick, a
    // scroll, the palette let go.
    void BreakIn() override {
        constexpr Act kInterruptions[] = {Act::Modal, Act::Save,   Act::Step,
                                          Act::Tick,  Act::Scroll, Act::Palette};
        if (Chance(0.3)) {
            // The point first, then the interruption, as the seeds' runs have always drawn them.
            const Point at = Anywhere();
            Add(kInterruptions[Number(0, 5)], at, 0);
        }
    }

    // On a wire's route most of the time: the point halfway between its ends always is.
    Point OnWire() {
        std::vector<const LWire*> all;
        for (const LWire* w : h_.Circuit->Wires()) {
            if (w != h_.Editor.RubberWire()) {
                all.push_back(w);
            }
        }
        if (all.empty()) {
            return Anywhere();
        }
        const LWire* w = all[std::size_t(Number(0, int(all.size()) - 1))];
        return {(w->First->X + w->Second->X) / 2 - h_.OffX() + Number(-2, 2),
                (w->First->Y + w->Second->Y) / 2 - h_.OffY() + Number(-2, 2)};
    }
    void Plan() override {
        // Undo and Redo draw on a generator of their own, so that the other gestures of a seed
        // stay what they were.
        const auto history = [this](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(historyRng_);
        };
        if (history(0, 99) < 6) {
            // Back a few edits, then forward again part of the way; now and then in the middle
            // of a gesture.
            for (int i = history(1, 4); i > 0; --i) {
                Add(Act::EditUndo);
            }
            for (int i = history(0, 3); i > 0; --i) {
                Add(Act::EditRedo);
            }
            return;
        }
        const auto chosen = static_cast<Gesture>(Weighted(kGestureWeights));
        switch (chosen) {
            case Gesture::Place:
                PlanPlace();
                break;
            case Gesture::Wire:
                PlanWire();
                break;
            case Gesture::Drag:
            case Gesture::Band: {
                LetGo();
                const bool band = Chance(0.3);
                const Point from = band ? Anywhere() : Chance(0.3) ? NearConnection() : OnElement();
                const Point to = band ? Anywhere() : Near(from);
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
            case Gesture::GroupDrag:
            case Gesture::Nudge: {
                // Everything or a band around something selected, then dragged from one of
                // its items or moved by the arrows.
                LetGo();
                if (Chance(0.5)) {
                    Add(Act::SelectAll);
                } else {
                    BandAround(90);
                }
                if (chosen == Gesture::Nudge) {
                    for (int i = Number(1, 4); i > 0; --i) {
                        Add(Act::Arrow, {}, Number(0, 7));
                    }
                    break;
                }
                const Point from = Chance(0.3) ? NearConnection() : OnElement();
                Add(Act::Move, from);
                Add(Act::LeftPress, from);
                // Now and then a click, which ends the selection.
                if (Chance(0.85)) {
                    const Point to = Near(from);
                    Add(Act::Move, (from + to) / 2);
                    BreakIn();
                    if (Chance(0.1)) {
                        Add(Act::Escape);
                    }
                    Add(Act::Move, to);
                }
                Add(Act::LeftRelease, from);
                break;
            }
            case Gesture::WireClick: {
                LetGo();
                Click(OnWire());
                if (Chance(0.5)) {
                    Add(Act::Delete);
                }
                break;
            }
        }
    }

    std::string Do(const Step& step) {
        std::ostringstream note;
        note << kActNames[int(step.What)] << " (" << step.At.X << ", " << step.At.Y << ") "
             << step.Kind;
        Note(note.str());
        const Point at = step.At;
        switch (step.What) {
            case Act::Move:
                h_.Move(at.X, at.Y);
                break;
            case Act::LeftPress:
                // A press with the button already down cannot happen; after an interruption
                // the button is up.
                if (!leftHeld_) {
                    grabbed_ = h_.Editor.State() == esIdle;
                    h_.Press(at.X, at.Y);
                    leftHeld_ = true;
                }
                break;
            case Act::LeftRelease:
                if (leftHeld_) {
                    const TEditState state = h_.Editor.State();
                    h_.Release();
                    leftHeld_ = false;
                    if (grabbed_ && (state == esMovingElement || state == esMovingJunction)) {
                        ++Done.Moves;
                    }
                    Done.GroupMoves += state == esMovingSelection ? 1 : 0;
                    Done.WireSelections += h_.Editor.SelectedWire() != nullptr ? 1 : 0;
                }
                break;
            case Act::RightPress:
                h_.Press(at.X, at.Y, false);
                break;
            case Act::RightRelease:
                h_.Release(false);
                break;
            case Act::Escape:
                h_.Escape();
                break;
            case Act::MenuKind:
                h_.Menu(step.Kind);
                break;
            case Act::Palette:
                h_.Palette(step.Kind);
                break;
            case Act::Undo:
                h_.Editor.UndoAdd();
                saved_.reset();
                break;
            case Act::SelectAll:
                h_.Editor.SelectAll();
                break;
            case Act::Delete:
                h_.Editor.DeleteSelection();
                saved_.reset();
                break;
            case Act::Clear:
                saved_.reset();
                h_.Editor.ClearCircuit();
                break;
            case Act::Scroll:
                h_.Scroll(Number(0, 60), Number(0, 60));
                break;
            case Act::Save:
                return RoundTrip();
            case Act::Run:
                h_.ToggleRun();
                break;
            case Act::Values:
                h_.SetValues(!h_.Values());
                break;
            case Act::Modal:
                // The dialog takes the pointer; the button goes up over it.
                Done.Interruptions += Dragging() ? 1 : 0;
                h_.Editor.Interrupt();
                leftHeld_ = false;
                if (Dragging()) {
                    return "a drag outlived the dialog";
                }
                break;
            case Act::Step:
                if (!h_.Running()) {
                    h_.Step();
                }
                break;
            case Act::Tick:
                if (h_.Running()) {
                    h_.Tick();
                }
                break;
            case Act::EditUndo:
                h_.Editor.Undo();
                break;
            case Act::EditRedo:
                h_.Editor.Redo();
                break;
            case Act::Cut:
                h_.Editor.Cut();
                break;
            case Act::Copy:
                h_.Editor.Copy();
                break;
            case Act::Paste:
                if (Items() < kPasteLimit) {
                    return Paste(at);
                }
                break;
            case Act::Duplicate:
                if (Items() < kPasteLimit) {
                    const std::size_t items = Items();
                    h_.Editor.Duplicate();
                    Done.Pastes += Items() > items ? 1 : 0;
                }
                break;
            case Act::Arrow:
                Done.Nudges += h_.Editor.Key(skLeft + step.Kind % 4, step.Kind >= 4) ? 1 : 0;
                break;
        }
        return {};
    }

    // At the pointer or, with none over the sheet, beside the originals; now and then from a
    // clipboard whose bytes were cut short, which must change nothing.
    std::string Paste(Point at) {
        const std::optional<ClipboardCircuit> held = h_.Clipboard;
        const bool damaged = held.has_value() && Chance(0.15);
        if (damaged) {
            const std::size_t size = held->Bytes.size();
            h_.Clipboard->Bytes.resize(size - std::size_t(Number(1, int(size))));
        }
        if (Chance(0.6)) {
            h_.Pointer = std::pair{at.X + h_.OffX(), at.Y + h_.OffY()};
        }
        const std::vector<std::uint8_t> before = h_.Circuit->SaveToBytes();
        const std::size_t items = Items();
        h_.Editor.Paste();
        Done.Pastes += Items() > items ? 1 : 0;
        h_.Pointer.reset();
        h_.Clipboard = held;
        if (damaged && h_.Circuit->SaveToBytes() != before) {
            return "a damaged clipboard changed the sheet";
        }
        return {};
    }

    bool Dragging() const {
        const TEditState state = h_.Editor.State();
        return state == esMovingElement || state == esMovingJunction || state == esSelectingArea ||
               state == esMovingSelection || h_.Editor.RubberWire() != nullptr;
    }

    std::string RoundTrip() {
        const bool moving = Dragging();
        std::vector<std::uint8_t> bytes;
        try {
            bytes = h_.Save();
        } catch (const CircuitFileError& error) {
            return std::string("save failed: ") + error.what();
        }
        // A drag was given up: the button's release, when it comes, ends nothing.
        Done.Interruptions += moving ? 1 : 0;
        LCircuit loaded;
        if (std::string broken = LoadSaved(bytes, loaded); !broken.empty()) {
            return broken;
        }
        if (Dragging() && h_.Editor.RubberWire() == nullptr) {
            return "a drag outlived the save";
        }
        saved_ = Places(loaded);
        if (*saved_ != Places(*h_.Circuit)) {
            return "the sheet differs from what was saved";
        }
        return {};
    }

    // Where every placed element and junction is, in creation order.
    std::vector<std::pair<int, int>> Places(const LCircuit& c) const {
        std::vector<std::pair<int, int>> places;
        for (const LGate* g : c.Gates()) {
            if (g != h_.Editor.PendingElement()) {
                places.emplace_back(g->X, g->Y);
            }
        }
        for (const LConnection* x : c.Connections()) {
            if (x->IsJunction && x != h_.Editor.PendingJunction()) {
                places.emplace_back(x->X, x->Y);
            }
        }
        return places;
    }

    void Note(const std::string& what) {
        log_.push_back(what);
        if (log_.size() > 30) {
            log_.pop_front();
        }
    }

    std::mt19937 historyRng_;
    RandomHarness h_;
    bool leftHeld_ = false;
    bool grabbed_ = false;
    // The places in the file saved last, while the sheet has not changed behind Modified.
    std::optional<std::vector<std::pair<int, int>>> saved_;
    std::deque<std::string> log_;
};

}  // namespace

TEST(EditorExerciser, RandomEditingKeepsTheSheetSound) {
    const int steps = EnvNumber("WW_EXERCISE_STEPS", 3000);
    const int oneSeed = EnvNumber("WW_EXERCISE_SEED", 0);
    const int seeds = oneSeed != 0 ? 1 : EnvNumber("WW_EXERCISE_SEEDS", 4);
    Exercise::Tally total;
    for (int n = 0; n < seeds; ++n) {
        const auto seed = static_cast<std::uint32_t>(oneSeed != 0 ? oneSeed : 1 + n);
        Exercise exercise(seed);
        std::size_t most = 0;
        for (int step = 0; step < steps; ++step) {
            const std::string broken = exercise.Next();
            ASSERT_EQ(broken, "") << "seed " << seed << ", step " << step
                                  << "\nlast steps: " << exercise.Log();
            most = std::max(most, exercise.Items());
        }
        ASSERT_EQ(exercise.Finish(), "")
            << "seed " << seed << " at the end\nlast steps: " << exercise.Log();
        const auto& d = exercise.Done;
        std::printf(
            "seed %u: %d steps, up to %zu items; %d drops, %d wires, %d bends, %d moves, "
            "%d removals, %d menu choices, %d drags interrupted, %d pastes, %d selection drags, "
            "%d nudges, %d wires selected\n",
            seed, steps, most, d.Drops, d.Wires, d.Bends, d.Moves, d.Removals,
            exercise.MenuChoices(), d.Interruptions, d.Pastes, d.GroupMoves, d.Nudges,
            d.WireSelections);
        total.Drops += d.Drops;
        total.Moves += d.Moves;
        total.Pastes += d.Pastes;
        total.GroupMoves += d.GroupMoves;
        total.Nudges += d.Nudges;
        total.WireSelections += d.WireSelections;
    }
    // A run that did nothing of note proves nothing. Counted over all seeds: one seed may spend
    // most of its steps running, when presses start nothing.
    EXPECT_GT(total.Drops, 0);
    EXPECT_GT(total.Moves, 0);
    EXPECT_GT(total.Pastes, 0);
    EXPECT_GT(total.GroupMoves, 0);
    EXPECT_GT(total.Nudges, 0);
    EXPECT_GT(total.WireSelections, 0);
}

TEST(EditorExerciser, UndoingEveryEditGivesTheStartAndRedoingItTheEnd) {
    // Few enough steps that the history keeps every edit.
    const int steps = EnvNumber("WW_UNDO_EXERCISE_STEPS", 150);
    const int seeds = EnvNumber("WW_UNDO_EXERCISE_SEEDS", 30);
    std::size_t edits = 0;
    for (int n = 0; n < seeds; ++n) {
        const auto seed = static_cast<std::uint32_t>(1000 + n);
        Exercise exercise(seed);
        for (int step = 0; step < steps; ++step) {
            const std::string broken = exercise.Next();
            ASSERT_EQ(broken, "") << "seed " << seed << ", step " << step
                                  << "\nlast steps: " << exercise.Log();
        }
        ASSERT_EQ(exercise.Finish(), "") << "seed " << seed;
        edits += exercise.EditsRecorded();
        ASSERT_EQ(exercise.TakeBackEverything(), "")
            << "seed " << seed << "\nlast steps: " << exercise.Log();
    }
    // Runs that recorded nothing would prove nothing.
    EXPECT_GT(edits, std::size_t(seeds));
}
