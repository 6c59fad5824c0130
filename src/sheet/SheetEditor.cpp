// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetEditor.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "OnSheet.h"
#include "elements/Kinds.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/RAMChip.h"
#include "elements/SwitchGate.h"
#include "model/Assert.h"

namespace {

// Turns presses, moves, releases and keys into edits of a circuit, with a single editing state
// that says what the pointer is doing. An item being placed or a wire being drawn is already in
// the circuit, and is left out of saved images until it is dropped. A change runs between
// BeginEdit, which takes the state before, and CommitEdit, which compares it with the state after
// and records a step if they differ. Undo and Redo then move items, rebuild them from an image or
// swap in a kept circuit. The circuit's removal notice clears the pointers held here, so that none
// outlives its item.
constexpr int kEscape = 27;
// The limit of Undo Add's list, which is separate from the edit history and its own limit.
constexpr std::size_t kUndoLimit = 100;

// Wiring is not in the list, because that state also covers waiting for a wire to start; Dragging
// adds the wire being drawn.
bool IsDrag(TEditState state) {
    return state == esMovingJunction || state == esMovingElement || state == esSelectingArea ||
           state == esMovingSelection;
}

}  // namespace

using ww::KeepOnSheet;

SheetEditor::SheetEditor(EditorHost& host, LCircuit& circuit) : host_(host), circuit_(&circuit) {
    Attach(circuit);
    // The circuit as handed over counts as saved, so undoing back to it clears the modified mark.
    savedBytes_ = Snapshot();
}

SheetEditor::~SheetEditor() {
    // The notice holds a pointer to this editor, so the circuit must not call it after the editor
    // is gone.
    circuit_->OnRemove = nullptr;
}

void SheetEditor::Attach(LCircuit& circuit) {
    circuit_ = &circuit;
    // The history's image describes the circuit before this one. Without a recorded generation the
    // next state is saved in full and not taken from the history.
    recordedGeneration_.reset();
    recordedItemsKept_ = false;
    circuit_->OnRemove = [this](const LElement* item) { ForgetItem(item); };
    undoHistory_.clear();
    // Words are kept by identifier, and the same number may belong to another chip in the new
    // circuit.
    removedWords_.clear();
}

// Every item goes with the circuit, so nothing is removed one by one; a placement or drag in
// progress is given up with them.
void SheetEditor::Forget() {
    // The old circuit may live on in the history and be destroyed much later; its removals must
    // not reach the editor by then.
    circuit_->OnRemove = nullptr;
    // Wiring as a state survives a change of circuit; just the wire being drawn is forgotten.
    const bool wiring = state_ == esWiring;
    pendingElement_ = nullptr;
    pendingJunction_ = nullptr;
    hitElement_ = nullptr;
    dragJunction_ = nullptr;
    popupRAM_ = nullptr;
    popupPROM_ = nullptr;
    selectedWire_ = nullptr;
    EndMovingSelection();
    ForgetWire();
    if (!wiring && state_ != esIdle) {
        state_ = esIdle;
        statusText_.clear();
        ShowStatus();
        // A palette placement starts afresh at the next move.
        paletteArmed_ = true;
    }
}

// Swaps whole circuits between the sheet and the caller, each with its Undo Add list. The
// selection is not dropped here, so callers clear it first.
KeptCircuit SheetEditor::PutInPlace(KeptCircuit next) {
    Forget();
    // The reference is taken before the pointer is moved into the host; the circuit itself stays
    // at its address.
    LCircuit& circuit = *next.Circuit;
    KeptCircuit left{host_.SwapCircuit(std::move(next.Circuit)), std::move(undoHistory_)};
    Attach(circuit);
    // Comes after Attach, which clears the list.
    undoHistory_ = std::move(next.Added);
    return left;
}

// Whatever the circuit removes, by whichever command, leaves every reference the editor holds.
void SheetEditor::ForgetItem(const LElement* item) {
    std::erase(undoHistory_, item);
    if (const auto* ram = dynamic_cast<const LRAMChip*>(item)) {
        if (ram->Storage == ww::ChipStorage{}) {
            // An empty chip also removes words kept earlier under its identifier, or a later
            // Restore would bring back outdated contents.
            removedWords_.erase(ram->ID);
        } else {
            // The file does not carry a RAM's words, so they are set aside here for Restore to put
            // back if the chip is made again.
            removedWords_[ram->ID] = ram->Storage;
        }
    }
    if (restoring_ != nullptr) {
        // Restore must not look at entries whose items are gone. The cast just matches the set's
        // key type; the item is not changed through it.
        restoring_->erase(const_cast<LElement*>(item));
    }
    // The host hears of it when the last selected item goes, not at each removal.
    if (selection_ && std::erase(*selection_, item) != 0 && selection_->empty()) {
        host_.SelectionChanged();
    }
    if (item == hoverConnection_ || item == wireTarget_) {
        // Tested before the references are dropped below, since afterwards they would no longer
        // equal the item.
        overConnection_ = false;
    }
    const auto drop = [item](auto*& reference) {
        if (reference == item) {
            reference = nullptr;
        }
    };
    drop(pendingElement_);
    drop(rubberWire_);
    drop(pendingJunction_);
    drop(hoverConnection_);
    drop(wireStart_);
    drop(wireEnd_);
    drop(wireTarget_);
    drop(hitElement_);
    drop(dragJunction_);
    drop(popupRAM_);
    drop(popupPROM_);
    drop(selectedWire_);
    drop(groupGrip_);
    if (!groupItems_.empty()) {
        std::erase_if(groupItems_, [item](const MovingItem& moving) {
            return moving.Gate == item || moving.Junction == item;
        });
        std::erase(groupWires_, item);
    }
}

void SheetEditor::ShowStatus() {
    host_.SetStatusText(statusText_);
}

bool SheetEditor::IsSelected(const LElement* item) const {
    return selection_ &&
           std::find(selection_->begin(), selection_->end(), item) != selection_->end();
}

// The band may be drawn in any direction. From (50, 80) to (20, 100) it gives left 20, top 80,
// right 50, bottom 100.
Rect SheetEditor::BandRect() const {
    return {std::min(bandStartX_, bandEndX_), std::min(bandStartY_, bandEndY_),
            std::max(bandStartX_, bandEndX_), std::max(bandStartY_, bandEndY_)};
}

bool SheetEditor::Dragging() const {
    return IsDrag(state_) || rubberWire_ != nullptr;
}

// ---- Placement ------------------------------------------------------------------------------

void SheetEditor::StartPlacing(int kind) {
    // Callers hand over the result of PutPlacementAside untested, so a code without an entry
    // starts nothing.
    const ElementKind* entry = ww::kinds::Find(kind);
    if (entry == nullptr) {
        return;
    }
    if (kind == kJunctionKind) {
        // The junction joins the circuit at once, before it has a place. Saving and Select All
        // therefore have to skip it while it waits.
        pendingJunction_ = circuit_->NewConnection();
        pendingJunction_->IsJunction = true;
        state_ = esPlacingJunction;
    } else if (kind == kWireKind) {
        state_ = esWiring;
        // A pointer already resting on a pin can start the wire without moving first.
        const std::optional<std::pair<int, int>> pointer = host_.PointerOnSheet();
        hoverConnection_ =
            pointer ? circuit_->ConnectionAt(pointer->first, pointer->second, nullptr) : nullptr;
        overConnection_ = hoverConnection_ != nullptr;
        host_.SetCrossPointer(overConnection_);
    } else {
        // Like a waiting junction, the element is already among the circuit's gates, and
        // AbandonPlacement has to remove it again.
        pendingElement_ = entry->Create(*circuit_);
        state_ = esPlacingElement;
    }
    statusText_ = entry->StatusText;
    ShowStatus();
}

void SheetEditor::BeginPlacement(int kind) {
    AbandonPlacement();
    StartPlacing(kind);
}

