// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "elements/Kinds.h"
#include "model/CircuitFileError.h"
#include "sheet/SheetEditor.h"

// What the random editing runs on a sheet window and on the editor with no window share: the
// planning of gestures (placing, wiring with bends, a drag, a band, a pop-up menu, the
// clipboard) turned into steps aimed at what is on the sheet, at points in window coordinates
// of the type the acting half uses; the count of what the steps placed and took away, so that a
// run shows it did more than poke at an empty sheet; the check of a saved file. Every choice
// comes from one generator, which the acting half draws on too, so that a seed always makes the
// same run; points are made with braces, which draw their coordinates in order, x first. Act
// names the steps; it has at least the ones planned here.
template <class Point, class Act>
class RandomEditing {
  public:
    struct Step {
        Act What;
        Point At;
        int Kind = 0;
    };
    struct Placements {
        int Drops = 0;
        int Wires = 0;
        int Bends = 0;
        int Removals = 0;
    };

    std::size_t Items() const {
        return Circuit().Gates().size() + Circuit().Connections().size() + Circuit().Wires().size();
    }

  protected:
    explicit RandomEditing(std::uint32_t seed) : rng_(seed) {}
    ~RandomEditing() = default;

    // Queues the steps of one gesture, at least one.
    virtual void Plan() = 0;
    // The sheet aimed at, and the window onto it.
    virtual const LCircuit& Circuit() const = 0;
    virtual const SheetEditor& Editor() const = 0;
    virtual std::pair<int, int> WindowSize() const = 0;
    virtual Point Client(const LElement* item) const = 0;
    // Where a gesture could be broken into between its steps: nothing comes by default.
    virtual void BreakIn() {}

