// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace ww {

// The program's title: the caption of the main window and of every error box.
inline constexpr const char* kApplicationTitle = "Wirewright";

// A file dialog's settings and the name last chosen in it, which it offers the next time.
struct FileDialog {
    enum class Mode { Open, Save };

    QString Title;
    QString Filter;  // Qt syntax: "Circuit File (*.cir);;Any File (*)"
    Mode DialogMode = Mode::Open;
    QString LastName;
    // For a save: the extension the program gives a name without it (".cir"). The dialog asks
    // before replacing the file that is really written, whether or not the extension was typed.
    QString Extension;
};

// The name a file is written under: Extension appended unless the lower-cased name contains it.
QString WithExtension(const QString& name, const QString& extension);

// Every question to the user goes through here, so that tests can answer without a modal loop.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // A question box with a question icon and the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same box, for a question that must not be answered by closing it: nothing when the
    // user dismisses it (Esc, the close box) without choosing.
    virtual std::optional<bool> AskYesNoOrDismiss(QWidget* parent, const QString& title,
                                                  const QString& text) = 0;
    // The chosen file name, or nothing when the dialog is cancelled.
    virtual std::optional<QString> ChooseFile(QWidget* parent, const FileDialog& dialog) = 0;
    virtual void ShowError(QWidget* parent, const QString& title, const QString& text) = 0;
};

// Runs the dialog; a chosen name is remembered in it.
std::optional<QString> RunFileDialog(Prompts& prompts, QWidget* parent, FileDialog& dialog);

// The real message boxes and file dialogs.
class QtPrompts final : public Prompts {
  public:
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<bool> AskYesNoOrDismiss(QWidget* parent, const QString& title,
                                          const QString& text) override;
    std::optional<QString> ChooseFile(QWidget* parent, const FileDialog& dialog) override;
    void ShowError(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace ww
