#include "Ramdlg.h"

TRAMDialog::TRAMDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("RAMDialog"));
    setWindowTitle(tr("Edit Storage"));
}
