// SPDX-License-Identifier: GPL-3.0-or-later
#include "StorageDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "Bevels.h"
#include "model/Assert.h"

namespace {

// Lays out a fixed form with a grid of tick boxes and moves values between it and a chip's cells.
// A subclass supplies the cells through Storage(); showing the dialog copies them into the boxes,
// the user changes only the boxes, and OK copies them back, so Cancel has nothing to undo.
// Storage() is asked anew for each load and save, so it must name the same chip for as long as the
// dialog is open.
constexpr int kGridLeft = 80;
constexpr int kGridTop = 32;
// The box for address a, column b is at (80 + 16b, 32 + 16a): address 15, column 3 is at (128,
// 272).
constexpr int kPitch = 16;

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    // Sized after the font is set, since the address labels are right-aligned by their width.
    label->adjustSize();
    return label;
}

}  // namespace

TStorageDialog::TStorageDialog(QWidget* owner, const QString& name) : QDialog(owner) {
    setObjectName(name);
    setWindowTitle(tr("Edit Storage"));
    setFont(ww::DialogFont(11));
    setFixedSize(246, 306);

    // Made first so that it stays behind the labels and boxes it surrounds.
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 7, 145, 290);

    AddLabel(this, QStringLiteral("Label1"), tr("Address"), true)->move(16, 16);
    AddLabel(this, QStringLiteral("Label19"), tr("Data"), true)->move(kGridLeft, 16);
    for (int a = 0; a < ww::kChipWords; ++a) {
        QLabel* label =
            AddLabel(this, QStringLiteral("Label%1").arg(a + 2), QString::number(a), false);
        // Right-aligned on x = 63, so that 9 and 10 line up on their last digit.
        label->move(64 - label->width(), 34 + kPitch * a);
    }

    // Made row by row, so that Tab walks the grid in reading order before the buttons.
    for (int a = 0; a < ww::kChipWords; ++a) {
        for (int b = 0; b < ww::kChipBits; ++b) {
            auto* box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("Bit%1%2").arg(a).arg(b));
            box->setGeometry(kGridLeft + kPitch * b, kGridTop + kPitch * a, 15, 17);
            // The object name counts columns from the left, the tip counts bits from the right: b
            // = 0 is bit 3 and b = 3 is bit 0.
            box->setToolTip(tr("Address %1, bit %2").arg(a).arg(3 - b));
            // The dialog gets the box's key presses first, before Qt can use the arrows for its
            // own focus moves.
            box->installEventFilter(this);
            bits_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = box;
        }
    }

    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(164, 8, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TStorageDialog::OKBtnClick);

    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(164, 38, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

QCheckBox* TStorageDialog::Bit(int address, int column) const {
    WW_ASSERT(address >= 0 && address < ww::kChipWords && column >= 0 && column < ww::kChipBits);
    return bits_[static_cast<std::size_t>(address)][static_cast<std::size_t>(column)];
}

void TStorageDialog::FormShow() {
    const ww::ChipStorage& cells = Storage();
    for (int a = 0; a < ww::kChipWords; ++a) {
        for (int b = 0; b < ww::kChipBits; ++b) {
            // Only a 1 shows ticked; a cell with another value shows clear and becomes 0 on OK.
            Bit(a, b)->setChecked(cells[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] ==
                                  1);
        }
    }
}

void TStorageDialog::OKBtnClick() {
    ww::ChipStorage& cells = Storage();
    for (int a = 0; a < ww::kChipWords; ++a) {
        for (int b = 0; b < ww::kChipBits; ++b) {
            cells[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
                Bit(a, b)->isChecked() ? 1 : 0;
        }
    }
    // Closes after the last cell is written, so a caller that sees Accepted finds the chip up to
    // date.
    accept();
}

void TStorageDialog::showEvent(QShowEvent* event) {
    // A window restored by the window system shows again too; that must not throw away the
    // boxes the user has ticked meanwhile.
    if (!event->spontaneous()) {
        FormShow();
        // The dialog is reused, so the focus could otherwise still be where the last edit left it.
        Bit(0, 0)->setFocus();
    }
    QDialog::showEvent(event);
}

// The arrow keys move through the grid as it is laid out: up and down by address, left and
// right by column.
bool TStorageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    int dx = 0;
    int dy = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            // Tab, Space and the rest keep their usual effect.
            return QDialog::eventFilter(watched, event);
    }
    for (int a = 0; a < ww::kChipWords; ++a) {
        for (int b = 0; b < ww::kChipBits; ++b) {
            // The event carries no grid position, so the box is found by comparing pointers.
            if (Bit(a, b) == watched) {
                // Clamped, so the focus stops at the edges instead of wrapping: Up at address 0
                // stays at 0, Right at column 3 stays at 3.
                Bit(std::clamp(a + dy, 0, ww::kChipWords - 1),
                    std::clamp(b + dx, 0, ww::kChipBits - 1))
                    ->setFocus(Qt::TabFocusReason);
                // The key is used up here; passed on, it could move the focus a second time.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
