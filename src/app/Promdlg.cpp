#include "Promdlg.h"

TPROMDialog::TPROMDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PROMDialog"));
    setWindowTitle(tr("Edit Storage"));
}
