// SPDX-License-Identifier: GPL-3.0-or-later
#include "Promdlg.h"

#include "elements/PROMChip.h"
#include "model/Assert.h"

// Lends the PROM chip's own cells to the shared editor, so OK writes straight into the chip.
TPROMDialog::TPROMDialog(QWidget* owner) : TStorageDialog(owner, QStringLiteral("PROMDialog")) {}

ww::ChipStorage& TPROMDialog::Storage() {
    WW_ASSERT(Chip != nullptr);
    return Chip->Storage;
}
