// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimingDocks.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>
#include <functional>

#include "TimingDiagram.h"
#include "platform/ErrorReport.h"
#include "sheet/CirForm.h"

namespace ww {
namespace {
// A dock that tells when its user closes it, as hiding it for another sheet does not.
class TimingDock : public QDockWidget {
  public:
    // The callback must not be empty: closeEvent calls it unchecked, and an empty std::function
    // throws.
    TimingDock(const QString& title, QWidget* parent, std::function<void()> closed)
        : QDockWidget(title, parent), closed_(std::move(closed)) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        closed_();
        QDockWidget::closeEvent(event);
    }

  private:
    std::function<void()> closed_;
};
}  // namespace

TimingDocks::TimingDocks(QMainWindow& window, Prompts& prompts)
    : QObject(&window), window_(window), prompts_(prompts) {}

// The result points into entries_, so use it at once and look it up again after an entry is added
// or erased.
TimingDocks::Entry* TimingDocks::Find(const TCircuitWindow& sheet) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&sheet](const Entry& e) { return e.Sheet == &sheet; });
    return it == entries_.end() ? nullptr : &*it;
}

const TimingDocks::Entry* TimingDocks::Find(const TCircuitWindow& sheet) const {
    // The cast only shares the search; the entry is handed out as const again.
    return const_cast<TimingDocks*>(this)->Find(sheet);
}

QDockWidget* TimingDocks::DockOf(const TCircuitWindow& sheet) const {
    const Entry* e = Find(sheet);
    return e != nullptr ? e->Dock : nullptr;
}

TTimingDiagram* TimingDocks::DiagramOf(const TCircuitWindow& sheet) const {
    const Entry* e = Find(sheet);
    return e != nullptr ? e->Diagram : nullptr;
}

void TimingDocks::Attach(TCircuitWindow& sheet) {
    sheet.CircuitMenu->addSeparator()->setObjectName(QStringLiteral("TimingDiagramBar"));
    QAction* item = sheet.CircuitMenu->addAction(tr("Timing &Diagram"));
    item->setObjectName(QStringLiteral("TimingDiagramItem"));
    connect(item, &QAction::triggered, this,
            [this, &sheet] { RunCommand(prompts_, &window_, [this, &sheet] { Show(sheet); }); });
    // The diagram reads the sheet's history: it goes with the sheet, before anything can paint.
    connect(&sheet, &QObject::destroyed, this, [this](QObject* gone) {
        // destroyed comes from the QObject destructor, when the sheet's own part is already gone:
        // the pointer serves only to compare addresses.
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [gone](const Entry& e) { return e.Sheet == gone; });
        if (it != entries_.end()) {
            // Takes the diagram along as the dock's child, and with it the timer that reads the
            // sheet.
            delete it->Dock;
            entries_.erase(it);
        }
    });
}

// The dock is made at a sheet's first call and reused later. Closing it only hides it, so its
// scroll position and cursor are still there when it is shown again.
void TimingDocks::Show(TCircuitWindow& sheet) {
    Entry* e = Find(sheet);
    if (e == nullptr) {
        Entry entry;
        entry.Sheet = &sheet;
        entry.Dock = new TimingDock(tr("Timing Diagram"), &window_, [this, &sheet] {
            // Looked up when the dock closes, since a pointer captured here could go stale as
            // entries_ changes.
            if (Entry* closing = Find(sheet)) {
                closing->Open = false;
                sheet.Timing.DiagramOpen = false;
            }
        });
        entry.Dock->setObjectName(QStringLiteral("TimingDiagramDock"));
        entry.Dock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
        entry.Diagram = new TTimingDiagram(sheet, prompts_, entry.Dock);
        entry.Dock->setWidget(entry.Diagram);
        window_.addDockWidget(Qt::BottomDockWidgetArea, entry.Dock);
        entries_.push_back(entry);
        e = &entries_.back();
    }
    sheet.Timing.Start(*sheet.Circuit);
    // Must come before Activate, which leaves a dock hidden unless it is marked open.
    e->Open = true;
    sheet.Timing.DiagramOpen = true;
    // Brings the view up to date now, not at the next timeout.
    e->Diagram->View->Sync();
    Activate(&sheet);
}

void TimingDocks::Activate(TCircuitWindow* sheet) {
    // Shows at most one dock, the given sheet's if it is open; null hides them all. Open is left
    // as it is, so going back to a sheet brings its dock back.
    for (Entry& e : entries_) {
        e.Dock->setVisible(e.Open && e.Sheet == sheet);
    }
}
}  // namespace ww
