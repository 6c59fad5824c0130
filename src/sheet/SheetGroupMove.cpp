// SPDX-License-Identifier: GPL-3.0-or-later
// Moving a selection as one, by a drag or by the arrow keys, and the selection of one wire.
#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "SheetEditor.h"
#include "elements/Kinds.h"

namespace {

// A click that wanders this far from its press still picks the wire under it.
constexpr int kClickReach = 2;

// How far a shift may go each way while every item stays where scrolling reaches it: an
// element's box within the sheet, a junction's dot of two pixels around its point too. An item
// that lay past an edge already (a file may hold one) may come closer but goes no further.
struct ShiftRange {
    long long Low = std::numeric_limits<int>::min();
    long long High = std::numeric_limits<int>::max();

    void Keep(long long at, long long size) {
        const long long last = std::max(0LL, SheetEditor::kSheetSize - size);
        Low = std::max(Low, std::min(-at, 0LL));
        High = std::min(High, std::max(last - at, 0LL));
    }
    int Limit(int shift) const { return static_cast<int>(std::clamp<long long>(shift, Low, High)); }
};

constexpr int kDotRadius = 2;

}  // namespace

// ---- Dragging -------------------------------------------------------------------------------

bool SheetEditor::PressOnSelection(int sx, int sy) {
    if (state_ != esIdle || running_ || !selection_ || selection_->size() < 2 ||
        host_.SelectedElementKind() == kWireKind) {
        return false;
    }
    // The item a press would move alone, found as it would be.
    LElement* hit = circuit_->JunctionAt(sx, sy);
    if (hit == nullptr) {
        hit = circuit_->GateAt(sx, sy);
    }
    if (hit == nullptr || !IsSelected(hit)) {
        return false;
    }
    // Nothing is drawn until the pointer moves: a click ends the selection as before.
    drawnOverSeen_ = drawnOver_;
    groupGrip_ = hit;
    groupPressX_ = sx;
    groupPressY_ = sy;
    state_ = esMovingSelection;
    return true;
}

void SheetEditor::StartMovingSelection() {
    BeginEdit("Move");
    groupMoved_ = true;
    groupShiftX_ = 0;
    groupShiftY_ = 0;
    Canvas& canvas = host_.SheetCanvas();
    std::unordered_set<const LWire*> seen;
    const auto take = [this, &seen](const LConnection* connection) {
        for (LWire* wire : connection->Wires()) {
            if (seen.insert(wire).second) {
                groupWires_.push_back(wire);
            }
        }
    };
    const Sight sight(canvas, OffX(), OffY());
    for (LElement* item : *selection_) {
        // As a single move shows its item at home, the items show their normal look there.
        MarkSelected(canvas, sight, item, false);
        if (auto* gate = item->AsGate()) {
            groupItems_.push_back({gate, nullptr, gate->X, gate->Y});
            for (const LConnection* pin : gate->Inputs()) {
                take(pin);
            }
            for (const LConnection* pin : gate->Outputs()) {
                take(pin);
            }
        } else if (auto* junction = item->AsConnection()) {
            groupItems_.push_back({nullptr, junction, junction->X, junction->Y});
            take(junction);
        }
    }
    InvertSelectionGhosts(canvas);
}

void SheetEditor::MoveSelection(int sx, int sy) {
    if (!groupMoved_) {
        if (sx == groupPressX_ && sy == groupPressY_) {
            return;
        }
        StartMovingSelection();
    }
    Canvas& canvas = host_.SheetCanvas();
    InvertSelectionGhosts(canvas);
    PlaceSelection(sx - groupPressX_, sy - groupPressY_);
    InvertSelectionGhosts(canvas);
    host_.MarkModified();
}

void SheetEditor::DropMovedSelection() {
    if (!groupMoved_) {
        // A click on a selected item does what it does on any item.
        LElement* grip = groupGrip_;
        EndMovingSelection();
        ClearSelection();
        if (auto* junction = grip->AsConnection()) {
            StartMovingJunction(junction);
            DropMovedJunction();
        } else if (auto* gate = grip->AsGate()) {
            StartMovingElement(gate);
            DropMovedElement();
        }
        return;
    }
    // The group lands whole: an item held at the edge holds the others back with it.
    const int shiftX = groupShiftX_;
    const int shiftY = groupShiftY_;
    PlaceSelection(0, 0);
    const auto [dx, dy] = ShiftOnSheet(shiftX, shiftY);
    PlaceSelection(dx, dy);
    EndMovingSelection();
    CommitEdit(EditHistory::Shift{dx, dy});
    host_.Repaint();
}