void SheetEditor::AbandonPlacement() {
    // The drag ends first, because giving it up needs the state that is cleared below.
    GiveUpDrag();
    if (state_ == esPlacingElement && pendingElement_ != nullptr) {
        circuit_->RemoveGate(pendingElement_);
    } else if (state_ == esPlacingJunction && pendingJunction_ != nullptr) {
        circuit_->RemoveConnection(pendingJunction_);
    }
    pendingElement_ = nullptr;
    pendingJunction_ = nullptr;
    state_ = esIdle;
    statusText_.clear();
    ShowStatus();
}

void SheetEditor::PaletteStep() {
    const int kind = host_.SelectedElementKind();
    if (kind == 0) {
        // With nothing chosen in the palette, the next choice may start a placement, even one of
        // the same kind as before.
        paletteArmed_ = true;
        return;
    }
    // Being armed allows one placement. Without this flag each move after a drop would create
    // another item; a new kind, or the end of a gesture, arms it again.
    if (kind != lastPaletteKind_) {
        paletteArmed_ = true;
    }
    lastPaletteKind_ = kind;
    // A drag in progress ends first; the placement starts at the first move after it.
    if (!paletteArmed_ || Dragging()) {
        return;
    }
    if (state_ == esPlacingElement || state_ == esPlacingJunction) {
        AbandonPlacement();
    }
    if (kind == kWireKind) {
        // The choice is taken back so that wiring starts once. EndGesture sets it again while the
        // palette's Wire button is down.
        host_.SetSelectedElementKind(0);
    }
    StartPlacing(kind);
    paletteArmed_ = false;
}

void SheetEditor::DropPending(int sx, int sy) {
    Canvas& canvas = host_.SheetCanvas();
    if (state_ == esPlacingElement && pendingElement_ != nullptr) {
        // The edit opens while the item still counts as waiting, so the state before is saved
        // without it.
        BeginEdit("Place");
        RecordAdded(pendingElement_);
        pendingElement_->Place(sx, sy, true);
        KeepOnSheet(*pendingElement_);
        pendingElement_->Draw(canvas, OffX(), OffY(), false);
        host_.MarkModified();
    } else if (state_ == esPlacingJunction && pendingJunction_ != nullptr) {
        BeginEdit("Place");
        RecordAdded(pendingJunction_);
        pendingJunction_->SetPosition(sx, sy);
        KeepOnSheet(*pendingJunction_);
        pendingJunction_->DrawDot(canvas, OffX(), OffY(), false);
        host_.MarkModified();
    }
    // Cleared before CommitEdit: an item still pending would be left out of the state after, and
    // the placement would look like no change.
    pendingElement_ = nullptr;
    pendingJunction_ = nullptr;
    state_ = esIdle;
    CommitEdit();
}

// Removes a waiting item and returns its kind, so that the caller can start it again with
// StartPlacing once its own edit is recorded. Waiting for a wire to start gives 0 and that state
// goes on.
int SheetEditor::PutPlacementAside() {
    // A moved item goes home first, so that the file does not hold its ghost's place.
    GiveUpDrag();
    int kind = 0;
    if (state_ == esPlacingElement && pendingElement_ != nullptr) {
        const ElementKind* entry =
            ww::kinds::ForRecord(pendingElement_->ClassName(), pendingElement_->InputCount);
        kind = entry != nullptr ? entry->Code : 0;
    } else if (state_ == esPlacingJunction) {
        kind = kJunctionKind;
    }
    if (kind != 0) {
        AbandonPlacement();
    }
    if (rubberWire_ != nullptr) {
        DropRubberWire();
    }
    return kind;
}

// Does not remove a waiting item; a caller in a placing state removes it first.
void SheetEditor::GoIdle() {
    state_ = esIdle;
    hoverConnection_ = nullptr;
    overConnection_ = false;
    host_.SetCrossPointer(false);
    statusText_.clear();
    ShowStatus();
}

bool SheetEditor::Key(int key, bool shift) {
    if (key != kEscape) {
        // Keys other than Esc belong to the selection, and their result is that of NudgeSelection.
        return NudgeSelection(key, shift);
    }
    if (state_ == esMovingSelection) {
        GiveUpDrag();
    } else if (state_ == esPlacingElement) {
        if (pendingElement_ != nullptr) {
            // The removal notice clears pendingElement_, which must be null once the state is
            // idle.
            circuit_->RemoveGate(pendingElement_);
        }
        GoIdle();
    } else if (state_ == esPlacingJunction) {
        if (pendingJunction_ != nullptr) {
            circuit_->RemoveConnection(pendingJunction_);
        }
        // Esc during the drawing of a wire falls through all the branches: the wire ends with the
        // release of the button.
        GoIdle();
    } else if (state_ == esWiring && rubberWire_ == nullptr) {
        GoIdle();
    }
    return false;
}

void SheetEditor::RecordAdded(LElement* item) {
    // The 101st entry pushes out the oldest; its item stays in the circuit and just can't be taken
    // back by Undo Add.
    if (undoHistory_.size() >= kUndoLimit) {
        undoHistory_.erase(undoHistory_.begin());
    }
    undoHistory_.push_back(item);
}

// Takes away the item added last. This is an edit of its own, so Undo can bring the item back,
// whereas Undo Add has no way forward.
void SheetEditor::UndoAdd() {
    GiveUpDrag();
    Canvas& canvas = host_.SheetCanvas();
    const int offX = OffX();
    const int offY = OffY();
    if (!undoHistory_.empty()) {
        BeginEdit("Removal");
        // The removal takes the entry, and those of the wires that go along, out of the history.
        LElement* item = undoHistory_.back();
        if (auto* gate = item->AsGate()) {
            // Its wires go too, so their lines go with it.
            gate->Erase(canvas, offX, offY, IsSelected(gate));
            gate->EraseWires(canvas, offX, offY, false);
            circuit_->RemoveGate(gate);
        } else if (auto* wire = dynamic_cast<LWire*>(item)) {
            wire->Erase(canvas, offX, offY, false);
            // The picture is erased before the removal, since the item must not be used after it.
            circuit_->RemoveWire(wire);
        } else if (auto* junction = item->AsConnection()) {
            junction->EraseDot(canvas, offX, offY, false);
            junction->EraseWires(canvas, offX, offY, false);
            circuit_->RemoveConnection(junction);
        }
        host_.MarkModified();
        CommitEdit();
    }
    RedrawCircuit();
}

// ---- Undo and Redo --------------------------------------------------------------------------

std::vector<std::uint8_t> SheetEditor::Snapshot() const {
    // An item waiting to be placed and a wire being drawn are not yet part of the file. Either
    // pointer may be null.
    const LElement* waiting = pendingElement_;
    if (waiting == nullptr) {
        waiting = pendingJunction_;
    }
    return circuit_->SaveToBytes({waiting, rubberWire_});
}

EditHistory::State SheetEditor::Current(std::vector<LElement*>* items) {
    EditHistory::State state;
    const LElement* waiting = pendingElement_;
    if (waiting == nullptr) {
        waiting = pendingJunction_;
    }
    const std::initializer_list<const LElement*> leaveOut{waiting, rubberWire_};
    // Saving a large circuit is avoided while nothing has changed: the image stays empty, which
    // the history reads as the state it holds.
    if (AsRecorded()) {
        // The history holds the file's bytes and the labels already, and often their items.
        if (items != nullptr) {
            // The list is handed over, not copied, so the flag goes down and the next caller has
            // it gathered again.
            if (recordedItemsKept_) {
                *items = std::move(recordedItems_);
                recordedItemsKept_ = false;
            } else {
                circuit_->SavedItems(*items, leaveOut);
            }
        }
        state.Labels = history_.LabelsNow();
        // A self-check that saves in full after all and insists that the shortcut would have given
        // the same bytes, labels and items.
        if (checkHistory_) {
            EditHistory::State saved;
            std::vector<LElement*> savedItems;
            circuit_->SaveImage(saved.Image, &savedItems, &saved.Labels, leaveOut);
            WW_ASSERT(saved.Image.Bytes == history_.Image().Bytes);
            WW_ASSERT(saved.Labels == state.Labels);
            WW_ASSERT(items == nullptr || *items == savedItems);
        }
    } else {
        state.Image = history_.TakeSpare();
        circuit_->SaveImage(state.Image, items, &state.Labels, leaveOut);
    }
    state.Added = AddedIdentifiers();
    return state;
}

