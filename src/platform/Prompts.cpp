// SPDX-License-Identifier: GPL-3.0-or-later
#include "Prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace ww {
namespace {

// A message box's label wraps only between words, so a long run without spaces (a file name)
// would run past the box's edge: let it break anywhere.
QString Breakable(const QString& text) {
    constexpr int kLongestUnbroken = 40;
    const QChar zeroWidthSpace(0x200B);
    QString result;
    result.reserve(text.size() * 2);
    int run = 0;
    for (const QChar c : text) {
        result += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run >= kLongestUnbroken) {
            result += zeroWidthSpace;
            run = 0;
        }
    }
    return result;
}

QMessageBox::StandardButton RunQuestion(QWidget* parent, const QString& title, const QString& text,
                                        bool dismissable) {
    QMessageBox box(QMessageBox::Question, title, Breakable(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    if (dismissable) {
        // Left alone, Esc and the close box press No. A hidden Cancel takes them instead, so
        // the box keeps its two buttons and closing it chooses neither.
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        cancel->hide();
        box.setEscapeButton(cancel);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Qt's own question before a file is replaced, in its words.
bool ConfirmReplace(QWidget* parent, const QString& title, const QString& name) {
    const QString text =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(name).fileName());
    return QMessageBox::warning(parent, title, Breakable(text), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

QString WithExtension(const QString& name, const QString& extension) {
    if (extension.isEmpty() || name.toLower().contains(extension.toLower())) {
        return name;
    }
    return name + extension;
}

std::optional<QString> RunFileDialog(Prompts& prompts, QWidget* parent, FileDialog& dialog) {
    std::optional<QString> chosen = prompts.ChooseFile(parent, dialog);
    if (chosen) {
        dialog.LastName = *chosen;
    }
    return chosen;
}

bool QtPrompts::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    return RunQuestion(parent, title, text, false) == QMessageBox::Yes;
}

std::optional<bool> QtPrompts::AskYesNoOrDismiss(QWidget* parent, const QString& title,
                                                 const QString& text) {
    switch (RunQuestion(parent, title, text, true)) {
        case QMessageBox::Yes:
            return true;
        case QMessageBox::No:
            return false;
        default:
            return std::nullopt;
    }
}

std::optional<QString> QtPrompts::ChooseFile(QWidget* parent, const FileDialog& dialog) {
    QFileDialog box(parent, dialog.Title, QString(), dialog.Filter);
    if (dialog.DialogMode == FileDialog::Mode::Save) {
        // Qt asks before replacing an existing file unless told otherwise; with the default
        // suffix it asks about the name with the extension when none was typed.
        box.setAcceptMode(QFileDialog::AcceptSave);
        if (!dialog.Extension.isEmpty()) {
            box.setDefaultSuffix(dialog.Extension.mid(1));
        }
    } else {
        // A name that does not exist is accepted; opening it reports the missing file.
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(QFileDialog::AnyFile);
    }
    if (!dialog.LastName.isEmpty()) {
        box.selectFile(dialog.LastName);
    }
    for (;;) {
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        const QString chosen = box.selectedFiles().constFirst();
        if (dialog.DialogMode != FileDialog::Mode::Save) {
            return chosen;
        }
        // A name with some other suffix ("notes.v2") still gets the extension when written:
        // that file is the one to ask about.
        const QString written = WithExtension(chosen, dialog.Extension);
        if (written == chosen || !QFileInfo::exists(written) ||
            ConfirmReplace(&box, dialog.Title, written)) {
            return chosen;
        }
    }
}

void QtPrompts::ShowError(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, Breakable(text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace ww
