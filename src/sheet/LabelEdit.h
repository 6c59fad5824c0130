// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The label dialog of an element: one line of at most 200 characters, OK or Cancel.
class TFormLabel : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kMaxLength = 200;

    explicit TFormLabel(QWidget* owner);

    QLineEdit* EditLabel = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
