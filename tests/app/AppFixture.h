// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>
#include <memory>

#include "ScriptedPrompts.h"
#include "app/CirWin.h"
#include "sheet/CirForm.h"

// The main window as the program makes it, with the start-up pause left out and every question
// answered by the script.
struct App {
    ScriptedPrompts Prompts;
    std::unique_ptr<TCircuitAnalyzer> Window;

    // With other prompts (the real dialogs) in place of the script.
    explicit App(QStringList arguments = {}, ww::Prompts* prompts = nullptr) {
        TCircuitAnalyzer::Options options;
        options.SplashPause = std::chrono::milliseconds(0);
        options.Arguments = std::move(arguments);
        Window =
            std::make_unique<TCircuitAnalyzer>(prompts != nullptr ? *prompts : Prompts, options);
        Window->CreateStorageEditors();
        Window->resize(900, 600);
        Window->show();
        if (!QTest::qWaitForWindowExposed(Window.get())) {
            QTest::qFail("the main window was never shown", __FILE__, __LINE__);
        }
    }

    ~App() {
        if (!Window) {
            return;
        }
        // Whatever a test left open closes without questions.
        for (TCircuitWindow* sheet : Window->Sheets()) {
            sheet->Modified = false;
        }
    }

    TCircuitWindow* New() {
        Window->FileNewItem->trigger();
        return Window->ActiveSheet();
    }

    QStringList Captions() const {
        QStringList captions;
        for (TCircuitWindow* sheet : Window->Sheets()) {
            captions << sheet->windowTitle();
        }
        return captions;
    }
};

inline void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
