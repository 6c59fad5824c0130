// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StorageDialog.h"

class LRAMChip;

// The storage editor for RAM chips: made hidden at start-up and reused for every edit.
class TRAMDialog : public TStorageDialog {
    Q_OBJECT

  public:
    explicit TRAMDialog(QWidget* owner);

    // Set by the caller before each showing; not owned.
    LRAMChip* Chip = nullptr;

  protected:
    ww::ChipStorage& Storage() override;
};
