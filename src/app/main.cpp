// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "CirWin.h"
#include "platform/Prompts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ww::kApplicationTitle));
    // Ties the windows to the installed desktop entry, so docks and task bars show its icon.
    QApplication::setDesktopFileName(QStringLiteral("wirewright"));

    ww::QtPrompts prompts;
    TCircuitAnalyzer::Options options;
    options.Arguments = QApplication::arguments().mid(1);
    TCircuitAnalyzer CircuitAnalyzer(prompts, options);
    CircuitAnalyzer.CreateStorageEditors();
    CircuitAnalyzer.showMaximized();
    return QApplication::exec();
}