std::vector<std::int32_t> SheetEditor::AddedIdentifiers() const {
    std::vector<std::int32_t> ids;
    ids.reserve(undoHistory_.size());
    // The order is kept, oldest first, so that Restore can rebuild the list as it was.
    for (const LElement* item : undoHistory_) {
        ids.push_back(item->ID);
    }
    return ids;
}

// The quick way to the state after a move: just the records of moved items differ from the
// history's image. It needs that image, and recordedItems_ in its order, to describe the circuit
// as it was when the edit began.
EditHistory::State SheetEditor::CurrentAfterMove(std::vector<LElement*>& items, ImagePatch& back) {
    EditHistory::State state;
    state.Image = history_.TakeSpare();
    circuit_->SaveMoved(history_.Image(), recordedItems_, state.Image, back);
    items = std::move(recordedItems_);
    // A move changes no label.
    state.Labels = history_.LabelsNow();
    state.Added = AddedIdentifiers();
    return state;
}

// Compares generations in place of bytes. An empty image means no edit has been recorded yet, so
// there is nothing to refer to and the circuit must be saved.
bool SheetEditor::AsRecorded() const {
    return recordedGeneration_ && *recordedGeneration_ == circuit_->Generation() &&
           !history_.Image().Bytes.empty();
}

// Takes the state before and must run before the first change of an edit. A call while another
// edit is open replaces that edit's state.
void SheetEditor::BeginEdit(const char* name) {
    // Read before the flags are cleared below; CommitEdit needs it to know whether recordedItems_
    // still lists the state before.
    openFromRecorded_ = AsRecorded() && recordedItemsKept_;
    openEdit_ = Current();
    openEdit_->Edit = name;
    openGeneration_ = circuit_->Generation();
    // The circuit is about to change; what the history holds is not it until the edit is over.
    recordedGeneration_.reset();
    // Just the flag goes: Current was called without a list, so the items themselves stay for
    // CurrentAfterMove.
    recordedItemsKept_ = false;
}

void SheetEditor::CommitEdit(std::optional<EditHistory::Shift> shift) {
    // Shared endings such as FinishWire also come here when no edit was opened.
    if (!openEdit_) {
        return;
    }
    EditHistory::State before = std::move(*openEdit_);
    openEdit_.reset();
    KeptCircuit kept = std::move(openKept_);
    // Noted now, because an empty image means the history's own state and the comparison below has
    // to look there.
    const bool beforeAsRecorded = before.Image.Bytes.empty();
    // A clock that ticked during the edit changed more than the places.
    if (circuit_->Generation() != openGeneration_) {
        // Without a shift the state is saved in full and the step keeps an ordinary patch.
        shift.reset();
    }
    std::vector<LElement*> items;
    std::optional<ImagePatch> back;
    EditHistory::State after =
        shift && openFromRecorded_ ? CurrentAfterMove(items, back.emplace()) : Current(&items);
    recordedItems_ = std::move(items);
    recordedItemsKept_ = true;
    // A move dropped where it began, a label left as it was: nothing to take back.
    if (after.Image.Bytes == (beforeAsRecorded ? history_.Image() : before.Image).Bytes &&
        after.Labels == before.Labels) {
        // The history's image still fits the circuit, so later edits may use the shortcut again.
        // Had the state before been saved separately, the history would hold an older state and
        // the generation must stay unset.
        if (beforeAsRecorded) {
            recordedGeneration_ = circuit_->Generation();
        }
        history_.GiveBack(std::move(after.Image));
        history_.GiveBack(std::move(before.Image));
        return;
    }
    if (back) {
        history_.RecordMove(std::move(before), std::move(after.Image), std::move(*back), *shift);
    } else {
        history_.Record(std::move(before), std::move(after.Image), std::move(after.Labels),
                        std::move(kept), shift);
    }
    // Set after the history has taken the new image; from here AsRecorded holds until the
    // generation changes.
    recordedGeneration_ = circuit_->Generation();
    host_.HistoryChanged();
}

void SheetEditor::Undo() {
    StepHistory(true);
}

void SheetEditor::Redo() {
    StepHistory(false);
}

std::string SheetEditor::UndoText() const {
    return history_.CanUndo() ? "Undo " + history_.UndoEdit() : "Undo";
}

std::string SheetEditor::RedoText() const {
    return history_.CanRedo() ? "Redo " + history_.RedoEdit() : "Redo";
}

void SheetEditor::MarkSaved() {
    // Compared byte for byte in Reevaluate, so undoing or redoing to this state clears the
    // modified mark.
    savedBytes_ = Snapshot();
}

void SheetEditor::StepHistory(bool back) {
    // The wire being drawn ends first; its bends are an edit of their own, taken back first.
    GiveUpDrag();
    if (!(back ? history_.CanUndo() : history_.CanRedo())) {
        // Checked after the drag is given up, since the bends of a dropped wire may have added a
        // step to undo.
        return;
    }
    // The whole sheet is drawn afresh below: the marks need not be taken off one by one.
    ClearSelection(false);
    const int waiting = PutPlacementAside();
    // Asked before the step is taken, because the step then leaves its list. A kept circuit is
    // swapped in whole, so no list of the present items is needed.
    const bool kept = back ? history_.UndoKeepsCircuit() : history_.RedoKeepsCircuit();
    std::vector<LElement*> items;
    EditHistory::State now = Current(kept ? nullptr : &items);
    // The target refers to the state inside the history. If now had no image, it receives the one
    // just left, which Restore needs for its comparison.
    const EditHistory::State& target = back ? history_.Undo(now) : history_.Redo(now);
    const std::optional<EditHistory::Move> move = history_.TakeMove();
    if (kept) {
        // The circuit itself comes back, as it was when the sheet let it go.
        history_.KeepLeft(PutInPlace(history_.TakeKept()));
        // A swapped circuit counts as remade, so its values are worked out from nothing.
        Reevaluate(target, true);
    } else if (!MoveTo(target, now, items, move)) {
        Restore(target, now, items);
    }
    // Made from the target's bytes, the circuit saves as them.
    recordedGeneration_ = circuit_->Generation();
    // Given back after Restore has read it, so its buffers can serve the next save.
    history_.GiveBack(std::move(now.Image));
    // The waiting item comes back after the generation is noted and is left out of saves.
    StartPlacing(waiting);
    host_.HistoryChanged();
}

bool SheetEditor::MoveTo(const EditHistory::State& state, const EditHistory::State& now,
                         std::vector<LElement*>& items,
                         const std::optional<EditHistory::Move>& move) {
    if (!move || state.Labels != now.Labels || state.Added != now.Added ||
        !circuit_->InLoadOrder()) {
        // Nothing has been touched yet, so the caller can go on with Restore. That is needed when
        // labels or the Undo Add list differ too, because moving items changes neither.
        return false;
    }
    const auto& records = history_.Image().Records;
    // The items follow the file: elements, then junctions, then wires. With 5 elements, junction
    // record 1 is items[6].
    const std::size_t junctionsFrom = records[CircuitImage::kElements].size();
    WW_ASSERT(items.size() == junctionsFrom + records[CircuitImage::kJunctions].size() +
                                  records[CircuitImage::kWires].size());
    for (const std::uint32_t i : move->Elements) {
        LGate* gate = items[i]->AsGate();
        gate->Place(gate->X + move->By.DX, gate->Y + move->By.DY, false);
    }
    for (const std::uint32_t i : move->Junctions) {
        LConnection* junction = items[junctionsFrom + i]->AsConnection();
        junction->SetPosition(junction->X + move->By.DX, junction->Y + move->By.DY);
    }
    recordedItems_ = std::move(items);
    recordedItemsKept_ = true;
    // No item came or went, so the connections keep their values and are not reset.
    Reevaluate(state, false);
    return true;
}

