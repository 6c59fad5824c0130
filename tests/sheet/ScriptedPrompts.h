// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QTest>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Prompts.h"

// Answers the program's questions from a script and records what was asked, so that tests
// never enter a modal loop. A question the script has no answer for fails the test.
class ScriptedPrompts : public ww::Prompts {
  public:
    struct Message {
        QString Title;
        QString Text;
    };
    struct FileRequest {
        QString Title;
        QString Filter;
        ww::FileDialog::Mode Mode;
        QString Offered;  // the name the dialog offers
    };

    // Each file dialog first shows a real modal window, as the platform's dialog would, which
    // the test closes.
    bool Modal = false;

    // The questions' answers in turn: Yes, No, or nothing for a box closed without a choice
    // (which a plain Yes/No question takes as No, as its box does).
    std::deque<std::optional<bool>> Answers;
    // The file dialogs' answers in turn: a name, or a null string for Cancel.
    std::deque<QString> Files;

    void Choose(const QString& name) { Files.push_back(name); }
    void Cancel() { Files.push_back(QString()); }

    std::vector<Message> Questions;
    std::vector<FileRequest> FileRequests;
    std::vector<Message> Errors;

    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override {
        return AskYesNoOrDismiss(parent, title, text).value_or(false);
    }

    std::optional<bool> AskYesNoOrDismiss(QWidget*, const QString& title,
                                          const QString& text) override {
        Questions.push_back({title, text});
        if (Answers.empty()) {
            QTest::qFail(qPrintable("unexpected question: " + text), __FILE__, __LINE__);
            return false;
        }
        const std::optional<bool> answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    std::optional<QString> ChooseFile(QWidget* parent, const ww::FileDialog& dialog) override {
        FileRequests.push_back({dialog.Title, dialog.Filter, dialog.DialogMode, dialog.LastName});
        if (Modal) {
            QDialog window(parent);
            window.setWindowTitle(dialog.Title);
            window.exec();
        }
        if (Files.empty()) {
            QTest::qFail(qPrintable("unexpected file dialog: " + dialog.Title), __FILE__, __LINE__);
            return std::nullopt;
        }
        const QString name = Files.front();
        Files.pop_front();
        if (name.isNull()) {
            return std::nullopt;
        }
        return name;
    }

    void ShowError(QWidget*, const QString& title, const QString& text) override {
        Errors.push_back({title, text});
    }
};