    // Empty when a saved file loads into loaded, holds no unplaced element, saves again to the
    // same bytes and is sound; otherwise what is wrong.
    static std::string LoadSaved(const std::vector<std::uint8_t>& bytes, LCircuit& loaded) {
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

    // The next step; now and then a new gesture starts in the middle of one.
    Step NextStep() {
        if (queue_.empty() || Chance(0.08)) {
            Plan();
        }
        const Step step = queue_.front();
        queue_.pop_front();
        return step;
    }
    void Add(Act what, Point at = {}, int kind = 0) { queue_.push_back({what, at, kind}); }

    // What is placed on the sheet, leaving out what waits or is being drawn.
    struct Counts {
        std::size_t Gates;
        std::size_t Wires;
        std::size_t Junctions;
    };
    Counts Count() const {
        const LCircuit& c = Circuit();
        std::size_t junctions = 0;
        for (const LConnection* x : c.Connections()) {
            junctions += x->IsJunction && x != Editor().PendingJunction() ? 1 : 0;
        }
        return {c.Gates().size() - (Editor().PendingElement() != nullptr ? 1 : 0),
                c.Wires().size() - (Editor().RubberWire() != nullptr ? 1 : 0), junctions};
    }
    // What a step did, from the counts before and after it.
    static void Tell(Placements& done, const Counts& before, const Counts& after) {
        done.Drops += after.Gates > before.Gates ? 1 : 0;
        done.Wires += after.Wires > before.Wires && after.Junctions == before.Junctions ? 1 : 0;
        done.Bends += after.Junctions > before.Junctions && after.Wires > before.Wires ? 1 : 0;
        done.Removals += after.Gates < before.Gates || after.Wires < before.Wires ? 1 : 0;
    }

    std::mt19937& Random() { return rng_; }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    // An index into the weights, each as often as its weight says.
    template <std::size_t N>
    int Weighted(const double (&weights)[N]) {
        return std::discrete_distribution<int>(std::begin(weights), std::end(weights))(rng_);
    }
    static int KindCount() { return static_cast<int>(ww::kinds::All().size()); }
    int AnyKind() { return Number(1, KindCount()); }
    // Any kind but the junction and the wire, whose codes follow each other.
    int ElementKind() {
        const int code = Number(1, KindCount() - 2);
        return code >= kJunctionKind ? code + 2 : code;
    }

    Point Anywhere() {
        const auto [width, height] = WindowSize();
        return Point{Number(0, width - 1), Number(0, height - 1)};
    }
    // A pin or junction, within reach of its hit test most of the time.
    Point NearConnection() {
        std::vector<const LConnection*> all;
        for (const LConnection* x : Circuit().Connections()) {
            if (x->X != kUnplaced && x != Editor().WireEnd()) {
                all.push_back(x);
            }
        }
        if (all.empty()) {
            return Anywhere();
        }
        const LConnection* x = all[std::size_t(Number(0, int(all.size()) - 1))];
        return Client(x) + Point{Number(-3, 3), Number(-3, 3)};
    }
    Point OnElement() {
        std::vector<const LGate*> all;
        for (const LGate* g : Circuit().Gates()) {
            if (g->X != kUnplaced) {
                all.push_back(g);
            }
        }
        if (all.empty()) {
            return Anywhere();
        }
        const LGate* g = all[std::size_t(Number(0, int(all.size()) - 1))];
        return Client(g) + Point{Number(0, g->Width), Number(0, g->Height)};
    }
    Point Near(Point p) { return p + Point{Number(-40, 40), Number(-40, 40)}; }

    // The palette let go and Esc: nothing waits to be placed or wired.
    void LetGo() {
        Add(Act::Palette, {}, 0);
        Add(Act::Escape);
    }
    void Click(Point at) {
        Add(Act::Move, at);
        Add(Act::LeftPress, at);
        Add(Act::LeftRelease, at);
    }
    // Pressed at one point, let go at the other, by way of the point halfway.
    void Drag(Point from, Point to) {
        Add(Act::Move, from);
        Add(Act::LeftPress, from);
        Add(Act::Move, (from + to) / 2);
        BreakIn();
        Add(Act::Move, to);
        Add(Act::LeftRelease, to);
    }
    // A band around a point on an element, reaching 15 to reach pixels beyond it on each side.
    void BandAround(int reach) {
        const Point centre = OnElement();
        const Point from = centre - Point{Number(15, reach), Number(15, reach)};
        const Point to = centre + Point{Number(15, reach), Number(15, reach)};
        Add(Act::Move, from);
        Add(Act::LeftPress, from);
        Add(Act::Move, to);
        Add(Act::LeftRelease, to);
    }

    // The gestures both windows make alike.
    void PlanPlace() {
        const int kind = Chance(0.25) ? kJunctionKind : ElementKind();
        const bool palette = Chance(0.5);
        Add(palette ? Act::Palette : Act::MenuKind, {}, kind);
        for (int i = palette ? Number(1, 3) : 1; i > 0; --i) {
            Click(Anywhere());
        }
    }
    void PlanWire() {
        Add(Chance(0.5) ? Act::Palette : Act::MenuKind, {}, kWireKind);
        const Point from = NearConnection();
        Add(Act::Move, from);
        Add(Act::LeftPress, from);
        Point at = from;
        for (int bends = Number(0, 2); bends > 0; --bends) {
            at = Near(at);
            Add(Act::Move, at);
            Add(Act::RightPress, at);
            Add(Act::RightRelease, at);
        }
        BreakIn();
        const Point to = Chance(0.85) ? NearConnection() : Anywhere();
        Add(Act::Move, (at + to) / 2);
        Add(Act::Move, to);
        Add(Act::LeftRelease, to);
    }
    void PlanPopup() {
        const Point at = OnElement();
        Add(Act::Move, at);
        Add(Act::RightPress, at);
        Add(Act::RightRelease, at);
    }
    // Undo Add a few times, or a band around something, then Delete Selection.
    void PlanRemove() {
        if (Chance(0.5)) {
            for (int i = Number(1, 3); i > 0; --i) {
                Add(Act::Undo);
            }
            return;
        }
        LetGo();
        BandAround(60);
        Add(Act::Delete);
    }
    // A band around something, then Cut, Copy or Duplicate, and a paste somewhere.
    void PlanClipboard() {
        LetGo();
        BandAround(80);
        constexpr Act kCommands[] = {Act::Cut, Act::Copy, Act::Duplicate};
        Add(kCommands[Number(0, 2)]);
        BreakIn();
        if (Chance(0.7)) {
            Add(Act::Paste, Anywhere());
        }
    }
    // One act, weighted in the order of Act, before whatever was planned.
    template <std::size_t N>
    void PlanSingle(const double (&weights)[N]) {
        const auto what = static_cast<Act>(Weighted(weights));
        queue_.push_front({what, Chance(0.5) ? NearConnection() : Anywhere(),
                           what == Act::Palette && Chance(0.3) ? 0 : AnyKind()});
    }

  private:
    std::mt19937 rng_;
    std::deque<Step> queue_;
};