// Turns the circuit into the given state by comparing two images, then puts back what the file
// does not carry: RAM words, labels and Undo Add's list.
void SheetEditor::Restore(const EditHistory::State& state, const EditHistory::State& now,
                          const std::vector<LElement*>& items) {
    // Emptied first, so that each removal below has nothing to look through; the entries whose
    // items stay are found again among them.
    std::unordered_set<LElement*> stayed(undoHistory_.begin(), undoHistory_.end());
    undoHistory_.clear();
    // While this is set, ForgetItem also takes removed items out of stayed, so the pointers left
    // in it belong to living items.
    restoring_ = &stayed;
    // Fills recordedItems_ with the items of the new state and reports whether any had to be made
    // or removed.
    const bool remade = circuit_->Become(now.Image, items, state.Image, &recordedItems_);
    recordedItemsKept_ = true;
    restoring_ = nullptr;
    // A RAM made again comes from its file record without its words; those set aside at its
    // removal go back by identifier.
    if (remade && !removedWords_.empty()) {
        for (LGate* gate : circuit_->Gates()) {
            auto* ram = dynamic_cast<LRAMChip*>(gate);
            const auto it = ram != nullptr ? removedWords_.find(ram->ID) : removedWords_.end();
            if (it != removedWords_.end()) {
                ram->Storage = it->second;
                // Used once: from here on the chip itself holds the words, and its next removal
                // stores them anew.
                removedWords_.erase(it);
            }
        }
    }
    // Made elements have no label: with the same labels before and after, each is in place.
    if (state.Labels != now.Labels) {
        // Points at the strings inside the state, which outlives this block, and so copies no
        // text.
        std::unordered_map<std::int32_t, const std::string*> labels;
        for (const auto& [id, text] : state.Labels) {
            labels[id] = &text;
        }
        for (LGate* gate : circuit_->Gates()) {
            if (const auto it = labels.find(gate->ID); it != labels.end()) {
                gate->SetLabel(*it->second);
            } else if (gate->HasLabel()) {
                // An element that stayed may carry a label that the target state does not have.
                gate->SetLabel({});
            }
        }
    }
    // Undo Add's entries as they were, by identifier: only what exists again.
    if (!state.Added.empty()) {
        const std::unordered_set<std::int32_t> wanted(state.Added.begin(), state.Added.end());
        std::unordered_map<std::int32_t, LElement*> found;
        const auto look = [&](LElement* item) {
            if (wanted.count(item->ID) != 0) {
                found[item->ID] = item;
            }
        };
        for (LElement* item : stayed) {
            // Cheap first pass: most often these entries are still there.
            look(item);
        }
        // Only items made again are looked for through the whole circuit.
        if (found.size() < wanted.size()) {
            for (LGate* gate : circuit_->Gates()) {
                look(gate);
            }
            for (LConnection* c : circuit_->Connections()) {
                if (c->IsJunction) {
                    look(c);
                }
            }
            for (LWire* wire : circuit_->Wires()) {
                look(wire);
            }
        }
        // Goes through the saved order, not the map's. With 4, 9 and 12 wanted and 9 missing, the
        // list becomes 4, 12.
        for (const std::int32_t id : state.Added) {
            if (const auto it = found.find(id); it != found.end()) {
                undoHistory_.push_back(it->second);
            }
        }
    }
    Reevaluate(state, remade);
}

void SheetEditor::Reevaluate(const EditHistory::State& state, bool remade) {
    // Values go as after the edit itself: from scratch once items came or went.
    if (remade) {
        circuit_->ResetConnectionValues();
    }
    circuit_->PropagateFromSwitches();
    circuit_->PropagateFromClocks();
    // Stepping to the bytes last saved clears the modified mark; any other state sets it. Labels
    // are not in the bytes and do not count here.
    if (state.Image.Bytes == savedBytes_) {
        host_.ClearModified();
    } else {
        host_.MarkModified();
    }
    host_.Repaint();
}

void SheetEditor::DrawStep(void (*step)(LCircuit&, Canvas&, int, int)) {
    // Tells CatchUp that something was drawn beneath a drag since it last looked.
    ++drawnOver_;
    if (circuit_->ShowValues && HasMarks()) {
        // Redrawing everything over the marks of an edit in progress (selection, ghosts, the
        // wire being drawn) would wipe them: repaint the sheet with them instead.
        circuit_->ShowValues = false;
        step(*circuit_, host_.SheetCanvas(), OffX(), OffY());
        // Put back before the repaint, so that the sheet is painted with its values.
        circuit_->ShowValues = true;
        host_.Repaint();
        return;
    }
    step(*circuit_, host_.SheetCanvas(), OffX(), OffY());
}

void SheetEditor::RedrawCircuit() {
    // Drawing straight onto the sheet would cover selection marks and ghosts, while a repaint
    // draws them again on top.
    if (HasMarks()) {
        host_.Repaint();
    } else {
        circuit_->DrawAll(host_.SheetCanvas(), OffX(), OffY(), Values());
    }
}

// ---- Pointer --------------------------------------------------------------------------------

void SheetEditor::Press(bool left, int sx, int sy) {
    if (left) {
        // The button is down already: the last press's release never came.
        Interrupt();
        leftDown_ = true;
        // A press that the selection takes for itself must not reach ClearSelection below.
        if (PressOnSelection(sx, sy)) {
            return;
        }
    }
    ClearSelection();
    if (!left) {
        if (state_ == esWiring) {
            if (rubberWire_ != nullptr) {
                // While a wire is drawn with the left button held, the right button sets a bend,
                // and no menu opens in wiring.
                Bend(sx, sy);
            }
            return;
        }
        OpenPopupMenu(sx, sy);
        return;
    }
    if (!Dragging()) {
        // Whatever ticks drew so far lies under the drag that may start now.
        drawnOverSeen_ = drawnOver_;
    }
    // With the palette's Wire button down, a press where the last wire ended starts the next
    // one, though the pointer has not moved since; otherwise it would drag what lies there.
    if (state_ == esIdle && host_.SelectedElementKind() == kWireKind) {
        // Lets the palette start wiring and find the pin under the pointer, so that the state
        // below is already esWiring.
        Move(sx, sy);
    }
    switch (state_) {
        case esIdle:
            // A running circuit can't have its items dragged or banded, though placing and wiring
            // still work.
            if (running_) {
                return;
            }
            // Junctions are tried before gates, so one lying over a gate can still be picked up.
            if (LConnection* junction = circuit_->JunctionAt(sx, sy)) {
                StartMovingJunction(junction);
            } else if (LGate* gate = circuit_->GateAt(sx, sy)) {
                StartMovingElement(gate);
            } else {
                // The band is kept without the scroll offset: a press at 500 with an offset of 300
                // gives 200. SelectBand adds the offset again for its wire test.
                bandStartX_ = bandEndX_ = sx - OffX();
                bandStartY_ = bandEndY_ = sy - OffY();
                state_ = esSelectingArea;
            }
            break;
        case esPlacingElement:
        case esPlacingJunction:
            DropPending(sx, sy);
            break;
        case esWiring:
            // A press away from a connection starts nothing; wiring just goes on waiting.
            if (overConnection_ && rubberWire_ == nullptr) {
                StartWire(sx, sy);
            }
            break;
        default:
            break;
    }
}

