// SPDX-License-Identifier: GPL-3.0-or-later
#include "Print.h"

#include <QPainter>
#include <QPrintDialog>
#include <stdexcept>

#include "model/CirObj.h"
#include "platform/RasterSurface.h"
#include "sheet/CirForm.h"

namespace ww {

QPrinter* QtPrintPrompt::ChoosePrinter(QWidget* parent) {
    QPrintDialog dialog(&printer_, parent);
    // Every print is a single page, so there is no range to pick.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted ? &printer_ : nullptr;
}

void PrintCircuit(const LCircuit& circuit, QPrinter& printer) {
    // Nothing is drawn beyond the sheet, and a page at printer resolution can be much larger
    // than it: the picture is only as big as both.
    const QSize area = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const int sheet = TCircuitWindow::kSheetSize;
    RasterSurface surface(area.boundedTo(QSize(sheet, sheet)));
    surface.SetTextFont(LabelFont());
    circuit.DrawAll(surface.Canvas(), 0, 0, false);

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw std::runtime_error("The printer could not start the print job");
    }
    // A compressed picture would blur the pixels the sheet draws exactly.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QPoint(0, 0), surface.Image());
    if (!painter.end()) {
        throw std::runtime_error("The printer could not finish the print job");
    }
}

}  // namespace ww