void SheetEditor::GiveUpMovingSelection() {
    if (groupMoved_) {
        Canvas& canvas = host_.SheetCanvas();
        InvertSelectionGhosts(canvas);
        PlaceSelection(0, 0);
        const Sight sight(canvas, OffX(), OffY());
        for (const MovingItem& moving : groupItems_) {
            MarkSelected(
                canvas, sight,
                moving.Gate != nullptr ? static_cast<LElement*>(moving.Gate) : moving.Junction);
        }
        openEdit_.reset();
    }
    EndMovingSelection();
}

void SheetEditor::EndMovingSelection() {
    if (state_ == esMovingSelection) {
        state_ = esIdle;
    }
    groupGrip_ = nullptr;
    groupMoved_ = false;
    groupItems_.clear();
    groupWires_.clear();
}

void SheetEditor::DrawMovingSelection(Canvas& canvas) {
    // As the inverted steps left the sheet: the items at home in their normal look, their
    // ghosts where the pointer took them.
    const int shiftX = groupShiftX_;
    const int shiftY = groupShiftY_;
    PlaceSelection(0, 0);
    circuit_->DrawAll(canvas, OffX(), OffY(), Values());
    PlaceSelection(shiftX, shiftY);
    InvertSelectionGhosts(canvas);
}

void SheetEditor::InvertSelectionGhosts(Canvas& canvas) const {
    const int offX = OffX();
    const int offY = OffY();
    for (const MovingItem& moving : groupItems_) {
        if (moving.Gate != nullptr) {
            moving.Gate->Draw(canvas, offX, offY, true);
        } else {
            moving.Junction->DrawDot(canvas, offX, offY, true);
        }
    }
    for (const LWire* wire : groupWires_) {
        wire->Draw(canvas, offX, offY, true, Values());
    }
}

void SheetEditor::PlaceSelection(int dx, int dy) {
    groupShiftX_ = dx;
    groupShiftY_ = dy;
    for (const MovingItem& moving : groupItems_) {
        if (moving.Gate != nullptr) {
            moving.Gate->Place(moving.X + dx, moving.Y + dy, false);
        } else {
            moving.Junction->SetPosition(moving.X + dx, moving.Y + dy);
        }
    }
}

std::pair<int, int> SheetEditor::ShiftOnSheet(int dx, int dy) const {
    ShiftRange across;
    ShiftRange down;
    for (const LElement* item : *selection_) {
        if (const auto* gate = item->AsGate()) {
            across.Keep(gate->X, gate->Width);
            down.Keep(gate->Y, gate->Height);
        } else {
            across.Keep(item->X - kDotRadius, 2 * kDotRadius + 1);
            down.Keep(item->Y - kDotRadius, 2 * kDotRadius + 1);
        }
    }
    return {across.Limit(dx), down.Limit(dy)};
}

// ---- Arrow keys -----------------------------------------------------------------------------

bool SheetEditor::NudgeSelection(int key, bool shift) {
    const int step = shift ? 10 : 1;
    int dx = 0;
    int dy = 0;
    switch (key) {
        case skLeft:
            dx = -step;
            break;
        case skRight:
            dx = step;
            break;
        case skUp:
            dy = -step;
            break;
        case skDown:
            dy = step;
            break;
        default:
            return false;
    }
    if (!selection_ || selection_->empty() || leftDown_ || Dragging()) {
        return false;
    }
    std::tie(dx, dy) = ShiftOnSheet(dx, dy);
    if (dx == 0 && dy == 0) {
        return true;
    }
    BeginEdit("Move");
    for (LElement* item : *selection_) {
        if (auto* gate = item->AsGate()) {
            gate->Place(gate->X + dx, gate->Y + dy, false);
        } else if (auto* junction = item->AsConnection()) {
            junction->SetPosition(junction->X + dx, junction->Y + dy);
        }
    }
    host_.MarkModified();
    CommitEdit(EditHistory::Shift{dx, dy});
    host_.Repaint();
    return true;
}

// ---- One wire -------------------------------------------------------------------------------

void SheetEditor::SelectWireAt(int sx, int sy) {
    const Rect band = BandRect();
    if (band.Right - band.Left > kClickReach || band.Bottom - band.Top > kClickReach) {
        return;
    }
    selectedWire_ = circuit_->WireAt(sx, sy);
    if (selectedWire_ != nullptr) {
        InvertWireMark(host_.SheetCanvas());
    }
}

// Dotted, as a ghost is, by inverting every other pixel of its line.
void SheetEditor::InvertWireMark(Canvas& canvas) const {
    selectedWire_->Draw(canvas, OffX(), OffY(), true, false);
}
