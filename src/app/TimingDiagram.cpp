// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimingDiagram.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "ExportPicture.h"
#include "model/OutputFile.h"
#include "platform/ErrorReport.h"
#include "sheet/CirForm.h"
#include "sheet/TimingHistory.h"

namespace ww {
namespace {
// These colours are fixed, while the text, the ruler and the background take theirs from the
// widget's palette.
const QColor kLevelColour(0, 128, 0);
const QColor kUndrivenColour(32, 80, 200);
const QColor kCursorColour(200, 0, 0);
const QColor kGridColour(224, 224, 224);
constexpr int kMargin = 6;
// How often the diagram catches up with the history: ticks come up to a thousand a second, and
// painting each would cost the runner more than recording does.
constexpr int kPollMs = 50;

// The switch has no default, so a compiler that checks enum switches can point out a level added
// later. A tick that was not recorded gives an empty string, which leaves the value column blank.
QString LevelText(TimingHistory::Level level) {
    switch (level) {
        case TimingHistory::Low:
            return QStringLiteral("0");
        case TimingHistory::High:
            return QStringLiteral("1");
        case TimingHistory::Undriven:
            return QStringLiteral("Z");
        case TimingHistory::NotRecorded:
            break;
    }
    return QString();
}
}  // namespace

TimingView::TimingView(TimingHistory& history, QWidget* parent)
    : QAbstractScrollArea(parent), history_(history) {
    setObjectName(QStringLiteral("TimingView"));
    // Clicking the view or tabbing to it gives it the keyboard focus, which keyPressEvent needs to
    // move the cursor.
    setFocusPolicy(Qt::StrongFocus);
    // A bar that came and went with the tick count would change the viewport's height, and with it
    // the number of rows that fit.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // paintEvent fills the whole viewport itself, so a background fill beforehand would be wasted
    // work.
    viewport()->setAutoFillBackground(false);
}

// The height follows the widget's font. The 12 extra pixels leave room for the high and low lines
// that DrawTrace places inside the row.
int TimingView::RowHeight() const {
    return fontMetrics().height() + 12;
}

int TimingView::RulerHeight() const {
    return fontMetrics().height() + 10;
}

// The width is measured afresh on each call from the current traces and viewport, so drawing,
// pointer handling and scroll ranges agree without a cached value to keep up to date.
int TimingView::NameWidth() const {
    const QFontMetrics fm = fontMetrics();
    const int least = fm.horizontalAdvance(QStringLiteral("Tick 000000"));
    int widest = least;
    for (std::size_t i = 0; i < history_.TraceCount(); ++i) {
        QString text = QString::fromStdString(history_.TraceName(i));
        if (!history_.TraceLabel(i).empty()) {
            text += QStringLiteral("  ") + QString::fromStdString(history_.TraceLabel(i));
        }
        widest = std::max(widest, fm.horizontalAdvance(text));
    }
    // A long label is cut short (DrawTrace) rather than push the traces out of the view.
    widest = std::min(widest, std::max(least, viewport()->width() / 3));
    // Besides the text this reserves the value column and three margins. DrawTrace takes two of
    // them off as the name box's sides, and the third stays as a gap. With a widest text of 100
    // and a value column of 20, the result is 138 and the box is 126 wide.
    return widest + fm.horizontalAdvance(QStringLiteral("  Z")) + 3 * kMargin;
}

int TimingView::VisibleTicks() const {
    // Only whole columns count: a viewport 800 wide with 200 for the names shows 600 / 8 = 75
    // ticks. The floor of 1 keeps the page step and the scrolling sums valid in a very narrow
    // window.
    return std::max(1, (viewport()->width() - NameWidth()) / kTickWidth);
}

int TimingView::VisibleRows() const {
    return std::max(1, (viewport()->height() - RulerHeight()) / RowHeight());
}

std::uint64_t TimingView::CursorTick() const {
    const std::uint64_t first = history_.FirstTick();
    const std::uint64_t end = history_.EndTick();
    // EndTick is one past the last kept tick. With nothing kept, end - 1 would lie below first, or
    // wrap round at 0, and std::clamp must not be given a lower bound above its upper one.
    if (end == first) {
        return first;
    }
    // The stored cursor is clamped on reading, not on writing. With ticks 100 to 199 kept, a
    // cursor_ of 40 reads as 100, and while following the result is 199.
    return follow_ ? end - 1 : std::clamp(cursor_, first, end - 1);
}

void TimingView::SetCursorTick(std::uint64_t tick) {
    // Placing the cursor by pointer or key ends following, so new ticks no longer move it. Only
    // FollowLatest turns following on again.
    follow_ = false;
    cursor_ = tick;
    // Scrolled into view.
    const std::uint64_t shown =
        history_.FirstTick() + static_cast<std::uint64_t>(horizontalScrollBar()->value());
    const auto visible = static_cast<std::uint64_t>(VisibleTicks());
    const std::uint64_t at = CursorTick();
    if (at < shown) {
        horizontalScrollBar()->setValue(static_cast<int>(at - history_.FirstTick()));
    } else if (at >= shown + visible) {
        // The scroll is the smallest that makes the tick the last whole column. With 50 ticks
        // visible, FirstTick 0 and the cursor at 120, the bar goes to 71 and the view shows 71 to
        // 120.
        horizontalScrollBar()->setValue(static_cast<int>(at + 1 - visible - history_.FirstTick()));
    }
    viewport()->update();
}

void TimingView::FollowLatest() {
    follow_ = true;
    // The range must be brought up to date first, or the maximum used next could be that of an
    // older history.
    UpdateBars();
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    viewport()->update();
}

std::uint64_t TimingView::TickAt(int x) const {
    const std::uint64_t first = history_.FirstTick();
    const std::uint64_t end = history_.EndTick();
    if (end == first) {
        return first;
    }
    // A position inside the name column counts as the first column shown. An x 20 pixels right of
    // the names gives 20 / 8 = column 2.
    const int column = std::max(0, x - NameWidth()) / kTickWidth;
    const std::uint64_t tick = first + static_cast<std::uint64_t>(horizontalScrollBar()->value()) +
                               static_cast<std::uint64_t>(column);
    return std::min(tick, end - 1);
}

void TimingView::Sync() {
    // Polls come about twenty times a second, so an unchanged history must cost no more than this
    // comparison.
    if (history_.Revision() == revision_) {
        return;
    }
    revision_ = history_.Revision();
    UpdateBars();
    viewport()->update();
}

void TimingView::UpdateBars() {
    QScrollBar* bar = horizontalScrollBar();
    // A view on the latest tick stays on it, whether ticks came or the view got narrower.
    const bool atEnd = bar->value() >= bar->maximum();
    // The difference is made signed so that subtracting the visible ticks can go below zero and be
    // cut to 0, where an unsigned value would wrap to a huge range.
    const auto ticks = static_cast<std::int64_t>(history_.EndTick() - history_.FirstTick());
    const int visibleTicks = VisibleTicks();
    bar->setRange(0, static_cast<int>(std::max<std::int64_t>(0, ticks - visibleTicks)));
    bar->setPageStep(visibleTicks);
    // atEnd was read before setRange moved the maximum. With 75 visible, growing from 100 to 110
    // ticks moves the maximum from 25 to 35: a view at 25 goes to 35, while one at 20 stays there.
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
    const int rows = static_cast<int>(history_.TraceCount());
    // The vertical bar counts whole traces, not pixels, and paintEvent uses its value as the index
    // of the first trace drawn.
    verticalScrollBar()->setRange(0, std::max(0, rows - VisibleRows()));
    verticalScrollBar()->setPageStep(VisibleRows());
}

void TimingView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateBars();
}

