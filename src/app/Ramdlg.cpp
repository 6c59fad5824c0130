// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ramdlg.h"

#include "elements/RAMChip.h"
#include "model/Assert.h"

// Lends the RAM chip's own cells to the shared editor, so OK changes them directly.
TRAMDialog::TRAMDialog(QWidget* owner) : TStorageDialog(owner, QStringLiteral("RAMDialog")) {}

ww::ChipStorage& TRAMDialog::Storage() {
    WW_ASSERT(Chip != nullptr);
    return Chip->Storage;
}
