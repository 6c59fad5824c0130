// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "EditHistory.h"
#include "elements/ChipStorage.h"
#include "model/Canvas.h"
#include "model/CirObj.h"

class LRAMChip;
class LPROMChip;
class LSwitchGate;

enum TEditState : std::int32_t {
    esIdle = -1,
    esPlacingElement = 0,
    esWiring = 1,
    esPlacingJunction = 2,
    esMovingJunction = 3,
    esMovingElement = 4,
    esSelectingArea = 5,
    // A selection of two or more items dragged as one, from the press on one of them.
    esMovingSelection = 6,
};

// Keys that type no character, numbered past every character code.
enum TSheetKey : std::int32_t {
    skLeft = 0x110000,
    skUp = 0x110001,
    skRight = 0x110002,
    skDown = 0x110003,
};

enum TPopupChoice : std::int32_t {
    pcNone = 0,
    pcFlipSwitch = 1,
    pcAddLabel = 2,
    pcEditLabel = 3,
    pcRemoveLabel = 4,
    pcEditStorage = 5,
};

// The items of the element pop-up menu that a press on an element shows.
struct PopupItems {
    bool FlipSwitch = false;   // and the bar after it
    bool EditLabel = false;    // Edit Label and Remove Label; otherwise Add Label
    bool EditStorage = false;  // and the bar before it
};

// A circuit on the clipboard: a circuit file's bytes and the labels, which the file does not hold,
// by the identifiers in the bytes.
struct ClipboardCircuit {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::pair<std::int32_t, std::string>> Labels;
};

// What the editor needs of the window it edits in.
class EditorHost {
  public:
    // The canvas the sheet is shown from; what is drawn there shows at the next paint.
    virtual Canvas& SheetCanvas() = 0;
    // The scroll offsets: a sheet point less these is the window point.
    virtual int OffX() const = 0;
    virtual int OffY() const = 0;
    // Wires that carry 1 drawn red.
    virtual bool ValuesShown() const = 0;
    virtual void SetCrossPointer(bool cross) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void MarkModified() = 0;
    // The sheet is as it was last saved or opened.
    virtual void ClearModified() = 0;
    // What Undo and Redo would do has changed.
    virtual void HistoryChanged() = 0;
    // The whole sheet again: at once, or once the current command is over.
    virtual void Repaint() = 0;
    virtual void RequestRepaint() = 0;
    // The element pop-up menu at a window point, modal; pcNone when it closes unchosen.
    virtual TPopupChoice ChoosePopupItem(const PopupItems& items, int x, int y) = 0;
    virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
    // The label dialog offering a text; nothing when it is cancelled.
    virtual std::optional<std::string> AskLabel(const std::string& offered) = 0;
    // The chip's storage editor, after which the circuit is evaluated again.
    virtual void EditStorage(LGate& chip) = 0;
    // The palette: the pressed button's kind code, 0 when none is down.
    virtual int SelectedElementKind() const = 0;
    virtual void SetSelectedElementKind(int kind) = 0;
    virtual bool WireButtonDown() const = 0;
    // Where the pointer rests in sheet coordinates, when it is over the sheet.
    virtual std::optional<std::pair<int, int>> PointerOnSheet() const = 0;
    // The system clipboard: Cut and Copy put a circuit there; nothing when it holds none.
    virtual void PutOnClipboard(const ClipboardCircuit& clip) = 0;
    virtual std::optional<ClipboardCircuit> ClipboardContents() const = 0;
    // Whether anything is selected may have changed.
    virtual void SelectionChanged() = 0;
    // The sheet shows next from now on; the circuit it had is handed back.
    virtual std::unique_ptr<LCircuit> SwapCircuit(std::unique_ptr<LCircuit> next) = 0;

  protected:
    ~EditorHost() = default;
};

// The editing of one sheet: placement, moving, the band, wiring, the selection, the pop-up menu
// and the undo history. It takes pointer presses, moves, releases and keys in sheet coordinates
// and draws on the host's canvas; every reference it holds points into its circuit or is null.
class SheetEditor {
  public:
    // The sheet's width and height: what is dropped stays within them.
    static constexpr int kSheetSize = 2500;

    SheetEditor(EditorHost& host, LCircuit& circuit);
    ~SheetEditor();
    SheetEditor(const SheetEditor&) = delete;
    SheetEditor& operator=(const SheetEditor&) = delete;

