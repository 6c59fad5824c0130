#pragma once

#include <QDialog>

class LPROMChip;

// The storage editor for PROM chips: made hidden at start-up and reused for every edit. Its grid
// of 16 addresses by 4 bits comes with the storage editor itself.
class TPROMDialog : public QDialog {
    Q_OBJECT

  public:
    explicit TPROMDialog(QWidget* owner);

    // Set by the caller before each showing; not owned.
    LPROMChip* Chip = nullptr;
};
