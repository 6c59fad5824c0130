// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <algorithm>

#include "CirForm.h"
#include "LabelEdit.h"
#include "TimingMenu.h"
#include "elements/Kinds.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/RAMChip.h"
#include "elements/SwitchGate.h"
#include "platform/ErrorReport.h"

namespace {

constexpr int kEscape = 27;
constexpr std::size_t kUndoLimit = 100;

bool IsDrag(TEditState state) {
    return state == esMovingJunction || state == esMovingElement || state == esSelectingArea;
}

}  // namespace

void TCircuitWindow::SetUpEditing() {
    WatchRemovals();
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

void TCircuitWindow::WatchRemovals() {
    Circuit->OnRemove = [this](const LElement* item) { ForgetItem(item); };
}

// Whatever the circuit removes, by whichever command, leaves every reference the sheet holds.
void TCircuitWindow::ForgetItem(const LElement* item) {
    std::erase(UndoHistory, item);
    if (Selection) {
        std::erase(*Selection, item);
    }
    if (item == HoverConnection || item == WireTarget) {
        OverConnection = false;
    }
    const auto drop = [item](auto*& reference) {
        if (reference == item) {
            reference = nullptr;
        }
    };
    drop(PendingElement);
    drop(RubberWire);
    drop(PendingJunction);
    drop(HoverConnection);
    drop(WireStart);
    drop(WireEnd);
    drop(WireTarget);
    drop(HitElement);
    drop(DragJunction);
    drop(PopupRAM);
    drop(PopupPROM);
}

void TCircuitWindow::SetCrossPointer(bool cross) {
    if (cross) {
        View()->viewport()->setCursor(Qt::CrossCursor);
    } else {
        View()->viewport()->unsetCursor();
    }
}

bool TCircuitWindow::IsSelected(const LElement* item) const {
    return Selection && std::find(Selection->begin(), Selection->end(), item) != Selection->end();
}

Rect TCircuitWindow::BandRect() const {
    return {std::min(BandStartX, BandEndX), std::min(BandStartY, BandEndY),
            std::max(BandStartX, BandEndX), std::max(BandStartY, BandEndY)};
}

// ---- Placement ------------------------------------------------------------------------------

void TCircuitWindow::StartPlacing(int kind) {
    const ElementKind* entry = ww::kinds::Find(kind);
    if (entry == nullptr) {
        return;
    }
    if (kind == kJunctionKind) {
        PendingJunction = Circuit->NewConnection();
        PendingJunction->IsJunction = true;
        EditState = esPlacingJunction;
    } else if (kind == kWireKind) {
        EditState = esWiring;
        OverConnection = false;
    } else {
        PendingElement = entry->Create(*Circuit);
        EditState = esPlacingElement;
    }
    StatusText = QString::fromLatin1(entry->StatusText);
    ShowStatus();
}

void TCircuitWindow::BeginPlacement(int kind) {
    AbandonPlacement();
    StartPlacing(kind);
}

void TCircuitWindow::KindMenuClick(int kind) {
    host_.SetSelectedElementKind(0);
    host_.ReleaseLogicButtons();
    host_.ReleaseElementButtons();
    const QPointer<TCircuitWindow> alive(this);
    host_.CancelPlacement();
    if (alive) {
        BeginPlacement(kind);
    }
}

void TCircuitWindow::PaletteStep() {
    const int kind = host_.SelectedElementKind();
    if (kind == 0) {
        PaletteArmed = true;
        return;
    }
    if (kind != LastPaletteKind) {
        PaletteArmed = true;
    }
    LastPaletteKind = kind;
    // A drag in progress ends first; the placement starts at the first move after it.
    if (!PaletteArmed || IsDrag(EditState) || RubberWire != nullptr) {
        return;
    }
    if (EditState == esPlacingElement || EditState == esPlacingJunction) {
        AbandonPlacement();
    }
    if (kind == kWireKind) {
        host_.SetSelectedElementKind(0);
    }
    StartPlacing(kind);
    PaletteArmed = false;
}

void TCircuitWindow::DropPending(int sx, int sy) {
    RasterCanvas& canvas = SheetCanvas();
    if (EditState == esPlacingElement && PendingElement != nullptr) {
        RecordAdded(PendingElement);
        PendingElement->Place(sx, sy, true);
        PendingElement->Draw(canvas, OffX(), OffY(), false);
        Modified = true;
    } else if (EditState == esPlacingJunction && PendingJunction != nullptr) {
        RecordAdded(PendingJunction);
        PendingJunction->SetPosition(sx, sy);
        PendingJunction->DrawDot(canvas, OffX(), OffY(), false);
        Modified = true;
    }
    PendingElement = nullptr;
    PendingJunction = nullptr;
    EditState = esIdle;
}

int TCircuitWindow::PutPlacementAside() {
    int kind = 0;
    if (EditState == esPlacingElement && PendingElement != nullptr) {
        const ElementKind* entry =
            ww::kinds::ForRecord(PendingElement->ClassName(), PendingElement->InputCount);
        kind = entry != nullptr ? entry->Code : 0;
    } else if (EditState == esPlacingJunction) {
        kind = kJunctionKind;
    }
    if (kind != 0) {
        AbandonPlacement();
    }
    if (RubberWire != nullptr) {
        DropRubberWire();
    }
    return kind;
}

void TCircuitWindow::GoIdle() {
    EditState = esIdle;
    HoverConnection = nullptr;
    OverConnection = false;
    SetCrossPointer(false);
    StatusText.clear();
    ShowStatus();
}

void TCircuitWindow::FormKeyPress(int key) {
    if (key != kEscape) {
        return;
    }
    if (EditState == esPlacingElement) {
        if (PendingElement != nullptr) {
            Circuit->RemoveGate(PendingElement);
        }
        GoIdle();
    } else if (EditState == esPlacingJunction) {
        if (PendingJunction != nullptr) {
            Circuit->RemoveConnection(PendingJunction);
        }
        GoIdle();
    } else if (EditState == esWiring && RubberWire == nullptr) {
        GoIdle();
    }
}

void TCircuitWindow::RecordAdded(LElement* item) {
    if (UndoHistory.size() >= kUndoLimit) {
        UndoHistory.erase(UndoHistory.begin());
    }
    UndoHistory.push_back(item);
}

void TCircuitWindow::UndoAdd() {
    GiveUpDrag();
    RasterCanvas& canvas = SheetCanvas();
    const int offX = OffX();
    const int offY = OffY();
    if (!UndoHistory.empty()) {
        // The removal takes the entry, and those of the wires that go along, out of the history.
        LElement* item = UndoHistory.back();
        if (auto* gate = dynamic_cast<LGate*>(item)) {
            // Its wires go too, so their lines go with it.
            gate->Erase(canvas, offX, offY, IsSelected(gate));
            gate->EraseWires(canvas, offX, offY, false);
            Circuit->RemoveGate(gate);
        } else if (auto* wire = dynamic_cast<LWire*>(item)) {
            wire->Erase(canvas, offX, offY, false);
            Circuit->RemoveWire(wire);
        } else if (auto* junction = dynamic_cast<LConnection*>(item)) {
            junction->EraseDot(canvas, offX, offY, false);
            junction->EraseWires(canvas, offX, offY, false);
            Circuit->RemoveConnection(junction);
        }
    }
    Circuit->DrawAll(canvas, offX, offY, DebugMode);
}

// ---- Pointer --------------------------------------------------------------------------------

void TCircuitWindow::FormMouseDown(Qt::MouseButton button, int x, int y) {
    const int sx = x + OffX();
    const int sy = y + OffY();
    ClearSelection();
    if (button != Qt::LeftButton) {
        if (EditState == esWiring) {
            if (RubberWire != nullptr) {
                Bend(sx, sy);
            }
            return;
        }
        OpenPopupMenu(x, y, sx, sy);
        return;
    }
    if (!IsDrag(EditState) && RubberWire == nullptr) {
        // Whatever ticks drew so far lies under the drag that may start now.
        ticksDrawn_ = ticksRun_;
    }
    // With the palette's Wire button down, a press where the last wire ended starts the next
    // one, though the pointer has not moved since; otherwise it would drag what lies there.
    if (EditState == esIdle && host_.SelectedElementKind() == kWireKind) {
        FormMouseMove(x, y);
    }
    switch (EditState) {
        case esIdle:
            if (Running) {
                return;
            }
            if (LConnection* junction = Circuit->JunctionAt(sx, sy)) {
                StartMovingJunction(junction);
            } else if (LGate* gate = Circuit->GateAt(sx, sy)) {
                StartMovingElement(gate);
            } else {
                BandStartX = BandEndX = x;
                BandStartY = BandEndY = y;
                EditState = esSelectingArea;
            }
            break;
        case esPlacingElement:
        case esPlacingJunction:
            DropPending(sx, sy);
            break;
        case esWiring:
            if (OverConnection && RubberWire == nullptr) {
                StartWire(sx, sy);
            }
            break;
        default:
            break;
    }
}

void TCircuitWindow::FormMouseMove(int x, int y) {
    PaletteStep();
    const int sx = x + OffX();
    const int sy = y + OffY();
    if (IsDrag(EditState) || RubberWire != nullptr) {
        CatchUpWithTicks();
    }
    RasterCanvas& canvas = SheetCanvas();
    switch (EditState) {
        case esWiring:
            if (WireStart == nullptr) {
                HoverConnection = Circuit->ConnectionAt(sx, sy, nullptr);
                OverConnection = HoverConnection != nullptr;
                SetCrossPointer(OverConnection);
            } else {
                DragWire(sx, sy);
            }
            break;
        case esMovingJunction:
            if (DragJunction != nullptr) {
                DragJunction->MoveGhost(canvas, x, y, OffX(), OffY(), DebugMode);
                Modified = true;
            }
            break;
        case esMovingElement:
            if (HitElement != nullptr) {
                HitElement->MoveGhost(canvas, x, y, OffX(), OffY(), DebugMode);
                Modified = true;
            }
            break;
        case esSelectingArea:
            canvas.DrawFocusRect(BandRect());
            BandEndX = x;
            BandEndY = y;
            canvas.DrawFocusRect(BandRect());
            break;
        default:
            break;
    }
}

void TCircuitWindow::FormMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    if (IsDrag(EditState) || RubberWire != nullptr) {
        CatchUpWithTicks();
    }
    switch (EditState) {
        case esWiring:
            FinishWire();
            break;
        case esMovingJunction:
            DropMovedJunction();
            break;
        case esMovingElement:
            DropMovedElement();
            break;
        case esSelectingArea:
            SelectBand();
            break;
        default:
            break;
    }
    if (!Selection) {
        Circuit->PropagateFromSwitches();
        Circuit->PropagateFromClocks();
        // With the value display on, wire colours may have changed as well as the lamps.
        if (DebugMode) {
            Circuit->DrawAll(SheetCanvas(), OffX(), OffY(), true);
        } else {
            Circuit->DrawOutputs(SheetCanvas(), OffX(), OffY());
        }
    }
    AbandonPlacement();
    PaletteArmed = true;
    // The palette's Wire button stays down: the next move starts the next wire, also after Esc
    // or a run ended the wiring without a finish.
    if (host_.WireButtonDown() && host_.SelectedElementKind() == 0) {
        host_.SetSelectedElementKind(kWireKind);
    }
}

