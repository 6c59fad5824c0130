// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;
class TCircuitWindow;

namespace ww {
class Prompts;
struct FileDialog;

// The name an export offers: the sheet's file with the extension (".png") for its own, or the
// caption with it when the sheet was never saved.
QString ExportFileName(const TCircuitWindow& sheet, const QString& extension);

// Export Picture...: the picture `wirewright-cli render` draws of the circuit (the drawing's
// box; wires at 1 in red while the value display is on), written as a PNG file the user chooses.
// An element or junction waiting to be placed is given up first, as a save keeps it out of the
// file. A write that fails leaves an existing file as it was.
void ExportPicture(TCircuitWindow& sheet, Prompts& prompts, QWidget* parent, FileDialog& dialog);
}  // namespace ww
