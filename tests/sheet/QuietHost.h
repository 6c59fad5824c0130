// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedPrompts.h"
#include "sheet/SheetHost.h"

// A sheet host that records nothing and answers every question from a script; each test's host
// overrides what its tests look at.
class QuietHost : public SheetHost {
  public:
    ScriptedPrompts Prompts;

    ww::Prompts& UserPrompts() override { return Prompts; }
    void SetStatusText(const QString&) override {}
    void SetRunControls(const RunControlState&) override {}
    void EditHistoryChanged() override {}
    void EditSelectionChanged() override {}
    void ShowZoom(int) override {}
    void ShowStorageEditor(LRAMChip&) override {}
    void ShowStorageEditor(LPROMChip&) override {}
    int SelectedElementKind() const override { return 0; }
    void SetSelectedElementKind(int) override {}
    bool WireButtonDown() const override { return false; }
    void ReleaseLogicButtons() override {}
    void ReleaseElementButtons() override {}
    void CancelPlacement() override {}
    int GetCircuitSpeed() const override { return 1000; }
};