// ---- Moving and the band --------------------------------------------------------------------

void TCircuitWindow::StartMovingJunction(LConnection* junction) {
    RasterCanvas& canvas = SheetCanvas();
    DragJunction = junction;
    junction->SetDragOrigin(junction->X + OffX(), junction->Y + OffY());
    junction->DrawDot(canvas, OffX(), OffY(), true);
    junction->DrawWires(canvas, OffX(), OffY(), true, DebugMode);
    EditState = esMovingJunction;
}

void TCircuitWindow::DropMovedJunction() {
    if (LConnection* junction = DragJunction) {
        RasterCanvas& canvas = SheetCanvas();
        const int cx = junction->X;
        const int cy = junction->Y;
        junction->SetPosition(junction->DragX - OffX(), junction->DragY - OffY());
        junction->EraseDot(canvas, OffX(), OffY(), false);
        junction->EraseWires(canvas, OffX(), OffY(), false);
        junction->SetPosition(cx, cy);
        Circuit->DrawAll(canvas, OffX(), OffY(), DebugMode);
    }
    DragJunction = nullptr;
    EditState = esIdle;
}

void TCircuitWindow::StartMovingElement(LGate* gate) {
    RasterCanvas& canvas = SheetCanvas();
    HitElement = gate;
    gate->SetDragOrigin(gate->X + OffX(), gate->Y + OffY(), false);
    gate->Draw(canvas, OffX(), OffY(), true);
    gate->DrawWires(canvas, OffX(), OffY(), true, DebugMode);
    EditState = esMovingElement;
}

