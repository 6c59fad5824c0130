// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelEdit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

// Builds the label dialog with a fixed layout; the caller fills in EditLabel, runs exec and reads
// the text back if it was accepted.
TFormLabel::TFormLabel(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FormLabel"));
    setWindowTitle(tr("Edit Item Label"));
    setFixedSize(267, 62);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Sized in pixels like the geometry below, so that the text keeps fitting its controls.
    font.setPixelSize(11);
    setFont(font);

    EditLabel = new QLineEdit(this);
    EditLabel->setObjectName(QStringLiteral("EditLabel"));
    EditLabel->setGeometry(5, 5, 176, 21);
    EditLabel->setMaxLength(kMaxLength);

    ButtonOK = new QPushButton(tr("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setGeometry(187, 4, 75, 25);
    // Enter in the text line presses this button.
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);

    // QDialog already turns Esc into reject.
    ButtonCancel = new QPushButton(tr("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(187, 34, 75, 25);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(EditLabel, ButtonOK);
    setTabOrder(ButtonOK, ButtonCancel);
    EditLabel->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // rect().center() is (133, 30) for 267 by 62, so subtracting it puts the dialog's middle,
        // not its corner, at the centre of the usable screen.
        move(screen->availableGeometry().center() - rect().center());
    }
}