    // Right and middle presses count alike.
    void Press(bool left, int sx, int sy);
    void Move(int sx, int sy);
    void Release(bool left);
    // Esc (27) gives up a placement, wiring before a wire starts and the drag of a selection.
    // The arrows move the selection by a pixel, with shift by ten. True when an arrow went to
    // the selection: whenever there is one to move and no button is down.
    bool Key(int key, bool shift = false);
    // The release of the left button will not come (a modal dialog took the pointer, the grab
    // was lost): a drag is given up, and what the release does for the palette is done now.
    void Interrupt();
    // The circuit runs: presses in the idle state start nothing.
    void SetRunning(bool running) { running_ = running; }

    // Placement of a kind code 1 to 39; a code outside starts nothing.
    void StartPlacing(int kind);
    void BeginPlacement(int kind);
    void AbandonPlacement();
    // Runs a save with the drag given up and the waiting item and the wire being drawn taken
    // out, so that the file holds only what is on the sheet; placing goes on afterwards, also
    // when the save fails.
    template <class Save>
    void SaveAside(Save save) {
        const int waiting = PutPlacementAside();
        try {
            save();
        } catch (...) {
            StartPlacing(waiting);
            throw;
        }
        StartPlacing(waiting);
    }

    void UndoAdd();
    // The circuit as it was before the last edit, or after the last one undone; a placement
    // waiting for its drop goes on afterwards.
    void Undo();
    void Redo();
    // "Undo Move", "Redo Delete"; "Undo" and "Redo" alone when there is nothing to do.
    std::string UndoText() const;
    std::string RedoText() const;
    const EditHistory& History() const { return history_; }
    // The circuit is as its file now holds it: Undo or Redo back to here leaves it unmodified.
    void MarkSaved();
    void SelectAll();
    void DeleteSelection();
    // Without redraw, the marks stay on the canvas for a repaint to wipe.
    void ClearSelection(bool redraw = true);
    // Clear Circuit: the question, then a new circuit in place of the old one, with every
    // reference and a placement or drag in progress gone with it. Undo puts the old one back.
    void ClearCircuit();
    // The clipboard (SheetClipboard.cpp). The selected elements and junctions and the wires
    // between them go as a circuit file of their own; what is pasted gets new identifiers, lands
    // at the pointer (or 20 px from where it was copied) and becomes the selection.
    bool HasSelection() const { return selection_.has_value() && !selection_->empty(); }
    void Copy();
    void Cut();
    void Paste();
    // A copy of the selection 20 px from it, the clipboard left alone.
    void Duplicate();

    // The circuit, then the ghosts of a selection or a drag over it, as the inverted drawing
    // steps would have left the sheet.
    void DrawUnderEdit(Canvas& canvas);
    // Marks of an edit in progress are on the sheet: a selection, a ghost, a waiting item.
    bool HasMarks() const {
        return selection_.has_value() || selectedWire_ != nullptr || state_ != esIdle;
    }
    // The whole circuit drawn again, keeping the marks of an edit in progress.
    void RedrawCircuit();
    // A tick or a step and its drawing, which may go over a drag's ghosts; over the marks of an
    // edit in progress the sheet is repainted with them.
    void DrawStep(void (*step)(LCircuit&, Canvas&, int, int));

    TEditState State() const { return state_; }
    LGate* PendingElement() const { return pendingElement_; }
    LConnection* PendingJunction() const { return pendingJunction_; }
    LWire* RubberWire() const { return rubberWire_; }
    LConnection* WireEnd() const { return wireEnd_; }
    LGate* HitElement() const { return hitElement_; }
    LConnection* DragJunction() const { return dragJunction_; }
    TPopupChoice PopupChoice() const { return popupChoice_; }
    // Items the user added, oldest first; at most the last 100.
    const std::vector<LElement*>& UndoHistory() const { return undoHistory_; }
    // Selected elements and junctions; none is different from an empty selection.
    const std::optional<std::vector<LElement*>>& Selection() const { return selection_; }
    const std::string& StatusText() const { return statusText_; }
    // A wire clicked on, which Delete Selection removes; never at the same time as a selection.
    LWire* SelectedWire() const { return selectedWire_; }
    // Empty while every reference is an item of the circuit or none, no loose end or unplaced
    // item lingers and the state agrees with the references; otherwise what is broken.
    std::string CheckInvariants() const;
    // With on, each time the history's image stands for the circuit, the circuit is saved as
    // well and the two must agree: a check for tests, as slow as the saves it spares.
    void CheckHistory(bool on) { checkHistory_ = on; }

