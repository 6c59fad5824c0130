// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "elements/Kinds.h"
#include "model/Exec.h"
#include "model/RasterCanvas.h"
#include "sheet/SheetEditor.h"

// The editor of one sheet with no window: the sheet is a raster image the size of a window onto
// it, and the host does what the sheet window does, answering the pop-up menu and the questions
// from a script. Only what the program can do is offered, in the order the program does it.
class EditorHarness : public EditorHost {
  public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    std::unique_ptr<LCircuit> Circuit = std::make_unique<LCircuit>();
    SheetEditor Editor{*this, *Circuit};
    RasterImage Sheet{kWidth, kHeight};

    EditorHarness() { Editor.CheckHistory(true); }

    // The palette.
    int Kind = 0;
    bool WireDown = false;
    // Where the pointer rests, when over the sheet.
    std::optional<std::pair<int, int>> Pointer;
    // The answers, in turn; an empty script answers No, closes the menu unchosen and cancels
    // the label dialog.
    std::deque<TPopupChoice> Choices;
    std::deque<bool> Answers;
    std::deque<std::optional<std::string>> Labels;
    // What the storage editor changes before it closes; nothing when unset.
    std::function<void(LGate&)> StorageEditor;
    // What the editor told its window.
    std::vector<PopupItems> Menus;
    std::vector<LGate*> StorageEdits;
    std::string Status;
    bool Cross = false;
    bool Modified = false;
    bool RepaintRequested = false;
    int HistoryChanges = 0;
    // The system clipboard's circuit, which two harnesses may hand each other.
    std::optional<ClipboardCircuit> Clipboard;
    int SelectionChanges = 0;

    // The pointer in window coordinates, as the view hands it on.
    void Press(int x, int y, bool left = true) { Editor.Press(left, x + offX_, y + offY_); }
    void Move(int x, int y) { Editor.Move(x + offX_, y + offY_); }
    void Release(bool left = true) { Editor.Release(left); }
    void Click(int x, int y) {
        Move(x, y);
        Press(x, y);
        Release();
    }
    void Escape() { Editor.Key(27); }
    // An element of a Logic or Elements item, dropped by a click at (x, y).
    LGate* Drop(int code, int x, int y) {
        Menu(code);
        Click(x, y);
        return dynamic_cast<LGate*>(Editor.UndoHistory().back());
    }
    // A wire drawn from one connection to another, bent by a right click at (x, y) on the way.
    void WireWithBend(const LConnection* from, int x, int y, const LConnection* to) {
        Menu(kWireKind);
        Move(from->X - offX_, from->Y - offY_);
        Press(from->X - offX_, from->Y - offY_);
        Move(x, y);
        Press(x, y, false);
        Release(false);
        Move(to->X - offX_, to->Y - offY_);
        Release();
        Settle();
    }

    // A palette button goes down (code) or up (0), giving up the placements first.
    void Palette(int code) {
        Editor.AbandonPlacement();
        Kind = code;
        WireDown = code == kWireKind;
    }
    // A Logic or Elements item.
    void Menu(int code) {
        Palette(0);
        Editor.BeginPlacement(code);
    }
    // The scroll bars move: the sheet is drawn afresh at the new offsets.
    void Scroll(int x, int y) {
        offX_ = x;
        offY_ = y;
        Repaint();
    }
    void ToggleRun() {
        Editor.ClearSelection();
        Editor.AbandonPlacement();
        running_ = !running_;
        Editor.SetRunning(running_);
    }
    bool Running() const { return running_; }
    void Step() { Editor.DrawStep(SimulationStep); }
    void Tick() { Editor.DrawStep(SimulationTick); }
    void SetValues(bool on) {
        values_ = on;
        Circuit->ShowValues = on;
        Editor.RedrawCircuit();
    }
    bool Values() const { return values_; }
    // The save into memory, as the sheet saves into its file.
    std::vector<std::uint8_t> Save() {
        std::vector<std::uint8_t> bytes;
        Editor.SaveAside([this, &bytes] {
            bytes = Circuit->SaveToBytes();
            Modified = false;
            Editor.MarkSaved();
        });
        return bytes;
    }
    // A repaint that was asked for runs once the command is over.
    void Settle() {
        if (RepaintRequested) {
            RepaintRequested = false;
            Repaint();
        }
    }