void SheetEditor::Move(int sx, int sy) {
    // Comes first, since it may create the item or start the wiring that the rest of this move
    // deals with. A waiting item has no case below: it gets its place with the press.
    PaletteStep();
    const int x = sx - OffX();
    const int y = sy - OffY();
    if (Dragging()) {
        // Ghosts are erased by drawing them again, which works if the sheet beneath is as it was
        // when they were drawn.
        CatchUp();
    }
    Canvas& canvas = host_.SheetCanvas();
    switch (state_) {
        case esWiring:
            // Before the press the pointer looks for a start; once there is one, the same state
            // draws the wire.
            if (wireStart_ == nullptr) {
                hoverConnection_ = circuit_->ConnectionAt(sx, sy, nullptr);
                overConnection_ = hoverConnection_ != nullptr;
                host_.SetCrossPointer(overConnection_);
            } else {
                DragWire(sx, sy);
            }
            break;
        case esMovingJunction:
            if (dragJunction_ != nullptr) {
                dragJunction_->MoveGhost(canvas, x, y, OffX(), OffY(), Values());
                host_.MarkModified();
            }
            break;
        case esMovingElement:
            if (hitElement_ != nullptr) {
                hitElement_->MoveGhost(canvas, x, y, OffX(), OffY(), Values());
                host_.MarkModified();
            }
            break;
        case esSelectingArea:
            // Drawing the old frame a second time removes it, so this must use the corners as they
            // were before the update.
            canvas.DrawFocusRect(BandRect());
            bandEndX_ = x;
            bandEndY_ = y;
            canvas.DrawFocusRect(BandRect());
            break;
        case esMovingSelection:
            MoveSelection(sx, sy);
            break;
        default:
            break;
    }
}

void SheetEditor::Release(bool left) {
    // A release whose press was not seen here, or was already ended by Interrupt, does nothing.
    if (!left || !leftDown_) {
        return;
    }
    leftDown_ = false;
    if (Dragging()) {
        CatchUp();
    }
    switch (state_) {
        case esWiring:
            FinishWire();
            break;
        case esMovingJunction:
            DropMovedJunction();
            break;
        case esMovingElement:
            DropMovedElement();
            break;
        case esSelectingArea:
            SelectBand();
            break;
        case esMovingSelection:
            DropMovedSelection();
            break;
        default:
            break;
    }
    // Skipped while something is selected, because drawing the circuit would cover the marks just
    // made.
    if (!selection_ && selectedWire_ == nullptr) {
        circuit_->PropagateFromSwitches();
        circuit_->PropagateFromClocks();
        // With the value display on, wire colours may have changed as well as the lamps.
        if (Values()) {
            circuit_->DrawAll(host_.SheetCanvas(), OffX(), OffY(), true);
        } else {
            circuit_->DrawOutputs(host_.SheetCanvas(), OffX(), OffY());
        }
    }
    EndGesture();
}

void SheetEditor::EndGesture() {
    // Brings the state back to idle after the drop, and also ends wiring that made no wire.
    AbandonPlacement();
    paletteArmed_ = true;
    // The palette's Wire button stays down: the next move starts the next wire, also after Esc
    // or a run ended the wiring without a finish.
    if (host_.WireButtonDown() && host_.SelectedElementKind() == 0) {
        host_.SetSelectedElementKind(kWireKind);
    }
}

void SheetEditor::Interrupt() {
    if (!leftDown_) {
        // Without a press there is no gesture to end, and a waiting placement is left alone.
        return;
    }
    leftDown_ = false;
    // As the release would end it, with nothing made: the drag is given up on the way.
    EndGesture();
}

// ---- Moving and the band --------------------------------------------------------------------

void SheetEditor::StartMovingJunction(LConnection* junction) {
    Canvas& canvas = host_.SheetCanvas();
    dragJunction_ = junction;
    // The offset at the start is remembered because the sheet may scroll during the drag. X 400
    // with offset 300 gives DragX 700, and 700 - 300 leads back to 400.
    dragOffX_ = OffX();
    dragOffY_ = OffY();
    junction->SetDragOrigin(junction->X + OffX(), junction->Y + OffY());
    junction->DrawDot(canvas, OffX(), OffY(), true);
    junction->DrawWires(canvas, OffX(), OffY(), true, Values());
    state_ = esMovingJunction;
    // Nothing has moved yet, so the state taken here is the one before the drag.
    BeginEdit("Move");
}

void SheetEditor::DropMovedJunction() {
    if (LConnection* junction = dragJunction_) {
        Canvas& canvas = host_.SheetCanvas();
        const int cx = junction->X;
        const int cy = junction->Y;
        // Goes back to the start for a moment to erase the normal picture and wires left there,
        // then returns to the dropped place.
        junction->SetPosition(junction->DragX - dragOffX_, junction->DragY - dragOffY_);
        junction->EraseDot(canvas, OffX(), OffY(), false);
        junction->EraseWires(canvas, OffX(), OffY(), false);
        junction->SetPosition(cx, cy);
        KeepOnSheet(*junction);
        // A click that brings an item from past the edge changes the file all the same.
        if (junction->X != cx || junction->Y != cy) {
            host_.MarkModified();
        }
        circuit_->DrawAll(canvas, OffX(), OffY(), Values());
    }
    dragJunction_ = nullptr;
    state_ = esIdle;
    // A plain click moves nothing, and CommitEdit then records no step.
    CommitEdit();
}

// Works as for a junction: the starting place and offset are remembered, and a ghost is drawn over
// the normal picture, which stays until the drop.
void SheetEditor::StartMovingElement(LGate* gate) {
    Canvas& canvas = host_.SheetCanvas();
    hitElement_ = gate;
    dragOffX_ = OffX();
    dragOffY_ = OffY();
    gate->SetDragOrigin(gate->X + OffX(), gate->Y + OffY(), false);
    gate->Draw(canvas, OffX(), OffY(), true);
    gate->DrawWires(canvas, OffX(), OffY(), true, Values());
    state_ = esMovingElement;
    BeginEdit("Move");
}

void SheetEditor::DropMovedElement() {
    if (LGate* gate = hitElement_) {
        Canvas& canvas = host_.SheetCanvas();
        const int cx = gate->X;
        const int cy = gate->Y;
        // The gate's old picture is erased from its starting place, so it stands there briefly
        // before it returns to where it was dropped.
        gate->Place(gate->DragX - dragOffX_, gate->DragY - dragOffY_, false);
        gate->Erase(canvas, OffX(), OffY(), false);
        gate->EraseWires(canvas, OffX(), OffY(), false);
        gate->Place(cx, cy, false);
        KeepOnSheet(*gate);
        if (gate->X != cx || gate->Y != cy) {
            host_.MarkModified();
        }
        circuit_->DrawAll(canvas, OffX(), OffY(), Values());
        host_.RequestRepaint();
    }
    state_ = esIdle;
    CommitEdit();
}

void SheetEditor::SelectBand() {
    Canvas& canvas = host_.SheetCanvas();
    // Drawn once more to take the frame off before anything is marked.
    canvas.DrawFocusRect(BandRect());
    std::vector<LElement*> items = circuit_->ItemsInRect(BandRect(), OffX(), OffY());
    state_ = esIdle;
    if (items.empty()) {
        // A band that caught nothing, such as a plain click, tries for a wire where the press was.
        SelectWireAt(bandStartX_ + OffX(), bandStartY_ + OffY());
        return;
    }
    const Sight sight(canvas, OffX(), OffY());
    for (LElement* item : items) {
        MarkSelected(canvas, sight, item);
    }
    selection_ = std::move(items);
    host_.SelectionChanged();
}

