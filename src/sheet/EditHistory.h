// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/CircuitImage.h"

class LCircuit;
class LElement;

// A whole circuit taken off the sheet, and Undo Add's items in it, oldest first. Putting it back
// costs nothing, where making it again from its file costs as much as opening it.
struct KeptCircuit {
    std::unique_ptr<LCircuit> Circuit;
    std::vector<LElement*> Added;

    KeptCircuit();
    KeptCircuit(std::unique_ptr<LCircuit> circuit, std::vector<LElement*> added);
    KeptCircuit(KeptCircuit&&) noexcept;
    KeptCircuit& operator=(KeptCircuit&&) noexcept;
    ~KeptCircuit();
    // What it holds, roughly.
    std::size_t Size() const;
};

// The states of a circuit on either side of the edits made to it, as the bytes of its file, so
// that Undo and Redo put back exactly what a save would have written. Only the state now is
// kept whole; each step holds what differs between its state and the one next to it. The oldest
// steps go first once there are more than kMaxSteps or their bytes pass the budget; the last
// step stays.
class EditHistory {
  public:
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kByteBudget = std::size_t{512} << 20;

    // The labels, which the file does not hold, by element identifier.
    using Labels = std::vector<std::pair<std::int32_t, std::string>>;

    // A state, named by the edit that leads from it (undo) or to it (redo). One whose image is
    // empty stands for the state the history holds now: the circuit has not changed since the
    // history last recorded or stepped, and saving it again would give the same bytes.
    struct State {
        std::string Edit;
        CircuitImage Image;
        EditHistory::Labels Labels;
        // The identifiers Undo Add would take back, oldest first.
        std::vector<std::int32_t> Added;
    };

    // An edit that only moved items, every one by the same distance.
    struct Shift {
        std::int32_t DX = 0;
        std::int32_t DY = 0;
    };
    // How Undo or Redo of such an edit gets to its state from the state now: the items of the
    // records at these indices, element and junction records, move by the distance.
    struct Move {
        Shift By;
        std::vector<std::uint32_t> Elements;
        std::vector<std::uint32_t> Junctions;
    };

    explicit EditHistory(std::size_t byteBudget = kByteBudget) : byteBudget_(byteBudget) {}

    // The state before a new edit and the file and labels after it; what could be redone is
    // gone. The circuit before, where the edit kept it whole (Clear Circuit keeps the one it
    // takes away), stays with the step until it is undone, or goes.
    // A shift says that the edit only moved items by it.
    void Record(State before, CircuitImage after, Labels afterLabels = {}, KeptCircuit kept = {},
                std::optional<Shift> shift = {});
    // An edit from the state the history holds that only moved items, by shift; back makes that
    // state from after.
    void RecordMove(State before, CircuitImage after, ImagePatch back, Shift shift);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The edit Undo or Redo would take back or make again; empty when there is none.
    std::string UndoEdit() const { return undo_.empty() ? std::string() : undo_.back().Edit; }
    std::string RedoEdit() const { return redo_.empty() ? std::string() : redo_.back().Edit; }
    // Hands back the state to go to, which the history then holds as the state now, and keeps
    // now, named alike, for the way back. An empty image of now gets the image it stood for.
    const State& Undo(State& now);
    const State& Redo(State& now);
    // Whether the state Undo or Redo would go to is a kept circuit.
    bool UndoKeepsCircuit() const { return !undo_.empty() && undo_.back().Kept.Circuit; }
    bool RedoKeepsCircuit() const { return !redo_.empty() && redo_.back().Kept.Circuit; }
    // After an Undo or Redo to a kept circuit: that circuit, given up by the history, which then
    // keeps the circuit the sheet leaves for the way back.
    KeptCircuit TakeKept() { return std::move(arrived_); }
    // After an Undo or Redo from the state the history holds of an edit that only moved items:
    // the move that makes the circuit the state gone to, where making it from its file would
    // read every moved item again.
    std::optional<Move> TakeMove() { return std::exchange(arrivedMove_, std::nullopt); }
    void KeepLeft(KeptCircuit left);
    // The image and labels of the state now; empty before the first edit.
    const CircuitImage& Image() const { return now_.Image; }
    const Labels& LabelsNow() const { return now_.Labels; }
    // An image no longer needed keeps its buffers for the next one made: a large circuit's file
    // costs more to allocate afresh than to write.
    CircuitImage TakeSpare() { return std::move(spare_); }
    void GiveBack(CircuitImage image) {
        if (image.Bytes.capacity() > spare_.Bytes.capacity()) {
            spare_ = std::move(image);
        }
    }
    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }
    // What the steps hold, besides the file of the state now.
    std::size_t Bytes() const { return bytes_; }

  private:
    struct Step {
        std::string Edit;
        // Makes the step's state from the one next to it, nearer the state now.
        ImagePatch Patch;
        EditHistory::Labels Labels;
        std::vector<std::int32_t> Added;
        KeptCircuit Kept;
        // The distance the step's state lies from the one next to it, where only that differs.
        std::optional<Shift> Moved;
        std::size_t Size = 0;
    };

    static std::size_t SizeOf(const Step& step);
    void Add(State before, CircuitImage after, ImagePatch back, Labels afterLabels,
             KeptCircuit kept, std::optional<Shift> shift);
    void Push(std::deque<Step>& to, Step step);
    // The last step of a list leads from now_; once the circuit is at another state, from that.
    void LeadFrom(std::deque<Step>& steps, const CircuitImage& state);
    const State& Swap(std::deque<Step>& from, std::deque<Step>& to, State& now);
    void Trim();

    std::size_t byteBudget_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    // The circuit the last Undo or Redo went to, where it was kept.
    KeptCircuit arrived_;
    std::optional<Move> arrivedMove_;
    // The list the last Undo or Redo put its step back on.
    std::deque<Step>* stepped_ = nullptr;
    // The state the last step of either list leads from; only its file once an edit made it.
    State now_;
    CircuitImage spare_;
    std::size_t bytes_ = 0;
};
