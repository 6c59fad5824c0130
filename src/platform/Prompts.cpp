// SPDX-License-Identifier: GPL-3.0-or-later
#include "Prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace ww {

std::optional<QString> RunFileDialog(Prompts& prompts, QWidget* parent, FileDialog& dialog) {
    std::optional<QString> chosen = prompts.ChooseFile(parent, dialog);
    if (chosen) {
        dialog.LastName = *chosen;
    }
    return chosen;
}

bool QtPrompts::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::ChooseFile(QWidget* parent, const FileDialog& dialog) {
    QFileDialog box(parent, dialog.Title, QString(), dialog.Filter);
    if (dialog.DialogMode == FileDialog::Mode::Save) {
        // Qt asks before replacing an existing file unless told otherwise.
        box.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        // A name that does not exist is accepted; opening it reports the missing file.
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(QFileDialog::AnyFile);
    }
    if (!dialog.LastName.isEmpty()) {
        box.selectFile(dialog.LastName);
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return box.selectedFiles().constFirst();
}

void QtPrompts::ShowError(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace ww