void SheetEditor::MarkSelected(Canvas& canvas, const Sight& sight, LElement* item, bool selected) {
    // A large selection lies mostly outside the window: such an item is passed over, and the
    // canvas is left as its two drawings would have left it.
    if (auto* gate = item->AsGate()) {
        if (gate->Unseen(sight)) {
            // Skipping leaves the same drawing mode behind as drawing would, so that whatever is
            // drawn next looks the same either way.
            canvas.SetCopyMode(selected ? CopyMode::SrcInvert : CopyMode::NotSrcCopy);
            return;
        }
        if (selected) {
            gate->TurnToGhost(canvas, OffX(), OffY());
        } else {
            gate->Erase(canvas, OffX(), OffY(), true);
            gate->Draw(canvas, OffX(), OffY(), false);
        }
    } else if (auto* junction = item->AsConnection()) {
        if (junction->DotUnseen(sight)) {
            canvas.SetPenStyle(PenStyle::Solid);
            canvas.SetPenMode(selected ? PenMode::NotXor : PenMode::Copy);
            return;
        }
        // Erases the look the dot has and draws the other: the normal one goes for a ghost when
        // selecting, and the reverse when the mark is taken off.
        junction->EraseDot(canvas, OffX(), OffY(), !selected);
        junction->DrawDot(canvas, OffX(), OffY(), selected);
    }
}

void SheetEditor::ClearSelection(bool redraw) {
    // A selection on the move goes back to its places first; its marks would otherwise be taken
    // off somewhere else.
    if (state_ == esMovingSelection) {
        GiveUpDrag();
    }
    if (selectedWire_ != nullptr) {
        if (redraw) {
            // The mark is an inversion, so doing it again removes it. Callers that repaint the
            // whole sheet pass false and save this work.
            InvertWireMark(host_.SheetCanvas());
        }
        selectedWire_ = nullptr;
    }
    if (!selection_) {
        return;
    }
    if (redraw) {
        Canvas& canvas = host_.SheetCanvas();
        const Sight sight(canvas, OffX(), OffY());
        for (LElement* item : *selection_) {
            MarkSelected(canvas, sight, item, false);
        }
    }
    selection_.reset();
    host_.SelectionChanged();
}

// Ends the drag of the present state as if it had not happened. Items return to where they started
// and the open edit is dropped, except in wiring, where bends already made are kept as an edit.
void SheetEditor::GiveUpDrag() {
    if (Dragging()) {
        CatchUp();
    }
    Canvas& canvas = host_.SheetCanvas();
    switch (state_) {
        case esMovingJunction:
            // Its normal look is still where the drag began: only the ghost goes.
            if (LConnection* junction = dragJunction_) {
                junction->EraseDot(canvas, OffX(), OffY(), true);
                junction->EraseWires(canvas, OffX(), OffY(), true);
                // Moved back after the ghost is erased, since the erasing needs the place at which
                // it was drawn.
                junction->SetPosition(junction->DragX - dragOffX_, junction->DragY - dragOffY_);
            }
            dragJunction_ = nullptr;
            state_ = esIdle;
            // Dropped, not committed: the places are as before. The recorded generation stays
            // unset, so the next edit saves the circuit in full.
            openEdit_.reset();
            break;
        case esMovingElement:
            if (LGate* gate = hitElement_) {
                gate->Erase(canvas, OffX(), OffY(), true);
                gate->EraseWires(canvas, OffX(), OffY(), true);
                gate->Place(gate->DragX - dragOffX_, gate->DragY - dragOffY_, false);
            }
            hitElement_ = nullptr;
            state_ = esIdle;
            openEdit_.reset();
            break;
        case esSelectingArea:
            canvas.DrawFocusRect(BandRect());
            state_ = esIdle;
            break;
        case esMovingSelection:
            GiveUpMovingSelection();
            break;
        case esWiring:
            // Wiring goes on; the release ends it as usual.
            DropRubberWire();
            break;
        default:
            break;
    }
}

// Paints the whole sheet in the order the inverted steps had built it up: circuit, then marks,
// then the ghost. The next inverted erase relies on finding this picture.
void SheetEditor::DrawUnderEdit(Canvas& canvas) {
    if (state_ == esMovingSelection && groupMoved_) {
        DrawMovingSelection(canvas);
        return;
    }
    const int offX = OffX();
    const int offY = OffY();
    const bool values = Values();
    // As the inverted steps left the sheet: a moving item's picture where its drag began, the
    // wire being drawn only as its ghost.
    LGate* gate = state_ == esMovingElement ? hitElement_ : nullptr;
    LConnection* junction = state_ == esMovingJunction ? dragJunction_ : nullptr;
    LElement* moving = gate != nullptr ? static_cast<LElement*>(gate) : junction;
    // The present place of the dragged item, to which it returns after the circuit has been drawn
    // with it at its start.
    const int x = moving != nullptr ? moving->X : 0;
    const int y = moving != nullptr ? moving->Y : 0;
    const auto putAt = [gate, junction](int px, int py) {
        if (gate != nullptr) {
            gate->Place(px, py, false);
        } else if (junction != nullptr) {
            junction->SetPosition(px, py);
        }
    };
    if (moving != nullptr) {
        putAt(moving->DragX - dragOffX_, moving->DragY - dragOffY_);
    }
    circuit_->DrawAll(canvas, offX, offY, values);
    // Does nothing when no item is being moved, as both pointers are then null.
    putAt(x, y);

    // Marks go over the finished circuit because they invert what they cover.
    if (selection_) {
        const Sight sight(canvas, offX, offY);
        for (LElement* item : *selection_) {
            MarkSelected(canvas, sight, item);
        }
    }
    if (selectedWire_ != nullptr) {
        InvertWireMark(canvas);
    }
    if (junction != nullptr) {
        junction->DrawDot(canvas, offX, offY, true);
        junction->DrawWires(canvas, offX, offY, true, values);
    } else if (gate != nullptr) {
        gate->Draw(canvas, offX, offY, true);
        gate->DrawWires(canvas, offX, offY, true, values);
    } else if (state_ == esSelectingArea) {
        canvas.DrawFocusRect(BandRect());
    } else if (rubberWire_ != nullptr) {
        // The loose end is at the pointer just for this drawing and goes back to the wire's start
        // afterwards.
        ShowTip();
        rubberWire_->Draw(canvas, offX, offY, true, values);
        ParkTip();
    }
}

void SheetEditor::CatchUp() {
    // Ticks draw straight onto the sheet, also over a ghost. One repaint restores the picture,
    // however many ticks there were.
    if (drawnOver_ != drawnOverSeen_) {
        host_.Repaint();
        drawnOverSeen_ = drawnOver_;
    }
}

// ---- Wiring ---------------------------------------------------------------------------------

// The loose end stays on the wire's start except while its ghost is drawn, so that a tick that
// draws the whole circuit draws nothing of the wire being drawn.
void SheetEditor::ShowTip() {
    wireEnd_->SetPosition(tipX_, tipY_);
}

void SheetEditor::ParkTip() {
    // The start may have been removed while the wire was being drawn.
    if (wireStart_ != nullptr) {
        wireEnd_->SetPosition(wireStart_->X, wireStart_->Y);
    }
}

void SheetEditor::StartWire(int sx, int sy) {
    if (hoverConnection_ == nullptr) {
        return;
    }
    // Before the loose end and the wire are made, so that the state before has neither.
    BeginEdit("Wire");
    wireStart_ = hoverConnection_;
    wireEnd_ = circuit_->NewConnection();
    // The tip is kept apart from the connection's position, because the connection is parked on
    // the start between drawings.
    tipX_ = sx;
    tipY_ = sy;
    ShowTip();
    rubberWire_ = circuit_->NewWire(wireStart_, wireEnd_);
    rubberWire_->Draw(host_.SheetCanvas(), OffX(), OffY(), true, Values());
    ParkTip();
    host_.SetCrossPointer(false);
    overConnection_ = false;
    host_.MarkModified();
}