    // What a full repaint shows with no edit in progress: white, then the circuit.
    std::vector<std::uint32_t> Expected() const {
        RasterImage image(kWidth, kHeight);
        Circuit->DrawAll(image.Canvas(), offX_, offY_, values_);
        return image.Pixels();
    }
    const std::vector<std::uint32_t>& Shown() const { return Sheet.Pixels(); }
    // What a full repaint would show now, the marks of an edit in progress included.
    std::vector<std::uint32_t> Repainted() {
        RasterImage image(kWidth, kHeight);
        Editor.DrawUnderEdit(image.Canvas());
        return image.Pixels();
    }

    Canvas& SheetCanvas() override { return Sheet.Canvas(); }
    int OffX() const override { return offX_; }
    int OffY() const override { return offY_; }
    bool ValuesShown() const override { return values_; }
    void SetCrossPointer(bool cross) override { Cross = cross; }
    void SetStatusText(const std::string& text) override { Status = text; }
    void MarkModified() override { Modified = true; }
    void ClearModified() override { Modified = false; }
    void HistoryChanged() override { ++HistoryChanges; }
    void Repaint() override {
        Sheet.Canvas().Fill(rgb::White);
        Editor.DrawUnderEdit(Sheet.Canvas());
    }
    void RequestRepaint() override { RepaintRequested = true; }
    TPopupChoice ChoosePopupItem(const PopupItems& items, int, int) override {
        Menus.push_back(items);
        return Take(Choices, pcNone);
    }
    bool AskYesNo(const std::string&, const std::string&) override { return Take(Answers, false); }
    std::optional<std::string> AskLabel(const std::string&) override {
        return Take(Labels, std::optional<std::string>());
    }
    void EditStorage(LGate& chip) override {
        StorageEdits.push_back(&chip);
        if (StorageEditor) {
            StorageEditor(chip);
        }
    }
    int SelectedElementKind() const override { return Kind; }
    void SetSelectedElementKind(int kind) override { Kind = kind; }
    bool WireButtonDown() const override { return WireDown; }
    std::optional<std::pair<int, int>> PointerOnSheet() const override { return Pointer; }
    void PutOnClipboard(const ClipboardCircuit& clip) override { Clipboard = clip; }
    std::optional<ClipboardCircuit> ClipboardContents() const override { return Clipboard; }
    void SelectionChanged() override { ++SelectionChanges; }
    std::unique_ptr<LCircuit> SwapCircuit(std::unique_ptr<LCircuit> next) override {
        next->ShowValues = values_;
        std::swap(Circuit, next);
        return next;
    }

  private:
    template <class T>
    static T Take(std::deque<T>& script, T otherwise) {
        if (script.empty()) {
            return otherwise;
        }
        T answer = script.front();
        script.pop_front();
        return answer;
    }

    int offX_ = 0;
    int offY_ = 0;
    bool values_ = false;
    bool running_ = false;
};

// Every identifier in a circuit.
inline std::set<std::int32_t> Identifiers(const LCircuit& c) {
    std::set<std::int32_t> ids;
    for (const LGate* g : c.Gates()) {
        ids.insert(g->ID);
    }
    for (const LConnection* x : c.Connections()) {
        ids.insert(x->ID);
    }
    for (const LWire* w : c.Wires()) {
        ids.insert(w->ID);
    }
    return ids;
}

// The elements' labels in order, which the file does not hold.
inline std::vector<std::string> Labels(const LCircuit& c) {
    std::vector<std::string> labels;
    for (const LGate* gate : c.Gates()) {
        labels.push_back(gate->GetLabel());
    }
    return labels;
}