void TCircuitWindow::DropMovedElement() {
    if (LGate* gate = HitElement) {
        RasterCanvas& canvas = SheetCanvas();
        const int cx = gate->X;
        const int cy = gate->Y;
        gate->Place(gate->DragX - OffX(), gate->DragY - OffY(), false);
        gate->Erase(canvas, OffX(), OffY(), false);
        gate->EraseWires(canvas, OffX(), OffY(), false);
        gate->Place(cx, cy, false);
        Circuit->DrawAll(canvas, OffX(), OffY(), DebugMode);
        Invalidate();
    }
    EditState = esIdle;
}

void TCircuitWindow::SelectBand() {
    RasterCanvas& canvas = SheetCanvas();
    canvas.DrawFocusRect(BandRect());
    std::vector<LElement*> items = Circuit->ItemsInRect(BandRect(), OffX(), OffY());
    EditState = esIdle;
    if (items.empty()) {
        return;
    }
    for (LElement* item : items) {
        MarkSelected(canvas, item);
    }
    Selection = std::move(items);
}

void TCircuitWindow::MarkSelected(RasterCanvas& canvas, LElement* item) {
    if (auto* gate = dynamic_cast<LGate*>(item)) {
        gate->Erase(canvas, OffX(), OffY(), false);
        gate->Draw(canvas, OffX(), OffY(), true);
    } else if (auto* junction = dynamic_cast<LConnection*>(item)) {
        junction->EraseDot(canvas, OffX(), OffY(), false);
        junction->DrawDot(canvas, OffX(), OffY(), true);
    }
}

