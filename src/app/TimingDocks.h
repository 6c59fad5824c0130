// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <vector>

class QDockWidget;
class QMainWindow;
class TCircuitWindow;

namespace ww {
class Prompts;
class TTimingDiagram;

// The timing diagrams of the main window's sheets: one dock window per sheet, below the sheets,
// on view only for the active sheet and only while its user has it open.
class TimingDocks : public QObject {
  public:
    TimingDocks(QMainWindow& window, Prompts& prompts);

    // Adds Timing Diagram to the end of the sheet's Circuit menu, behind a separator.
    void Attach(TCircuitWindow& sheet);
    // The sheet became active (or none is, for null).
    void Activate(TCircuitWindow* sheet);
    // Timing Diagram: the sheet's diagram on view, recording from now on if it was not yet.
    void Show(TCircuitWindow& sheet);

    // The sheet's dock and diagram, null before the sheet's diagram was first shown.
    QDockWidget* DockOf(const TCircuitWindow& sheet) const;
    TTimingDiagram* DiagramOf(const TCircuitWindow& sheet) const;

  private:
    struct Entry {
        // Only compared: the entry goes as the sheet's destroyed() arrives, when a QPointer
        // would still cast the half-destroyed widget to a sheet.
        const QObject* Sheet = nullptr;
        QDockWidget* Dock = nullptr;
        TTimingDiagram* Diagram = nullptr;
        // The user has it open; hidden while another sheet is active.
        bool Open = false;
    };
    Entry* Find(const TCircuitWindow& sheet);
    const Entry* Find(const TCircuitWindow& sheet) const;

    QMainWindow& window_;
    Prompts& prompts_;
    std::vector<Entry> entries_;
};
}  // namespace ww
