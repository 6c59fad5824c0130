// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StorageDialog.h"

class LPROMChip;

// The storage editor for PROM chips: made hidden at start-up and reused for every edit.
class TPROMDialog : public TStorageDialog {
    Q_OBJECT

  public:
    explicit TPROMDialog(QWidget* owner);

    // Set by the caller before each showing; not owned.
    LPROMChip* Chip = nullptr;

  protected:
    ww::ChipStorage& Storage() override;
};
