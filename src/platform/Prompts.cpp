// SPDX-License-Identifier: GPL-3.0-or-later
#include "Prompts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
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

// Keeps a box centred over its parent's window while it is shown. A box opened while the
// main window is still being placed (a file named on the command line) would otherwise stay
// where the window was before the window manager moved or maximized it.
class KeepCentred : public QObject {
  public:
    KeepCentred(QWidget& box, QWidget* parent)
        : box_(box), window_(parent != nullptr ? parent->window() : nullptr) {
        if (window_ != nullptr) {
            window_->installEventFilter(this);
            box_.installEventFilter(this);
        }
    }
    ~KeepCentred() override {
        if (window_ != nullptr) {
            window_->removeEventFilter(this);
        }
    }
    KeepCentred(const KeepCentred&) = delete;
    KeepCentred& operator=(const KeepCentred&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The box fixes its own size only while it is being shown, after the Show event.
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        if ((watched == window_ && placed && box_.isVisible()) ||
            (watched == &box_ &&
             (event->type() == QEvent::Show || event->type() == QEvent::Resize))) {
            Centre();
        }
        return false;
    }

  private:
    void Centre() {
        QRect frame = box_.frameGeometry();
        frame.moveCenter(window_->frameGeometry().center());
        box_.move(frame.topLeft());
    }

    QWidget& box_;
    QPointer<QWidget> window_;
};

int RunBox(QMessageBox& box, QWidget* parent) {
    const KeepCentred centred(box, parent);
    return box.exec();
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
    return static_cast<QMessageBox::StandardButton>(RunBox(box, parent));
}

// Qt's own question before a file is replaced, in its words.
bool ConfirmReplace(QWidget* parent, const QString& title, const QString& name) {
    const QString text =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(name).fileName());
    QMessageBox box(QMessageBox::Warning, title, Breakable(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return RunBox(box, parent) == QMessageBox::Yes;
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
    RunBox(box, parent);
}

}  // namespace ww