void TCircuitWindow::GiveUpDrag() {
    if (IsDrag(EditState) || RubberWire != nullptr) {
        CatchUpWithTicks();
    }
    RasterCanvas& canvas = SheetCanvas();
    switch (EditState) {
        case esMovingJunction:
            // Its normal look is still where the drag began: only the ghost goes.
            if (LConnection* junction = DragJunction) {
                junction->EraseDot(canvas, OffX(), OffY(), true);
                junction->EraseWires(canvas, OffX(), OffY(), true);
                junction->SetPosition(junction->DragX - OffX(), junction->DragY - OffY());
            }
            DragJunction = nullptr;
            EditState = esIdle;
            break;
        case esMovingElement:
            if (LGate* gate = HitElement) {
                gate->Erase(canvas, OffX(), OffY(), true);
                gate->EraseWires(canvas, OffX(), OffY(), true);
                gate->Place(gate->DragX - OffX(), gate->DragY - OffY(), false);
            }
            HitElement = nullptr;
            EditState = esIdle;
            break;
        case esSelectingArea:
            canvas.DrawFocusRect(BandRect());
            EditState = esIdle;
            break;
        case esWiring:
            // Wiring goes on; the release ends it as usual.
            DropRubberWire();
            break;
        default:
            break;
    }
}

