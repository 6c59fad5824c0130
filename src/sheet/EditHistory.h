// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

// The states of a circuit on either side of the edits made to it, as the bytes of its file, so
// that Undo and Redo put back exactly what a save would have written. The oldest steps go first
// once there are more than kMaxSteps or their bytes pass kByteBudget; the last step stays.
class EditHistory {
  public:
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kByteBudget = std::size_t{512} << 20;

    // A state, named by the edit that leads from it (undo) or to it (redo).
    struct State {
        std::string Edit;
        std::vector<std::uint8_t> Bytes;
        // The labels, which the file does not hold, by element identifier.
        std::vector<std::pair<std::int32_t, std::string>> Labels;
        // The identifiers Undo Add would take back, oldest first.
        std::vector<std::int32_t> Added;
    };

    // The state before a new edit; what could be redone is gone.
    void Record(State before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The edit Undo or Redo would take back or make again; empty when there is none.
    std::string UndoEdit() const { return undo_.empty() ? std::string() : undo_.back().Edit; }
    std::string RedoEdit() const { return redo_.empty() ? std::string() : redo_.back().Edit; }
    // Hands back the state to go to and keeps now, named alike, for the way back.
    State Undo(State now);
    State Redo(State now);
    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }
    std::size_t Bytes() const { return bytes_; }

  private:
    void Trim();
    static State Swap(std::deque<State>& from, std::deque<State>& to, State now,
                      std::size_t& bytes);

    std::deque<State> undo_;
    std::deque<State> redo_;
    std::size_t bytes_ = 0;
};
