// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LPROMChip;
class LRAMChip;
class QString;

namespace ww {
class Prompts;
}

// The main window's controls that a sheet's UpdateRunControls sets.
struct RunControlState {
    bool RunEnabled = false;   // RunBtn, StepBtn
    bool StopEnabled = false;  // StopBtn
    bool DebugEnabled = false;
    bool DebugDown = false;
    // Close, Save, Save As, Print, the speed bar, the palette, the Edit and the Window items.
    bool SheetCommandsEnabled = false;

    bool operator==(const RunControlState&) const = default;
};

// The main window as its sheets see it.
class SheetHost {
  public:
    virtual ww::Prompts& UserPrompts() = 0;
    // Status bar panel 0.
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetRunControls(const RunControlState& state) = 0;
    // A sheet's Undo or Redo would now do something else.
    virtual void EditHistoryChanged() = 0;
    // Whether the active sheet has a selection may have changed.
    virtual void EditSelectionChanged() = 0;
    // The active sheet's zoom, 1 to TCircuitWindow::kMaxZoom; 0 when the sheet closes.
    virtual void ShowZoom(int zoom) = 0;
    // The chip's storage editor, modal: returns once it has closed, confirmed or not.
    virtual void ShowStorageEditor(LRAMChip& chip) = 0;
    virtual void ShowStorageEditor(LPROMChip& chip) = 0;

    // The palette: the pressed button's element kind code, 0 when none is down.
    virtual int SelectedElementKind() const = 0;
    virtual void SetSelectedElementKind(int kind) = 0;
    virtual bool WireButtonDown() const = 0;
    virtual void ReleaseLogicButtons() = 0;
    virtual void ReleaseElementButtons() = 0;
    // Releases the buttons of the page not shown, gives up the active sheet's placement and
    // lets pending events run.
    virtual void CancelPlacement() = 0;
    // The speed bar's position, 1 to 1000.
    virtual int GetCircuitSpeed() const = 0;

  protected:
    ~SheetHost() = default;
};
