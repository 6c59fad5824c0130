// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <utility>

#include "Prompts.h"

class QWidget;

namespace ww {

// The one place a failed command is shown: its text and a full stop, in a box titled with the
// program's title. The program goes on.
void ReportError(Prompts& prompts, QWidget* parent, const std::exception& error);

// Runs a command and reports what it raises. Qt is built without exceptions, so an exception
// must never unwind through its frames: every entry from Qt into a command comes through here.
template <class Command>
void RunCommand(Prompts& prompts, QWidget* parent, Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const std::exception& error) {
        ReportError(prompts, parent, error);
    }
}

}  // namespace ww