void TimingView::scrollContentsBy(int, int) {
    // Everything is repainted rather than shifted, because the names stay put when the ticks
    // scroll and the ruler stays put when the rows scroll.
    viewport()->update();
}

void TimingView::mousePressEvent(QMouseEvent* event) {
    // A click on the names is ignored, since TickAt would turn it into the first tick shown and
    // move the cursor there.
    if (event->button() == Qt::LeftButton && event->position().x() >= NameWidth()) {
        SetCursorTick(TickAt(static_cast<int>(event->position().x())));
    }
}

void TimingView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0 && event->position().x() >= NameWidth()) {
        // A drag beyond the right edge gives a tick past the visible ones, so SetCursorTick
        // scrolls the view along with the pointer.
        SetCursorTick(TickAt(static_cast<int>(event->position().x())));
    }
}

void TimingView::keyPressEvent(QKeyEvent* event) {
    const std::uint64_t at = CursorTick();
    switch (event->key()) {
        case Qt::Key_Left:
            // The tick is unsigned, so stepping left from tick 0 would wrap round without this
            // check.
            SetCursorTick(at > history_.FirstTick() ? at - 1 : at);
            break;
        case Qt::Key_Right:
            SetCursorTick(at + 1);
            break;
        case Qt::Key_Home:
            SetCursorTick(history_.FirstTick());
            break;
        case Qt::Key_End:
            FollowLatest();
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            break;
    }
}