void TCircuitWindow::DrawUnderEdit(RasterCanvas& canvas) {
    const int offX = OffX();
    const int offY = OffY();
    // As the inverted steps left the sheet: a moving item's picture where its drag began, the
    // wire being drawn only as its ghost.
    LGate* gate = EditState == esMovingElement ? HitElement : nullptr;
    LConnection* junction = EditState == esMovingJunction ? DragJunction : nullptr;
    LElement* moving = gate != nullptr ? static_cast<LElement*>(gate) : junction;
    const int x = moving != nullptr ? moving->X : 0;
    const int y = moving != nullptr ? moving->Y : 0;
    const auto putAt = [gate, junction](int px, int py) {
        if (gate != nullptr) {
            gate->Place(px, py, false);
        } else if (junction != nullptr) {
            junction->SetPosition(px, py);
        }
    };
    if (moving != nullptr) {
        putAt(moving->DragX - offX, moving->DragY - offY);
    }
    Circuit->DrawAll(canvas, offX, offY, DebugMode);
    putAt(x, y);

    if (Selection) {
        for (LElement* item : *Selection) {
            MarkSelected(canvas, item);
        }
    }
    if (junction != nullptr) {
        junction->DrawDot(canvas, offX, offY, true);
        junction->DrawWires(canvas, offX, offY, true, DebugMode);
    } else if (gate != nullptr) {
        gate->Draw(canvas, offX, offY, true);
        gate->DrawWires(canvas, offX, offY, true, DebugMode);
    } else if (EditState == esSelectingArea) {
        canvas.DrawFocusRect(BandRect());
    } else if (RubberWire != nullptr) {
        ShowTip();
        RubberWire->Draw(canvas, offX, offY, true, DebugMode);
        ParkTip();
    }
}

void TCircuitWindow::CatchUpWithTicks() {
    if (ticksRun_ != ticksDrawn_) {
        FormPaint();
        ticksDrawn_ = ticksRun_;
    }
}

// ---- Wiring ---------------------------------------------------------------------------------

// The loose end stays on the wire's start except while its ghost is drawn, so that a tick that
// draws the whole circuit draws nothing of the wire being drawn.
void TCircuitWindow::ShowTip() {
    WireEnd->SetPosition(tipX_, tipY_);
}

void TCircuitWindow::ParkTip() {
    if (WireStart != nullptr) {
        WireEnd->SetPosition(WireStart->X, WireStart->Y);
    }
}

void TCircuitWindow::StartWire(int sx, int sy) {
    if (HoverConnection == nullptr) {
        return;
    }
    WireStart = HoverConnection;
    WireEnd = Circuit->NewConnection();
    tipX_ = sx;
    tipY_ = sy;
    ShowTip();
    RubberWire = Circuit->NewWire(WireStart, WireEnd);
    RubberWire->Draw(SheetCanvas(), OffX(), OffY(), true, DebugMode);
    ParkTip();
    SetCrossPointer(false);
    OverConnection = false;
    Modified = true;
}

void TCircuitWindow::DragWire(int sx, int sy) {
    WireTarget = Circuit->ConnectionAt(sx, sy, WireEnd);
    OverConnection = WireTarget != nullptr;
    SetCrossPointer(OverConnection);
    if (RubberWire != nullptr) {
        RasterCanvas& canvas = SheetCanvas();
        ShowTip();
        RubberWire->Erase(canvas, OffX(), OffY(), true);
        tipX_ = sx;
        tipY_ = sy;
        ShowTip();
        RubberWire->Draw(canvas, OffX(), OffY(), true, DebugMode);
        ParkTip();
    }
}

void TCircuitWindow::Bend(int sx, int sy) {
    CatchUpWithTicks();
    RasterCanvas& canvas = SheetCanvas();
    ShowTip();
    RubberWire->Erase(canvas, OffX(), OffY(), false);
    WireEnd->IsJunction = true;
    WireEnd->DrawDot(canvas, OffX(), OffY(), false);
    RubberWire->Draw(canvas, OffX(), OffY(), false, DebugMode);
    WireStart = WireEnd;
    WireEnd = Circuit->NewConnection();
    tipX_ = sx;
    tipY_ = sy;
    ShowTip();
    RubberWire = Circuit->NewWire(WireStart, WireEnd);
    RubberWire->Draw(canvas, OffX(), OffY(), true, DebugMode);
    ParkTip();
}

void TCircuitWindow::RemoveRubberWire() {
    ShowTip();
    RubberWire->Erase(SheetCanvas(), OffX(), OffY(), false);
    Circuit->RemoveWire(RubberWire);
    Circuit->RemoveConnection(WireEnd);
}