void SheetEditor::DragWire(int sx, int sy) {
    wireTarget_ = circuit_->ConnectionAt(sx, sy, wireEnd_);
    overConnection_ = wireTarget_ != nullptr;
    host_.SetCrossPointer(overConnection_);
    if (rubberWire_ != nullptr) {
        Canvas& canvas = host_.SheetCanvas();
        // The tip first goes to its old place, since the ghost has to be erased exactly where it
        // was drawn.
        ShowTip();
        rubberWire_->Erase(canvas, OffX(), OffY(), true);
        tipX_ = sx;
        tipY_ = sy;
        ShowTip();
        rubberWire_->Draw(canvas, OffX(), OffY(), true, Values());
        ParkTip();
    }
}

void SheetEditor::Bend(int sx, int sy) {
    CatchUp();
    Canvas& canvas = host_.SheetCanvas();
    ShowTip();
    rubberWire_->Erase(canvas, OffX(), OffY(), false);
    // The loose end becomes a lasting junction at the last tip. It is not parked again, as the
    // next piece starts from it.
    wireEnd_->IsJunction = true;
    wireEnd_->DrawDot(canvas, OffX(), OffY(), false);
    rubberWire_->Draw(canvas, OffX(), OffY(), false, Values());
    wireStart_ = wireEnd_;
    // A new loose end and wire carry on from the bend. A wire with two bends thus consists of
    // three wires, all within the edit that StartWire opened.
    wireEnd_ = circuit_->NewConnection();
    tipX_ = sx;
    tipY_ = sy;
    ShowTip();
    rubberWire_ = circuit_->NewWire(wireStart_, wireEnd_);
    rubberWire_->Draw(canvas, OffX(), OffY(), true, Values());
    ParkTip();
}

// Takes away the wire being drawn and its loose end; the removal notices clear both references,
// while the start and target stay for FinishWire.
void SheetEditor::RemoveRubberWire() {
    ShowTip();
    rubberWire_->Erase(host_.SheetCanvas(), OffX(), OffY(), false);
    circuit_->RemoveWire(rubberWire_);
    circuit_->RemoveConnection(wireEnd_);
}

void SheetEditor::FinishWire() {
    Canvas& canvas = host_.SheetCanvas();
    LWire* made = nullptr;
    if (overConnection_) {
        if (rubberWire_ != nullptr) {
            RemoveRubberWire();
        }
        if (wireStart_ != nullptr && wireTarget_ != nullptr && wireTarget_ != wireStart_) {
            made = circuit_->NewWire(wireStart_, wireTarget_);
            circuit_->DrawAll(canvas, OffX(), OffY(), Values());
        }
        // The connections get fresh values after the wiring changed; Release then propagates from
        // switches and clocks.
        circuit_->ResetConnectionValues();
        if (made != nullptr) {
            RecordAdded(made);
        }
    } else if (rubberWire_ != nullptr) {
        RemoveRubberWire();
        circuit_->DrawAll(canvas, OffX(), OffY(), Values());
    }
    ForgetWire();
    // Bends stay even when the wire ends on nothing.
    CommitEdit();
}

// Gives up the piece being drawn. Bends made earlier stay and are committed as a step; with none,
// the circuit equals its state before and nothing is recorded.
void SheetEditor::DropRubberWire() {
    if (rubberWire_ != nullptr) {
        ShowTip();
        rubberWire_->Erase(host_.SheetCanvas(), OffX(), OffY(), true);
        circuit_->RemoveWire(rubberWire_);
    }
    if (wireEnd_ != nullptr) {
        circuit_->RemoveConnection(wireEnd_);
    }
    ForgetWire();
    CommitEdit();
}

// Clears references and the pointer shape but removes nothing from the circuit, so the wire and
// its loose end must be dealt with first.
void SheetEditor::ForgetWire() {
    rubberWire_ = nullptr;
    hoverConnection_ = nullptr;
    wireStart_ = nullptr;
    wireEnd_ = nullptr;
    wireTarget_ = nullptr;
    overConnection_ = false;
    host_.SetCrossPointer(false);
}

// ---- Edit commands --------------------------------------------------------------------------

void SheetEditor::ClearCircuit() {
    ClearSelection();
    if (!host_.AskYesNo("Clear Circuit", "Are you sure you want to erase the entire circuit?")) {
        return;
    }
    const bool hadItems = !circuit_->Gates().empty() || !circuit_->Connections().empty() ||
                          !circuit_->Wires().empty();
    // The old circuit is kept for Undo: only what its file holds stays in it.
    if (PutPlacementAside() != 0) {
        // A palette placement starts afresh at the next move.
        paletteArmed_ = true;
    }
    BeginEdit("Clear");
    // The edit stays open across the swap: its state before is the old circuit, its state after
    // the empty one. The old circuit waits in openKept_ until CommitEdit hands it to the history.
    openKept_ = PutInPlace({std::make_unique<LCircuit>(), {}});
    if (hadItems) {
        host_.MarkModified();
    }
    CommitEdit();
    host_.Repaint();
}

void SheetEditor::SelectAll() {
    GiveUpDrag();
    ClearSelection();
    Canvas& canvas = host_.SheetCanvas();
    const Sight sight(canvas, OffX(), OffY());
    std::vector<LElement*> items;
    for (LGate* gate : circuit_->Gates()) {
        // An item waiting to be placed is in the circuit but not on the sheet yet, so it must not
        // be selected. The same goes for a junction below.
        if (gate != pendingElement_) {
            MarkSelected(canvas, sight, gate);
            items.push_back(gate);
        }
    }
    for (LConnection* c : circuit_->Connections()) {
        if (c->IsJunction && c != pendingJunction_) {
            MarkSelected(canvas, sight, c);
            items.push_back(c);
        }
    }
    selection_ = std::move(items);
    host_.SelectionChanged();
}

// Asks first and then removes; Cut goes straight to RemoveSelection without a question.
void SheetEditor::DeleteSelection() {
    if (!selection_ && selectedWire_ == nullptr) {
        return;
    }
    if (!host_.AskYesNo("Delete Selection",
                        "Are you sure you want to delete the selected elements in the circuit?")) {
        return;
    }
    RemoveSelection("Delete");
}

void SheetEditor::RemoveSelection(const char* edit) {
    // A selection on the move returns to its places first, so that Undo brings the items back
    // where they were before the drag.
    GiveUpDrag();
    BeginEdit(edit);
    if (LWire* wire = selectedWire_) {
        // A selected wire stands alone, as it can't be combined with selected items.
        selectedWire_ = nullptr;
        circuit_->RemoveWire(wire);
    }
    // Taken out first: each removal also leaves the selection.
    const std::vector<LElement*> items =
        selection_ ? std::move(*selection_) : std::vector<LElement*>();
    selection_.reset();
    host_.SelectionChanged();
    for (LElement* item : items) {
        if (auto* gate = item->AsGate()) {
            circuit_->RemoveGate(gate);
        } else if (auto* junction = item->AsConnection()) {
            circuit_->RemoveConnection(junction);
        }
    }
    host_.MarkModified();
    // A lamp that lost its wire would go on showing its last value, so all lamps start undriven
    // and the propagation lights those still driven.
    for (LGate* lamp : circuit_->OutputLamps()) {
        static_cast<LOutputGate*>(lamp)->State = kUndriven;
    }
    circuit_->ResetConnectionValues();
    circuit_->PropagateFromSwitches();
    circuit_->PropagateFromClocks();
    CommitEdit();
    host_.Repaint();
}

// ---- Pop-up menu and labels -----------------------------------------------------------------

