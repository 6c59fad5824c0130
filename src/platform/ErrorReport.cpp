// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include <QString>

namespace ww {

// Decodes the exception's text as UTF-8 and leaves showing it to whichever Prompts the caller
// passes.
void ReportError(Prompts& prompts, QWidget* parent, const std::exception& error) {
    prompts.ShowError(parent, QString::fromUtf8(kApplicationTitle),
                      QString::fromUtf8(error.what()) + QLatin1Char('.'));
}

}  // namespace ww