void TCircuitWindow::FinishWire() {
    RasterCanvas& canvas = SheetCanvas();
    LWire* made = nullptr;
    if (OverConnection) {
        if (RubberWire != nullptr) {
            RemoveRubberWire();
        }
        if (WireStart != nullptr && WireTarget != nullptr && WireTarget != WireStart) {
            made = Circuit->NewWire(WireStart, WireTarget);
            Circuit->DrawAll(canvas, OffX(), OffY(), DebugMode);
        }
        Circuit->ResetConnectionValues();
        if (made != nullptr) {
            RecordAdded(made);
        }
    } else if (RubberWire != nullptr) {
        RemoveRubberWire();
        Circuit->DrawAll(canvas, OffX(), OffY(), DebugMode);
    }
    RubberWire = nullptr;
    HoverConnection = nullptr;
    WireStart = nullptr;
    WireEnd = nullptr;
    WireTarget = nullptr;
    OverConnection = false;
    SetCrossPointer(false);
}

void TCircuitWindow::DropRubberWire() {
    if (RubberWire != nullptr) {
        ShowTip();
        RubberWire->Erase(SheetCanvas(), OffX(), OffY(), true);
        Circuit->RemoveWire(RubberWire);
    }
    if (WireEnd != nullptr) {
        Circuit->RemoveConnection(WireEnd);
    }
    RubberWire = nullptr;
    HoverConnection = nullptr;
    WireStart = nullptr;
    WireEnd = nullptr;
    WireTarget = nullptr;
    OverConnection = false;
    SetCrossPointer(false);
}

// ---- Edit commands --------------------------------------------------------------------------

void TCircuitWindow::SelectAll() {
    GiveUpDrag();
    ClearSelection();
    RasterCanvas& canvas = SheetCanvas();
    std::vector<LElement*> items;
    for (LGate* gate : Circuit->Gates()) {
        if (gate != PendingElement) {
            MarkSelected(canvas, gate);
            items.push_back(gate);
        }
    }
    for (LConnection* c : Circuit->Connections()) {
        if (c->IsJunction && c != PendingJunction) {
            MarkSelected(canvas, c);
            items.push_back(c);
        }
    }
    Selection = std::move(items);
}

void TCircuitWindow::DeleteSelection() {
    if (!Selection) {
        return;
    }
    if (!host_.UserPrompts().AskYesNo(
            this, tr("Delete Selection"),
            tr("Are you sure you want to delete the selected elements in the circuit?"))) {
        return;
    }
    GiveUpDrag();
    // Taken out first: each removal also leaves the selection.
    const std::vector<LElement*> items = std::move(*Selection);
    Selection.reset();
    for (LElement* item : items) {
        if (auto* gate = dynamic_cast<LGate*>(item)) {
            Circuit->RemoveGate(gate);
        } else if (auto* junction = dynamic_cast<LConnection*>(item)) {
            Circuit->RemoveConnection(junction);
        }
    }
    for (LGate* lamp : Circuit->OutputLamps()) {
        static_cast<LOutputGate*>(lamp)->State = kUndriven;
    }
    Circuit->ResetConnectionValues();
    Circuit->PropagateFromSwitches();
    Circuit->PropagateFromClocks();
    FormPaint();
}

void TCircuitWindow::ClearCircuit() {
    ClearSelection();
    if (!host_.UserPrompts().AskYesNo(this, tr("Clear Circuit"),
                                      tr("Are you sure you want to erase the entire circuit?"))) {
        return;
    }
    // Every item goes with the circuit, so nothing is removed one by one; a placement or drag
    // in progress is given up with them.
    const bool wiring = EditState == esWiring;
    PendingElement = nullptr;
    RubberWire = nullptr;
    PendingJunction = nullptr;
    HoverConnection = nullptr;
    WireStart = nullptr;
    WireEnd = nullptr;
    WireTarget = nullptr;
    OverConnection = false;
    HitElement = nullptr;
    DragJunction = nullptr;
    PopupRAM = nullptr;
    PopupPROM = nullptr;
    SetCrossPointer(false);
    if (!wiring && EditState != esIdle) {
        EditState = esIdle;
        StatusText.clear();
        ShowStatus();
        // A palette placement starts afresh at the next move.
        PaletteArmed = true;
    }
    Circuit = std::make_unique<LCircuit>();
    Circuit->ShowValues = DebugMode;
    WatchRemovals();
    FormPaint();
    UndoHistory.clear();
}