void TimingView::DrawRuler(QPainter& p, std::uint64_t first, std::uint64_t end) const {
    const QFontMetrics fm = fontMetrics();
    const int names = NameWidth();
    const int height = RulerHeight();
    p.fillRect(0, 0, viewport()->width(), height, palette().window());
    p.setPen(palette().windowText().color());
    p.drawText(QRect(kMargin, 0, names - 2 * kMargin, height), Qt::AlignVCenter | Qt::AlignLeft,
               tr("Tick %1").arg(CursorTick()));
    // Numbers far enough apart to stay readable: every 1, 2 or 5 times a power of ten ticks.
    const int room = fm.horizontalAdvance(QString::number(history_.EndTick())) + 2 * kMargin;
    // The step grows through 1, 2, 5, 10, 20, 50 until its width holds the longest number and its
    // margins. With a room of 41 pixels, 5 ticks give 40, which is too little, so the step becomes
    // 10.
    std::uint64_t step = 1;
    for (std::uint64_t scale = 1;
         static_cast<std::uint64_t>(kTickWidth) * step < static_cast<std::uint64_t>(room);
         scale *= 10) {
        for (std::uint64_t m : {1, 2, 5}) {
            step = m * scale;
            if (static_cast<std::uint64_t>(kTickWidth) * step >= static_cast<std::uint64_t>(room)) {
                break;
            }
        }
    }
    for (std::uint64_t t = first; t < end; ++t) {
        // Marks stand at multiples of the step in absolute ticks, not counted from the left edge,
        // so each number stays with its tick as the view scrolls.
        if (t % step != 0) {
            continue;
        }
        const int x = names + static_cast<int>(t - first) * kTickWidth;
        p.drawLine(x, height - 4, x, height - 1);
        p.drawText(x + 2, height - 6, QString::number(t));
    }
}

void TimingView::DrawTrace(QPainter& p, std::size_t trace, int top, std::uint64_t first,
                           std::uint64_t end) const {
    const int names = NameWidth();
    const int row = RowHeight();
    p.setPen(kGridColour);
    p.drawLine(0, top + row - 1, viewport()->width(), top + row - 1);

    const QRect nameBox(kMargin, top, names - 2 * kMargin, row);
    p.setPen(palette().text().color());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QString name = QString::fromStdString(history_.TraceName(trace));
    p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft, name);
    p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignRight,
               LevelText(history_.At(trace, CursorTick())));
    // The name and value were bold. The label goes back to the normal font, but its start is
    // measured with the bold metrics because it follows the bold name.
    p.setFont(font());
    if (!history_.TraceLabel(trace).empty()) {
        const QFontMetrics boldMetrics(bold);
        const int after = boldMetrics.horizontalAdvance(name + QStringLiteral("  "));
        // Up to the value beside it.
        const int room =
            nameBox.width() - after - boldMetrics.horizontalAdvance(QStringLiteral(" Z"));
        p.setPen(palette().placeholderText().color());
        // A long name may leave no room at all, so the width given to the eliding is held at 0 or
        // more.
        p.drawText(nameBox.adjusted(after, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(QString::fromStdString(history_.TraceLabel(trace)),
                                            Qt::ElideRight, std::max(0, room)));
    }

    // For a row 28 high starting at top, high is top + 4, low is top + 22 and the undriven line
    // runs between them at top + 13.
    const int high = top + 4;
    const int low = top + row - 6;
    const int middle = (high + low) / 2;
    constexpr int kNone = -1;
    int before = kNone;
    for (std::uint64_t t = first; t < end; ++t) {
        const TimingHistory::Level level = history_.At(trace, t);
        if (level == TimingHistory::NotRecorded) {
            // Forgetting the last height leaves a gap in the line, and the next recorded tick
            // starts without an edge joining it to the level before the gap.
            before = kNone;
            continue;
        }
        const int y = level == TimingHistory::High  ? high
                      : level == TimingHistory::Low ? low
                                                    : middle;
        const int x = names + static_cast<int>(t - first) * kTickWidth;
        p.setPen(QPen(level == TimingHistory::Undriven ? kUndrivenColour : kLevelColour, 2));
        // An edge is drawn only where the height changes, at the left side of the tick that has
        // the new level.
        if (before != kNone && before != y) {
            p.drawLine(x, before, x, y);
        }
        p.drawLine(x, y, x + kTickWidth, y);
        before = y;
    }
}