  private:
    // The file's bytes of what is on the sheet, without a waiting item or the wire being drawn.
    std::vector<std::uint8_t> Snapshot() const;
    // With items, the item of each record of the image, as SaveImage gives them.
    EditHistory::State Current(std::vector<LElement*>* items = nullptr);
    // Nothing but a placement or the wire being drawn changed since the history last recorded
    // or stepped: its image is the circuit's file as it is.
    bool AsRecorded() const;
    // The identifiers of Undo Add's entries, oldest first.
    std::vector<std::int32_t> AddedIdentifiers() const;
    // Current, after an edit from the history's image that only moved items, and the patch
    // back to that image.
    EditHistory::State CurrentAfterMove(std::vector<LElement*>& items, ImagePatch& back);
    // An edit starts from the state now; once it is over it is recorded if anything changed.
    void BeginEdit(const char* name);
    // With shift, the edit only moved items, every one by it.
    void CommitEdit(std::optional<EditHistory::Shift> shift = {});
    void StepHistory(bool back);
    // Whether the circuit got to state by the move, which it can where nothing else differs.
    bool MoveTo(const EditHistory::State& state, const EditHistory::State& now,
                std::vector<LElement*>& items, const std::optional<EditHistory::Move>& move);
    // From now, the circuit as it is, and its items.
    void Restore(const EditHistory::State& state, const EditHistory::State& now,
                 const std::vector<LElement*>& items);
    // The values, the Modified mark and the sheet after the circuit came to a state.
    void Reevaluate(const EditHistory::State& state, bool remade);
    // The kind to start placing again after a save, or 0.
    int PutPlacementAside();
    void Attach(LCircuit& circuit);
    void Forget();
    // The sheet's circuit from now: next, with its Undo Add items; the old one kept whole.
    KeptCircuit PutInPlace(KeptCircuit next);
    void ForgetItem(const LElement* item);
    void ShowStatus();
    void RecordAdded(LElement* item);
    void PaletteStep();
    void DropPending(int sx, int sy);
    void GoIdle();
    // What every left release ends with: the placement given up, the palette ready again.
    void EndGesture();
    void StartMovingJunction(LConnection* junction);
    void DropMovedJunction();
    void StartMovingElement(LGate* gate);
    void DropMovedElement();
    void SelectBand();
    // Draws the item in the selection look, or back in its own; sight is the window's, taken
    // once for a whole selection.
    void MarkSelected(Canvas& canvas, const Sight& sight, LElement* item, bool selected = true);
    // Ends a move or a band with nothing changed, or drops the wire being drawn.
    void GiveUpDrag();
    bool Dragging() const;
    // A tick draws over a drag's ghosts: the sheet is drawn afresh first.
    void CatchUp();
    void ShowTip();
    void ParkTip();
    void StartWire(int sx, int sy);
    void DragWire(int sx, int sy);
    void Bend(int sx, int sy);
    void RemoveRubberWire();
    void FinishWire();
    void DropRubberWire();
    void ForgetWire();
    bool IsSelected(const LElement* item) const;
    Rect BandRect() const;
    void OpenPopupMenu(int sx, int sy);
    void FlipSwitch(LSwitchGate* sw);
    void EditElementLabel(LGate* element, bool current);
    // Delete Selection without its question, as the edit named.
    void RemoveSelection(const char* edit);
    ClipboardCircuit SelectionClip() const;
    // Nothing but a word in the status bar when the bytes are no circuit.
    void PasteClip(const ClipboardCircuit& clip, const char* edit,
                   std::optional<std::pair<int, int>> at);
    // Moving the selection (SheetGroupMove.cpp).
    bool PressOnSelection(int sx, int sy);
    void StartMovingSelection();
    void MoveSelection(int sx, int sy);
    void DropMovedSelection();
    void GiveUpMovingSelection();
    void EndMovingSelection();
    void DrawMovingSelection(Canvas& canvas);
    // The ghosts of the moving items and of their wires, each wire once, drawn by inversion.
    void InvertSelectionGhosts(Canvas& canvas) const;
    // Every moving item at its place at the press shifted by (dx, dy).
    void PlaceSelection(int dx, int dy);
    // The part of a shift of the selection from where it is that keeps every item on the sheet.
    std::pair<int, int> ShiftOnSheet(int dx, int dy) const;
    bool NudgeSelection(int key, bool shift);
    // The wire under a click that selected nothing else.
    void SelectWireAt(int sx, int sy);
    void InvertWireMark(Canvas& canvas) const;
    int OffX() const { return host_.OffX(); }
    int OffY() const { return host_.OffY(); }
    bool Values() const { return host_.ValuesShown(); }

