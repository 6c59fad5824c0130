// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditHistory.h"

#include <utility>

namespace {

// Keeps circuit states on two stacks. Record pushes onto undo_ and empties redo_; Undo and Redo
// share Swap, which pops one stack and pushes the present state onto the other. bytes_ is the sum
// of Size over both stacks, so each push or pop must adjust it.
std::size_t Size(const EditHistory::State& state) {
    std::size_t size =
        state.Bytes.size() + state.Added.size() * sizeof(std::int32_t) + state.Edit.size();
    for (const auto& label : state.Labels) {
        size += sizeof(label) + label.second.size();
    }
    return size;
}

}  // namespace

void EditHistory::Record(State before) {
    for (const State& state : redo_) {
        bytes_ -= Size(state);
    }
    redo_.clear();
    bytes_ += Size(before);
    undo_.push_back(std::move(before));
    Trim();
}

EditHistory::State EditHistory::Undo(State now) {
    return Swap(undo_, redo_, std::move(now), bytes_);
}

EditHistory::State EditHistory::Redo(State now) {
    return Swap(redo_, undo_, std::move(now), bytes_);
}

EditHistory::State EditHistory::Swap(std::deque<State>& from, std::deque<State>& to, State now,
                                     std::size_t& bytes) {
    // The stack must not be empty: callers ask CanUndo or CanRedo first.
    State target = std::move(from.back());
    from.pop_back();
    bytes -= Size(target);
    now.Edit = target.Edit;
    bytes += Size(now);
    to.push_back(std::move(now));
    return target;
}

void EditHistory::Trim() {
    // Redo is empty here: a new edit has just been recorded.
    while (undo_.size() > 1 && (undo_.size() > kMaxSteps || bytes_ > kByteBudget)) {
        // Counted off while the state still exists. With 201 small states one pass drops the
        // oldest and leaves 200.
        bytes_ -= Size(undo_.front());
        undo_.pop_front();
    }
}