void TimingView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    const int names = NameWidth();
    const int ruler = RulerHeight();
    if (history_.TraceCount() == 0) {
        p.setPen(palette().text().color());
        p.drawText(viewport()->rect().adjusted(kMargin, ruler, -kMargin, 0),
                   Qt::AlignCenter | Qt::TextWordWrap,
                   tr("No clock or lamp to show. Add an element's outputs with Add to Timing "
                      "Diagram in its pop-up menu."));
    }
    const std::uint64_t first =
        history_.FirstTick() + static_cast<std::uint64_t>(horizontalScrollBar()->value());
    // One tick more than fits whole is included, so the partly visible column at the right edge is
    // drawn too.
    const std::uint64_t end =
        std::min(history_.EndTick(), first + static_cast<std::uint64_t>(VisibleTicks()) + 1);
    DrawRuler(p, first, end);

    // The clip keeps the rows off the ruler. It is undone afterwards because the separator and the
    // cursor line run the full height, ruler included.
    p.save();
    p.setClipRect(0, ruler, viewport()->width(), viewport()->height() - ruler);
    int top = ruler;
    for (auto i = static_cast<std::size_t>(verticalScrollBar()->value());
         i < history_.TraceCount() && top < viewport()->height(); ++i, top += RowHeight()) {
        DrawTrace(p, i, top, first, end);
    }
    p.restore();

    p.setPen(palette().mid().color());
    p.drawLine(names - 1, 0, names - 1, viewport()->height());
    const std::uint64_t cursor = CursorTick();
    if (history_.EndTick() > history_.FirstTick() && cursor >= first && cursor < end) {
        // Half a tick width puts the line in the middle of the tick's column, clear of the edges
        // drawn at the column's left side.
        const int x = names + static_cast<int>(cursor - first) * kTickWidth + kTickWidth / 2;
        p.setPen(QPen(kCursorColour, 1, Qt::DashLine));
        p.drawLine(x, 0, x, viewport()->height());
    }
}

TTimingDiagram::TTimingDiagram(TCircuitWindow& sheet, Prompts& prompts, QWidget* parent)
    : QWidget(parent), sheet_(sheet), prompts_(prompts) {
    setObjectName(QStringLiteral("TimingDiagram"));
    VcdDialog.Title = tr("Export VCD");
    VcdDialog.Filter = tr("Value Change Dump (*.vcd)");
    VcdDialog.DialogMode = FileDialog::Mode::Save;
    VcdDialog.Extension = QStringLiteral(".vcd");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MenuBar = new QMenuBar(this);
    // The menu stays inside this widget even on platforms that move menu bars to the top of the
    // screen.
    MenuBar->setNativeMenuBar(false);
    DiagramMenu = MenuBar->addMenu(tr("&Diagram"));
    DiagramMenu->setObjectName(QStringLiteral("DiagramMenu"));
    ClearHistoryItem = DiagramMenu->addAction(tr("&Clear History"));
    ClearHistoryItem->setObjectName(QStringLiteral("ClearHistoryItem"));
    ExportVcdItem = DiagramMenu->addAction(tr("Export &VCD..."));
    ExportVcdItem->setObjectName(QStringLiteral("ExportVcdItem"));
    layout->setMenuBar(MenuBar);
    View = new TimingView(sheet.Timing, this);
    layout->addWidget(View);

    // The handler is captured by value, since this function's parameter is gone by the time an
    // item is triggered. New items should be connected through here so that they run under
    // RunCommand as well.
    const auto handle = [this](QAction* item, void (TTimingDiagram::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] {
            RunCommand(prompts_, this, [this, handler] { (this->*handler)(); });
        });
    };
    handle(ClearHistoryItem, &TTimingDiagram::ClearHistoryItemClick);
    handle(ExportVcdItem, &TTimingDiagram::ExportVcdItemClick);

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, [this] {
        // Refresh comes before Sync so that what it changes in the history shows in the same poll.
        // The circuit is read through the sheet each time, so the sheet must outlive this widget
        // and its Circuit must not be null.
        sheet_.Timing.Refresh(*sheet_.Circuit);
        View->Sync();
    });
    poll_->start();
}

void TTimingDiagram::ClearHistoryItemClick() {
    sheet_.Timing.Clear(*sheet_.Circuit);
    // Clearing also resumes following, so a cursor placed in the old history does not carry over
    // into the new one.
    View->FollowLatest();
    View->Sync();
}

void TTimingDiagram::ExportVcdItemClick() {
    VcdDialog.LastName = ExportFileName(sheet_, VcdDialog.Extension);
    const std::optional<QString> name = RunFileDialog(prompts_, this, VcdDialog);
    if (!name) {
        return;
    }
    // The history is refreshed after the dialog closes, so the file does not depend on when the
    // poll timer last ran.
    sheet_.Timing.Refresh(*sheet_.Circuit);
    OutputFile file(QFile::encodeName(*name).toStdString());
    sheet_.Timing.WriteVcd(file.Stream(), "Wirewright " WW_VERSION);
    // Commit comes only after the whole dump has gone to the stream, and an exception from
    // WriteVcd skips it.
    file.Commit();
}
}  // namespace ww