    EditorHost& host_;
    LCircuit* circuit_;
    TEditState state_ = esIdle;
    bool running_ = false;
    // Between a left press and its release.
    bool leftDown_ = false;
    LGate* pendingElement_ = nullptr;
    LWire* rubberWire_ = nullptr;
    LConnection* pendingJunction_ = nullptr;
    LConnection* hoverConnection_ = nullptr;
    LConnection* wireStart_ = nullptr;
    LConnection* wireEnd_ = nullptr;
    LConnection* wireTarget_ = nullptr;
    bool overConnection_ = false;
    LGate* hitElement_ = nullptr;
    LConnection* dragJunction_ = nullptr;
    LRAMChip* popupRAM_ = nullptr;
    LPROMChip* popupPROM_ = nullptr;
    TPopupChoice popupChoice_ = pcNone;
    // The band, in window coordinates.
    std::int32_t bandStartX_ = 0;
    std::int32_t bandStartY_ = 0;
    std::int32_t bandEndX_ = 0;
    std::int32_t bandEndY_ = 0;
    std::vector<LElement*> undoHistory_;
    // While the history puts a state back, Undo Add's items not removed so far.
    std::unordered_set<LElement*>* restoring_ = nullptr;
    // The words of removed RAM chips by identifier, which their file records do not hold: a chip
    // that Undo or Redo makes again gets them back. Cleared with each circuit put in place.
    std::unordered_map<std::int32_t, ww::ChipStorage> removedWords_;
    EditHistory history_;
    std::optional<EditHistory::State> openEdit_;
    // The circuit the open edit took off the sheet whole.
    KeptCircuit openKept_;
    // The circuit's generation when the open edit began: a tick on the way changes more.
    std::uint64_t openGeneration_ = 0;
    // The open edit began from the history's image, with its items at hand.
    bool openFromRecorded_ = false;
    // The circuit's generation when the history's image was last its file; none while an edit
    // is open or since another circuit came.
    std::optional<std::uint64_t> recordedGeneration_;
    // The item of each record of the history's image, from the save or the Undo that made it;
    // good while the image is the circuit's file (AsRecorded).
    std::vector<LElement*> recordedItems_;
    bool recordedItemsKept_ = false;
    bool checkHistory_ = false;
    std::vector<std::uint8_t> savedBytes_;
    std::optional<std::vector<LElement*>> selection_;
    std::string statusText_;
    bool paletteArmed_ = true;
    std::int32_t lastPaletteKind_ = -100;
    // Where the loose end of the wire being drawn is, in sheet coordinates.
    int tipX_ = 0;
    int tipY_ = 0;
    // The scroll offsets when a move began, which its DragX and DragY include.
    int dragOffX_ = 0;
    int dragOffY_ = 0;
    // Draws by ticks and steps, and their count when a drag last drew.
    std::uint64_t drawnOver_ = 0;
    std::uint64_t drawnOverSeen_ = 0;
    // The selection's move: the item pressed and where, whether the pointer went anywhere
    // since, each item's place at the press, the wires drawn with them and the shift so far.
    struct MovingItem {
        LGate* Gate;
        LConnection* Junction;
        std::int32_t X;
        std::int32_t Y;
    };
    LElement* groupGrip_ = nullptr;
    int groupPressX_ = 0;
    int groupPressY_ = 0;
    bool groupMoved_ = false;
    std::vector<MovingItem> groupItems_;
    std::vector<LWire*> groupWires_;
    int groupShiftX_ = 0;
    int groupShiftY_ = 0;
    LWire* selectedWire_ = nullptr;
};
