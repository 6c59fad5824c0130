// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditHistory.h"

#include <utility>

#include "model/Assert.h"
#include "model/CirObj.h"

// Holds one whole image, the state now, and two lists of patches that lead away from it, one for
// Undo and one for Redo. Recording an edit drops the redo list, pushes a patch leading back and
// trims the oldest steps. Undo and Redo share one swap, which applies the last patch of one list,
// pushes the way back on the other and makes the result the state now. If the circuit has drifted
// from the state held, the last patch is first rebuilt to lead from where the circuit is. The byte
// total must match the sizes stored in the steps.
KeptCircuit::KeptCircuit() = default;
KeptCircuit::KeptCircuit(std::unique_ptr<LCircuit> circuit, std::vector<LElement*> added)
    : Circuit(std::move(circuit)), Added(std::move(added)) {}
KeptCircuit::KeptCircuit(KeptCircuit&&) noexcept = default;
KeptCircuit& KeptCircuit::operator=(KeptCircuit&&) noexcept = default;
KeptCircuit::~KeptCircuit() = default;

std::size_t KeptCircuit::Size() const {
    return Circuit ? sizeof(LCircuit) + Circuit->ItemBytes() + Added.size() * sizeof(LElement*) : 0;
}

std::size_t EditHistory::SizeOf(const Step& step) {
    std::size_t size = step.Patch.Size() + step.Edit.size() +
                       step.Added.size() * sizeof(std::int32_t) + step.Kept.Size();
    for (const auto& label : step.Labels) {
        size += sizeof(label) + label.second.size();
    }
    return size;
}

void EditHistory::Push(std::deque<Step>& to, Step step) {
    // The size is stored with the step so that exactly this amount comes off bytes_ when the step
    // leaves or changes.
    step.Size = SizeOf(step);
    bytes_ += step.Size;
    to.push_back(std::move(step));
}

void EditHistory::LeadFrom(std::deque<Step>& steps, const CircuitImage& state) {
    // Something besides the edits changed the circuit (a clock ticked, a switch was set).
    if (steps.empty() || state.Bytes == now_.Image.Bytes) {
        return;
    }
    Step& last = steps.back();
    bytes_ -= last.Size;
    // ApplyTo rebuilds the step's own state from the old now, and Between makes the patch that
    // reaches it from the given state. If now is B, the step leads to A and the circuit is found
    // at C, the patch becomes C to A.
    last.Patch = ImagePatch::Between(state, last.Patch.ApplyTo(now_.Image));
    // More than a distance may separate the two states now, so the short way for moves no longer
    // holds.
    last.Moved.reset();
    last.Size = SizeOf(last);
    bytes_ += last.Size;
}

void EditHistory::Record(State before, CircuitImage after, Labels afterLabels, KeptCircuit kept,
                         std::optional<Shift> shift) {
    const bool asNow = before.Image.Bytes.empty();
    if (!asNow) {
        LeadFrom(undo_, before.Image);
    }
    // Worked out before the images are moved into Add. The patch makes the state before from the
    // state after.
    ImagePatch back = ImagePatch::Between(after, asNow ? now_.Image : before.Image);
    Add(std::move(before), std::move(after), std::move(back), std::move(afterLabels),
        std::move(kept), shift);
}

void EditHistory::RecordMove(State before, CircuitImage after, ImagePatch back, Shift shift) {
    WW_ASSERT(before.Image.Bytes.empty());
    Labels labels = now_.Labels;
    Add(std::move(before), std::move(after), std::move(back), std::move(labels), {}, shift);
}

void EditHistory::Add(State before, CircuitImage after, ImagePatch back, Labels afterLabels,
                      KeptCircuit kept, std::optional<Shift> shift) {
    for (const Step& step : redo_) {
        bytes_ -= step.Size;
    }
    redo_.clear();
    Step step{std::move(before.Edit),  std::move(back), std::move(before.Labels),
              std::move(before.Added), std::move(kept), {}};
    if (shift) {
        // Undo moves the items back.
        step.Moved = Shift{-shift->DX, -shift->DY};
    }
    Push(undo_, std::move(step));
    GiveBack(std::move(before.Image));
    GiveBack(std::exchange(now_.Image, std::move(after)));
    now_.Edit.clear();
    now_.Labels = std::move(afterLabels);
    now_.Added.clear();
    Trim();
}

const EditHistory::State& EditHistory::Undo(State& now) {
    return Swap(undo_, redo_, now);
}

const EditHistory::State& EditHistory::Redo(State& now) {
    return Swap(redo_, undo_, now);
}

const EditHistory::State& EditHistory::Swap(std::deque<Step>& from, std::deque<Step>& to,
                                            State& now) {
    // The list must not be empty; StepHistory asks CanUndo or CanRedo first.
    Step step = std::move(from.back());
    from.pop_back();
    bytes_ -= step.Size;
    CircuitImage target = step.Patch.ApplyTo(now_.Image, TakeSpare());
    const bool asNow = now.Image.Bytes.empty();
    if (!asNow) {
        // The last step of the other list leads from now_ as well, so it is rebuilt before now_ is
        // replaced.
        LeadFrom(to, now.Image);
    }
    // The way back is the step's own patch turned round, unless something besides the edits
    // changed the circuit.
    ImagePatch back =
        asNow ? step.Patch.Reverse(now_.Image, target) : ImagePatch::Between(target, now.Image);
    arrivedMove_.reset();
    std::optional<Shift> backMoved;
    if (asNow && step.Moved) {
        // A move keeps every item and changes no wire; the records that differ are those of
        // the moved items, in both directions.
        for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
            WW_ASSERT(target.Records[s].size() == now_.Image.Records[s].size());
        }
        WW_ASSERT(step.Patch.OwnRecords(CircuitImage::kWires).empty());
        arrivedMove_ = Move{*step.Moved, step.Patch.OwnRecords(CircuitImage::kElements),
                            step.Patch.OwnRecords(CircuitImage::kJunctions)};
        // An edit that moved items by (20, 0) has (-20, 0) in its undo step, and the redo step
        // made here gets (20, 0) again.
        backMoved = Shift{-step.Moved->DX, -step.Moved->DY};
    }
    // One edit lies between the two states, so the name stays the same. Kept is empty until
    // KeepLeft fills it.
    Push(to, {step.Edit, std::move(back), now.Labels, now.Added, {}, backMoved});
    stepped_ = &to;
    CircuitImage left = std::exchange(now_.Image, std::move(target));
    if (asNow) {
        now.Image = std::move(left);
    } else {
        GiveBack(std::move(left));
    }
    now_.Edit = std::move(step.Edit);
    now_.Labels = std::move(step.Labels);
    now_.Added = std::move(step.Added);
    arrived_ = std::move(step.Kept);
    return now_;
}

void EditHistory::KeepLeft(KeptCircuit left) {
    // Must follow an Undo or Redo directly: the step meant is the one that call pushed last.
    Step& step = stepped_->back();
    bytes_ -= step.Size;
    step.Kept = std::move(left);
    step.Size = SizeOf(step);
    bytes_ += step.Size;
}

void EditHistory::Trim() {
    // Redo is empty here: a new edit has just been recorded.
    while (undo_.size() > 1 && (undo_.size() > kMaxSteps || bytes_ > byteBudget_)) {
        // With 201 steps the oldest one goes. A single step stays even when it alone passes the
        // budget, so the latest edit can be undone.
        bytes_ -= undo_.front().Size;
        undo_.pop_front();
    }
}
