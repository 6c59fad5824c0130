#pragma once

#include <QDialog>

class LRAMChip;

// The storage editor for RAM chips: made hidden at start-up and reused for every edit. Its grid
// of 16 addresses by 4 bits comes with the storage editor itself.
class TRAMDialog : public QDialog {
    Q_OBJECT

  public:
    explicit TRAMDialog(QWidget* owner);

    // Set by the caller before each showing; not owned.
    LRAMChip* Chip = nullptr;
};
