// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's side of editing: its menus, its pop-up menu and its dialogs, and the view's events
// handed to the editor in sheet coordinates.
#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "CirForm.h"
#include "LabelEdit.h"
#include "TimingMenu.h"
#include "elements/Kinds.h"
#include "platform/ErrorReport.h"

// Joins the sheet's window to its `SheetEditor` in both directions. Menu commands and view events
// go inward, pointer positions gaining the scroll offsets on the way; the editor's requests for a
// cursor, a question, a label or a menu choice come back out and are answered with Qt widgets or
// through the host. The Logic and Elements items must exist before the setup here connects to
// them. The pop-up's handlers and `ChoosePopupItem` share `popupChoice_`, which holds a choice
// only while one menu is being answered.
void TCircuitWindow::SetUpEditing() {
    for (const ElementKind& kind : ww::kinds::All()) {
        connect(KindMenuItem(kind.Code), &QAction::triggered, this, [this, code = kind.Code] {
            ww::RunCommand(host_.UserPrompts(), this, [this, code] { KindMenuClick(code); });
        });
    }

    PopupMenuElement = new QMenu(this);
    PopupMenuElement->setObjectName(QStringLiteral("PopupMenuElement"));
    const auto item = [this](const char* name, const QString& caption,
                             void (TCircuitWindow::*handler)()) {
        QAction* action = PopupMenuElement->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // Hidden from the start, because `ChoosePopupItem` only turns items on and counts on the
        // others being off.
        action->setVisible(false);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto bar = [this](const char* name) {
        QAction* separator = PopupMenuElement->addSeparator();
        separator->setObjectName(QString::fromLatin1(name));
        separator->setVisible(false);
        return separator;
    };
    FlipSwitchItem = item("FlipSwitch", tr("&Flip Switch"), &TCircuitWindow::FlipSwitchClick);
    Bar1 = bar("Bar1");
    AddLabelItem = item("AddLabel", tr("&Add Label"), &TCircuitWindow::AddLabelClick);
    EditLabelItem = item("EditLabel", tr("&Edit Label"), &TCircuitWindow::EditLabelClick);
    RemoveLabelItem = item("RemoveLabel", tr("&Remove Label"), &TCircuitWindow::RemoveLabelClick);
    Bar2 = bar("Bar2");
    EditStorageItem = item("EditStorage", tr("Edit &Storage"), &TCircuitWindow::EditStorageClick);
    ww::AddTimingDiagramItem(*this);
}

void TCircuitWindow::SetCrossPointer(bool cross) {
    if (cross) {
        View()->viewport()->setCursor(Qt::CrossCursor);
    } else {
        View()->viewport()->unsetCursor();
    }
}

// Reads the pointer's position now, not that of the last event. With zoom 2 and a scroll offset of
// 100, viewport x 7 gives 7 / 2 + 100 = 103.
std::optional<std::pair<int, int>> TCircuitWindow::PointerOnSheet() const {
    const QWidget* port = View()->viewport();
    const QPoint at = port->mapFromGlobal(QCursor::pos());
    // Also keeps negative positions from the division below, which rounds toward zero: at zoom 2,
    // -1 would become 0 and pass for the edge pixel.
    if (!port->rect().contains(at)) {
        return std::nullopt;
    }
    // As the view hands on its events: a sheet pixel covers zoom × zoom pixels of the viewport.
    return std::pair{at.x() / zoom_ + OffX(), at.y() / zoom_ + OffY()};
}

void TCircuitWindow::SetStatusText(const std::string& text) {
    host_.SetStatusText(QString::fromStdString(text));
}

bool TCircuitWindow::AskYesNo(const std::string& title, const std::string& text) {
    return host_.UserPrompts().AskYesNo(this, QString::fromStdString(title),
                                        QString::fromStdString(text));
}

// A cancelled dialog gives no value, which callers can tell apart from an accepted empty text.
std::optional<std::string> TCircuitWindow::AskLabel(const std::string& offered) {
    TFormLabel dialog(this);
    dialog.EditLabel->setText(QString::fromStdString(offered));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.EditLabel->text().toStdString();
}

// ---- Placement and the Edit commands --------------------------------------------------------

void TCircuitWindow::StartPlacing(int kind) {
    editor_->StartPlacing(kind);
}

void TCircuitWindow::KindMenuClick(int kind) {
    host_.SetSelectedElementKind(0);
    host_.ReleaseLogicButtons();
    host_.ReleaseElementButtons();
    // `CancelPlacement` runs host code, during which this sheet may be destroyed. The `QPointer`
    // then turns null, and `editor_` must not be touched.
    const QPointer<TCircuitWindow> alive(this);
    host_.CancelPlacement();
    if (alive) {
        editor_->BeginPlacement(kind);
    }
}

void TCircuitWindow::AbandonPlacement() {
    editor_->AbandonPlacement();
}

void TCircuitWindow::InterruptDrag() {
    editor_->Interrupt();
}

void TCircuitWindow::ClearSelection() {
    editor_->ClearSelection();
}

void TCircuitWindow::UndoAdd() {
    editor_->UndoAdd();
}

void TCircuitWindow::Undo() {
    editor_->Undo();
}

void TCircuitWindow::Redo() {
    editor_->Redo();
}

void TCircuitWindow::HistoryChanged() {
    host_.EditHistoryChanged();
}

void TCircuitWindow::SelectAll() {
    editor_->SelectAll();
}

void TCircuitWindow::DeleteSelection() {
    editor_->DeleteSelection();
}

void TCircuitWindow::ClearCircuit() {
    editor_->ClearCircuit();
}

// Hands the previous circuit back to the caller, who then owns it. `next` must not be null.
std::unique_ptr<LCircuit> TCircuitWindow::SwapCircuit(std::unique_ptr<LCircuit> next) {
    // The value display belongs to the sheet, so the incoming circuit takes on the sheet's setting
    // whatever its own was.
    next->ShowValues = DebugMode;
    std::swap(Circuit, next);
    return next;
}

// ---- Pointer and keys -----------------------------------------------------------------------

void TCircuitWindow::FormMouseDown(Qt::MouseButton button, int x, int y) {
    // x and y are already divided by the zoom, so only the scroll offsets are added.
    editor_->Press(button == Qt::LeftButton, x + OffX(), y + OffY());
}

void TCircuitWindow::FormMouseMove(int x, int y) {
    editor_->Move(x + OffX(), y + OffY());
}

void TCircuitWindow::FormMouseUp(Qt::MouseButton button) {
    editor_->Release(button == Qt::LeftButton);
}

bool TCircuitWindow::FormKeyPress(int key, bool shift) {
    return editor_->Key(key, shift);
}

// ---- Pop-up menu ----------------------------------------------------------------------------

void TCircuitWindow::FlipSwitchClick() {
    // Nothing is flipped yet: the choice is returned by `ChoosePopupItem` once the menu has
    // closed.
    popupChoice_ = pcFlipSwitch;
}
void TCircuitWindow::AddLabelClick() {
    popupChoice_ = pcAddLabel;
}
void TCircuitWindow::EditLabelClick() {
    popupChoice_ = pcEditLabel;
}
void TCircuitWindow::RemoveLabelClick() {
    popupChoice_ = pcRemoveLabel;
}
void TCircuitWindow::EditStorageClick() {
    popupChoice_ = pcEditStorage;
}

TPopupChoice TCircuitWindow::ChoosePopupItem(const PopupItems& items, int x, int y) {
    // A null entry leaves its item hidden. With only `FlipSwitch` set, the menu shows Flip Switch,
    // Bar1 and Add Label; with only `EditLabel` set, Edit Label and Remove Label.
    const std::vector<QAction*> shown = {items.FlipSwitch ? FlipSwitchItem : nullptr,
                                         items.FlipSwitch ? Bar1 : nullptr,
                                         items.EditLabel ? EditLabelItem : AddLabelItem,
                                         items.EditLabel ? RemoveLabelItem : nullptr,
                                         items.EditStorage ? Bar2 : nullptr,
                                         items.EditStorage ? EditStorageItem : nullptr};
    for (QAction* item : shown) {
        if (item != nullptr) {
            item->setVisible(true);
        }
    }
    // Without this reset, a menu dismissed without a choice would repeat the previous one.
    popupChoice_ = pcNone;
    // x and y are sheet pixels counted from the viewport's corner, so the zoom is multiplied back
    // in: (30, 20) at zoom 3 opens the menu at (90, 60).
    PopupMenuElement->exec(View()->viewport()->mapToGlobal(QPoint(x, y) * zoom_));
    // Handles events still queued when the menu closes, so that a choice delivered that late is
    // noted before it is read. Other pending handlers can run here too.
    QCoreApplication::processEvents();
    // Hides everything again, so the next call starts from an empty menu.
    for (QAction* item : PopupMenuElement->actions()) {
        item->setVisible(false);
    }
    return popupChoice_;
}
