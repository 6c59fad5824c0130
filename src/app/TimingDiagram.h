// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QWidget>
#include <cstdint>

#include "platform/Prompts.h"

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class TCircuitWindow;

namespace ww {
class TimingHistory;

// The waveforms of a timing history: the tick numbers along the top, a trace's identifier and
// label at the left, high, low and undriven (a middle line) drawn over the ticks, and a cursor
// whose tick's values stand beside the names. Drawn with Qt's painter in logical pixels, so it
// reads the same at any screen scale.
class TimingView : public QAbstractScrollArea {
  public:
    explicit TimingView(TimingHistory& history, QWidget* parent = nullptr);

    // The cursor's tick; while it follows the latest tick, the last one kept.
    std::uint64_t CursorTick() const;
    void SetCursorTick(std::uint64_t tick);
    // The view follows the latest tick again.
    void FollowLatest();
    // Takes in what the history recorded since the last call.
    void Sync();

    // Geometry in logical pixels, for the pointer and for tests.
    int NameWidth() const;
    int RulerHeight() const;
    int RowHeight() const;
    static constexpr int kTickWidth = 8;
    // The tick under a viewport x, clamped to the kept ticks.
    std::uint64_t TickAt(int x) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void UpdateBars();
    int VisibleTicks() const;
    int VisibleRows() const;
    void DrawRuler(class QPainter& p, std::uint64_t first, std::uint64_t end) const;
    void DrawTrace(class QPainter& p, std::size_t trace, int top, std::uint64_t first,
                   std::uint64_t end) const;

    TimingHistory& history_;
    std::uint64_t revision_ = ~std::uint64_t{0};
    bool follow_ = true;
    std::uint64_t cursor_ = 0;
};

// A sheet's timing diagram: the view, under a menu of its own with Clear History and
// Export VCD....
class TTimingDiagram : public QWidget {
  public:
    TTimingDiagram(TCircuitWindow& sheet, Prompts& prompts, QWidget* parent = nullptr);

    QMenuBar* MenuBar = nullptr;
    QMenu* DiagramMenu = nullptr;
    QAction* ClearHistoryItem = nullptr;
    QAction* ExportVcdItem = nullptr;
    TimingView* View = nullptr;
    FileDialog VcdDialog;

    void ClearHistoryItemClick();
    void ExportVcdItemClick();

  private:
    TCircuitWindow& sheet_;
    Prompts& prompts_;
    QTimer* poll_ = nullptr;
};
}  // namespace ww
