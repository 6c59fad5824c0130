// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPrinter>

class LCircuit;
class QWidget;

namespace ww {

// The print dialog as the main window sees it, so that tests can pick a printer without a
// modal loop.
class PrintPrompt {
  public:
    virtual ~PrintPrompt() = default;

    // The printer set up as the user chose, valid until the next call; null for Cancel.
    virtual QPrinter* ChoosePrinter(QWidget* parent) = 0;
};

// The platform's print dialog. The printer lives on between prints, so the dialog offers the
// last choice again.
class QtPrintPrompt final : public PrintPrompt {
  public:
    QPrinter* ChoosePrinter(QWidget* parent) override;

  private:
    // At the platform's own resolution, not the printer's finest: one sheet pixel a printer
    // pixel at 1200 dpi would print a circuit too small to read.
    QPrinter printer_;
};

// One page: the circuit as the unscrolled sheet draws it without values, one sheet pixel per
// printer pixel from the top-left of the printable area, cut off where the area ends. Raises a
// std::runtime_error when the printer cannot take the job.
void PrintCircuit(const LCircuit& circuit, QPrinter& printer);

}  // namespace ww