// ---- Pop-up menu and labels -----------------------------------------------------------------

void TCircuitWindow::FlipSwitchClick() {
    PopupChoice = pcFlipSwitch;
}
void TCircuitWindow::AddLabelClick() {
    PopupChoice = pcAddLabel;
}
void TCircuitWindow::EditLabelClick() {
    PopupChoice = pcEditLabel;
}
void TCircuitWindow::RemoveLabelClick() {
    PopupChoice = pcRemoveLabel;
}
void TCircuitWindow::EditStorageClick() {
    PopupChoice = pcEditStorage;
}

void TCircuitWindow::OpenPopupMenu(int x, int y, int sx, int sy) {
    // A drag the menu would interrupt is given up, so that its release cannot go astray.
    GiveUpDrag();
    PopupRAM = nullptr;
    PopupPROM = nullptr;
    LGate* element = Circuit->SwitchAt(sx, sy);
    if (element == nullptr) {
        if (LGate* ram = Circuit->RAMChipAt(sx, sy)) {
            PopupRAM = static_cast<LRAMChip*>(ram);
            element = ram;
        } else if (LGate* prom = Circuit->PROMChipAt(sx, sy)) {
            PopupPROM = static_cast<LPROMChip*>(prom);
            element = prom;
        } else {
            element = Circuit->GateAt(sx, sy);
        }
    }
    if (element == nullptr) {
        return;
    }
    HitElement = element;

    const bool isSwitch = element->IsSwitch;
    const bool isChip = PopupRAM != nullptr || PopupPROM != nullptr;
    const bool labelled = element->HasLabel();
    const std::vector<QAction*> shown = {isSwitch ? FlipSwitchItem : nullptr,
                                         isSwitch ? Bar1 : nullptr,
                                         labelled ? EditLabelItem : AddLabelItem,
                                         labelled ? RemoveLabelItem : nullptr,
                                         isChip ? Bar2 : nullptr,
                                         isChip ? EditStorageItem : nullptr};
    for (QAction* item : shown) {
        if (item != nullptr) {
            item->setVisible(true);
        }
    }
    PopupChoice = pcNone;
    PopupMenuElement->exec(View()->viewport()->mapToGlobal(QPoint(x, y)));
    QCoreApplication::processEvents();
    for (QAction* item : PopupMenuElement->actions()) {
        item->setVisible(false);
    }
    // The menu's loop went on running the circuit; the removal notice keeps HitElement valid.
    if (HitElement == nullptr) {
        return;
    }
    switch (PopupChoice) {
        case pcFlipSwitch:
            if (HitElement->IsSwitch) {
                FlipSwitch(static_cast<LSwitchGate*>(HitElement));
            }
            break;
        case pcAddLabel:
        case pcEditLabel:
            EditElementLabel(HitElement, PopupChoice == pcEditLabel);
            break;
        case pcRemoveLabel:
            HitElement->SetLabel(std::string());
            QCoreApplication::processEvents();
            Invalidate();
            break;
        case pcEditStorage:
            if (PopupRAM != nullptr || PopupPROM != nullptr) {
                EditStorage(HitElement);
            }
            break;
        case pcNone:
            break;
    }
}

void TCircuitWindow::FlipSwitch(LSwitchGate* sw) {
    RasterCanvas& canvas = SheetCanvas();
    sw->Flip();
    sw->Draw(canvas, OffX(), OffY(), false);
    Circuit->PropagateFromSwitches();
    if (DebugMode) {
        Circuit->DrawAll(canvas, OffX(), OffY(), true);
    } else {
        Circuit->DrawOutputs(canvas, OffX(), OffY());
    }
    Modified = true;
}

void TCircuitWindow::EditElementLabel(LGate* element, bool current) {
    TFormLabel dialog(this);
    if (current) {
        dialog.EditLabel->setText(QString::fromStdString(element->GetLabel()));
    }
    // HitElement is cleared should the element go while the dialog is open.
    if (dialog.exec() == QDialog::Accepted && HitElement == element) {
        element->SetLabel(dialog.EditLabel->text().toStdString());
    }
    Invalidate();
}
