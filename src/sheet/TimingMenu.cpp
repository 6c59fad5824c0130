// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimingMenu.h"

#include <QAction>
#include <QMenu>

#include "CirForm.h"

namespace ww {
void AddTimingDiagramItem(TCircuitWindow& sheet) {
    QMenu* menu = sheet.PopupMenuElement;
    QAction* bar = menu->addSeparator();
    bar->setObjectName(QStringLiteral("TimingBar"));
    bar->setVisible(false);
    QAction* item = menu->addAction(QObject::tr("Add to &Timing Diagram"));
    item->setObjectName(QStringLiteral("AddToTimingDiagram"));
    item->setVisible(false);
    // The menu hides all its items after each use and shows the element's own before; this one
    // joins them as the menu opens, while the editor names the element hit, and only while the
    // sheet's diagram is open, so that the menu is otherwise as it always was.
    QObject::connect(menu, &QMenu::aboutToShow, item, [&sheet, bar, item] {
        const bool shown = sheet.Timing.DiagramOpen && sheet.Editor().HitElement() != nullptr &&
                           !sheet.Editor().HitElement()->Outputs().empty();
        bar->setVisible(shown);
        item->setVisible(shown);
    });
    QObject::connect(item, &QAction::triggered, &sheet, [&sheet] {
        if (LGate* element = sheet.Editor().HitElement()) {
            for (const LConnection* output : element->Outputs()) {
                sheet.Timing.AddConnection(*sheet.Circuit, *output);
            }
        }
    });
}
}  // namespace ww
