// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

#include "elements/ChipStorage.h"

class QCheckBox;
class QPushButton;

// The storage editor's form and behaviour, shared by the RAM and the PROM editor: one row of
// four tick boxes per address, column 0 (the bit on pins D3 and O3) at the left. A cell that
// holds 1 shows ticked; OK writes 1 or 0 into all 64 cells, Cancel leaves the chip alone.
class TStorageDialog : public QDialog {
    Q_OBJECT

  public:
    // Named Bit<address><column>: Bit00 is address 0, column 0; Bit153 address 15, column 3.
    QCheckBox* Bit(int address, int column) const;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Ticks the boxes from the chip.
    void FormShow();
    // Writes the boxes into the chip and closes with OK.
    void OKBtnClick();

  protected:
    TStorageDialog(QWidget* owner, const QString& name);

    // The cells of the chip being edited.
    virtual ww::ChipStorage& Storage() = 0;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<std::array<QCheckBox*, ww::kChipBits>, ww::kChipWords> bits_{};
};