void SheetEditor::OpenPopupMenu(int sx, int sy) {
    // A drag the menu would interrupt is given up, so that its release cannot go astray.
    GiveUpDrag();
    popupRAM_ = nullptr;
    popupPROM_ = nullptr;
    // Switches are looked for first, then RAM and PROM chips, and last any other gate.
    LGate* element = circuit_->SwitchAt(sx, sy);
    if (element == nullptr) {
        if (LGate* ram = circuit_->RAMChipAt(sx, sy)) {
            popupRAM_ = static_cast<LRAMChip*>(ram);
            element = ram;
        } else if (LGate* prom = circuit_->PROMChipAt(sx, sy)) {
            popupPROM_ = static_cast<LPROMChip*>(prom);
            element = prom;
        } else {
            element = circuit_->GateAt(sx, sy);
        }
    }
    if (element == nullptr) {
        return;
    }
    // Held in a member so that the removal notice can clear it if the element goes while the menu
    // is open.
    hitElement_ = element;
    PopupItems items;
    // The menu is shaped by the element: flipping for a switch, editing a label if it has one,
    // storage for a memory chip.
    items.FlipSwitch = element->IsSwitch;
    items.EditLabel = element->HasLabel();
    items.EditStorage = popupRAM_ != nullptr || popupPROM_ != nullptr;
    popupChoice_ = pcNone;
    popupChoice_ = host_.ChoosePopupItem(items, sx - OffX(), sy - OffY());
    // The menu's loop went on running the circuit; the removal notice keeps the element valid.
    if (hitElement_ == nullptr) {
        return;
    }
    switch (popupChoice_) {
        case pcFlipSwitch:
            if (hitElement_->IsSwitch) {
                FlipSwitch(static_cast<LSwitchGate*>(hitElement_));
            }
            break;
        case pcAddLabel:
        case pcEditLabel:
            EditElementLabel(hitElement_, popupChoice_ == pcEditLabel);
            break;
        case pcRemoveLabel:
            // The edit opens after the choice is made, so whatever the circuit did while the menu
            // was open belongs to the state before.
            BeginEdit("Label");
            hitElement_->SetLabel(std::string());
            CommitEdit();
            host_.RequestRepaint();
            break;
        case pcEditStorage:
            if (popupRAM_ != nullptr || popupPROM_ != nullptr) {
                BeginEdit("Edit Storage");
                host_.EditStorage(*hitElement_);
                CommitEdit();
            }
            break;
        case pcNone:
            break;
    }
}

void SheetEditor::FlipSwitch(LSwitchGate* sw) {
    Canvas& canvas = host_.SheetCanvas();
    // Taken before the flip, so that Undo puts the switch back to its former position.
    BeginEdit("Flip Switch");
    sw->Flip();
    sw->Draw(canvas, OffX(), OffY(), false);
    circuit_->PropagateFromSwitches();
    // With values shown, the colour of any wire may change; otherwise the lamps alone need
    // drawing.
    if (Values()) {
        circuit_->DrawAll(canvas, OffX(), OffY(), true);
    } else {
        circuit_->DrawOutputs(canvas, OffX(), OffY());
    }
    host_.MarkModified();
    CommitEdit();
}

void SheetEditor::EditElementLabel(LGate* element, bool current) {
    const std::optional<std::string> label =
        host_.AskLabel(current ? element->GetLabel() : std::string());
    // The element is forgotten should it go while the dialog is open.
    if (label && hitElement_ == element) {
        // An empty optional means the dialog was cancelled. Confirming the text unchanged leaves
        // the labels equal, and CommitEdit then records no step.
        BeginEdit("Label");
        element->SetLabel(*label);
        CommitEdit();
    }
    host_.RequestRepaint();
}

// ---- Checks ---------------------------------------------------------------------------------

std::string SheetEditor::CheckInvariants() const {
    const LCircuit& c = *circuit_;
    if (std::string broken = c.CheckInvariants(); !broken.empty()) {
        return broken;
    }
    std::set<const LElement*> items;
    for (const LGate* g : c.Gates()) {
        items.insert(g);
    }
    for (const LConnection* x : c.Connections()) {
        items.insert(x);
    }
    for (const LWire* w : c.Wires()) {
        items.insert(w);
    }
    // A null reference is fine. Others are looked up by address, so a pointer to a removed item is
    // found without being followed.
    const auto in = [&items](const LElement* item) { return item == nullptr || items.count(item); };
    const std::pair<const char*, const LElement*> references[] = {
        {"PendingElement", pendingElement_},
        {"RubberWire", rubberWire_},
        {"PendingJunction", pendingJunction_},
        {"HoverConnection", hoverConnection_},
        {"WireStart", wireStart_},
        {"WireEnd", wireEnd_},
        {"WireTarget", wireTarget_},
        {"HitElement", hitElement_},
        {"DragJunction", dragJunction_},
        {"PopupRAM", popupRAM_},
        {"PopupPROM", popupPROM_},
        {"SelectedWire", selectedWire_},
        {"GroupGrip", groupGrip_}};
    for (const auto& [name, item] : references) {
        if (!in(item)) {
            return std::string(name) + " refers to a removed item";
        }
    }
    if (history_.UndoSteps() > EditHistory::kMaxSteps) {
        return "edit history over its limit";
    }
    if (undoHistory_.size() > kUndoLimit) {
        return "undo history over 100 entries";
    }
    for (const LElement* item : undoHistory_) {
        if (!in(item)) {
            return "undo history refers to a removed item";
        }
    }
    if (selection_) {
        for (const LElement* item : *selection_) {
            // The selection may hold gates and junctions. Wires, pins and an item waiting to be
            // placed do not belong in it.
            const auto* j = item->AsConnection();
            if (!in(item) || dynamic_cast<const LWire*>(item) != nullptr ||
                (j != nullptr && !j->IsJunction) || item == pendingElement_ ||
                item == pendingJunction_) {
                return "selection holds something it must not";
            }
        }
    }
    // A wire is selected on its own, beside no other selection, and it can't be the one being
    // drawn.
    if (selectedWire_ != nullptr && (selection_ || selectedWire_ == rubberWire_)) {
        return "a wire selected beside a selection or while it is drawn";
    }
    // The moving state and its data must come and go together: a grip or a group already moved
    // means esMovingSelection, which in turn needs a selection.
    if ((state_ == esMovingSelection) != (groupGrip_ != nullptr || groupMoved_) ||
        (state_ == esMovingSelection && !selection_)) {
        return "selection move and editing state disagree";
    }
    for (const MovingItem& moving : groupItems_) {
        if (!in(moving.Gate) || !in(moving.Junction) ||
            !IsSelected(moving.Gate != nullptr ? static_cast<const LElement*>(moving.Gate)
                                               : moving.Junction)) {
            return "a moving item that is not selected";
        }
    }
    // Checked in both directions: a waiting item without its state would be left behind, and the
    // state without an item would have nothing to drop.
    if ((pendingElement_ != nullptr) != (state_ == esPlacingElement) ||
        (pendingJunction_ != nullptr) != (state_ == esPlacingJunction)) {
        return "pending item and editing state disagree";
    }
    if ((rubberWire_ != nullptr || wireStart_ != nullptr) && state_ != esWiring) {
        return "a wire is drawn outside wiring";
    }
    for (const LConnection* x : c.Connections()) {
        // A connection without an owner is a junction, or else the loose end of the wire being
        // drawn.
        if (x->Owner == nullptr && !x->IsJunction && x != wireEnd_) {
            return "loose wire end left behind";
        }
        if (x->IsJunction && x->X == kUnplaced && x != pendingJunction_) {
            return "unplaced junction left behind";
        }
    }
    for (const LGate* g : c.Gates()) {
        // An element without a place is allowed just while it is the one waiting to be placed.
        if (g->X == kUnplaced && g != pendingElement_) {
            return "unplaced element left behind";
        }
    }
    return {};
}
