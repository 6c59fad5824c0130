// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "export/Render.h"
#include "model/OutputFile.h"
#include "platform/Prompts.h"
#include "sheet/CirForm.h"

namespace ww {
// Builds only a suggestion and doesn't check whether such a file already exists. An unsaved sheet
// gives a bare name without a folder.
QString ExportFileName(const TCircuitWindow& sheet, const QString& extension) {
    if (sheet.FileName.isEmpty()) {
        return sheet.windowTitle().trimmed() + extension;
    }
    const QFileInfo file(sheet.FileName);
    // Only the last suffix is replaced and the folder is kept: "adder.v2.cir" is offered as
    // "adder.v2.png" beside it.
    return file.dir().filePath(file.completeBaseName() + extension);
}

void ExportPicture(TCircuitWindow& sheet, Prompts& prompts, QWidget* parent, FileDialog& dialog) {
    dialog.LastName = ExportFileName(sheet, QStringLiteral(".png"));
    const std::optional<QString> name = RunFileDialog(prompts, parent, dialog);
    if (!name) {
        return;
    }
    // This waits until a name has been chosen, so cancelling the dialog leaves a pending placement
    // as it was.
    const TEditState state = sheet.Editor().State();
    if (state == esPlacingElement || state == esPlacingJunction) {
        sheet.AbandonPlacement();
    }
    // The whole picture is encoded in memory before the output file is opened.
    const std::vector<std::uint8_t> png = PicturePng(*sheet.Circuit, sheet.DebugMode, false);
    OutputFile file(QFile::encodeName(*name).toStdString());
    file.Stream().write(reinterpret_cast<const char*>(png.data()),
                        static_cast<std::streamsize>(png.size()));
    file.Commit();
}
}  // namespace ww
