// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/SheetHost.h"

// A sheet host that does nothing with what the sheet tells it, has no palette button down and
// runs at speed 1000; whoever derives from it gives the prompts.
class SilentHost : public SheetHost {
  public:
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
