// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "QuietHost.h"
#include "ScriptedPrompts.h"
#include "TestCircuits.h"
#include "elements/Kinds.h"
#include "elements/PROMChip.h"
#include "elements/RAMChip.h"
#include "sheet/CirForm.h"

// The main window as an editing sheet sees it: a palette the test presses by setting Kind, and
// a record of the storage editors shown.
class EditingHost : public QuietHost {
  public:
    QString Status;
    int Kind = 0;
    bool WireDown = false;
    int Releases = 0;
    int Cancels = 0;
    std::vector<LGate*> StorageEdits;
    // The sheet whose placement the palette gives up, as the main window does for its active
    // sheet.
    QPointer<TCircuitWindow> Active;

    void SetStatusText(const QString& text) override { Status = text; }
    void ShowStorageEditor(LRAMChip& chip) override { StorageEdits.push_back(AsGate(chip)); }
    void ShowStorageEditor(LPROMChip& chip) override { StorageEdits.push_back(AsGate(chip)); }
    int SelectedElementKind() const override { return Kind; }
    void SetSelectedElementKind(int kind) override { Kind = kind; }
    bool WireButtonDown() const override { return WireDown; }
    void ReleaseLogicButtons() override {
        ++Releases;
        WireDown = false;
    }
    void ReleaseElementButtons() override { ++Releases; }
    void CancelPlacement() override {
        ++Cancels;
        if (Active) {
            Active->AbandonPlacement();
        }
        QCoreApplication::processEvents();
    }
    int GetCircuitSpeed() const override { return 1000; }

    // A palette button goes down (code) or up (0): placement in progress is given up first.
    void Palette(int code) {
        CancelPlacement();
        Kind = code;
        WireDown = code == kWireKind;
    }

  private:
    static LGate* AsGate(LGate& chip) { return &chip; }
};

// One maximized sheet in a frame, driven by real pointer and key events on its view.
struct EditingSheet {
    EditingHost Host;
    QMdiArea Area;
    QPointer<TCircuitWindow> Sheet;

    EditingSheet() {
        Area.resize(640, 480);
        Area.show();
        Sheet = NewSheet();
        if (!QTest::qWaitForWindowExposed(&Area)) {
            QTest::qFail("the frame was never shown", __FILE__, __LINE__);
        }
        Host.Active = Sheet;
    }

    ~EditingSheet() {
        for (QMdiSubWindow* window : Area.subWindowList()) {
            if (auto* sheet = qobject_cast<TCircuitWindow*>(window)) {
                sheet->Modified = false;
            }
        }
    }

    TCircuitWindow* NewSheet() {
        auto* sheet = new TCircuitWindow(Host);
        Area.addSubWindow(sheet);
        sheet->showMaximized();
        return sheet;
    }

    LCircuit& Circuit() const { return *Sheet->Circuit; }
    QWidget* Port() const { return Sheet->View()->viewport(); }

    void Move(QPoint at) const { QTest::mouseMove(Port(), at); }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mousePress(Port(), button, {}, at);
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseRelease(Port(), button, {}, at);
    }
    // A click as a hand makes it: the pointer arrives, then the button goes down and up.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) const {
        Move(at);
        Press(at, button);
        Release(at, button);
    }
    void Drag(QPoint from, QPoint to) const {
        Move(from);
        Press(from);
        Move((from + to) / 2);
        Move(to);
        Release(to);
    }
    void Key(Qt::Key key) const { QTest::keyClick(Sheet->View(), key); }

    // Places one element of the kind from the sheet's menu, centred on the point.
    template <class T = LGate>
    T* Drop(int code, QPoint at) const {
        Sheet->KindMenuItem(code)->trigger();
        Click(at);
        return Sheet->Editor().UndoHistory().empty()
                   ? nullptr
                   : dynamic_cast<T*>(Sheet->Editor().UndoHistory().back());
    }
    LConnection* DropJunction(QPoint at) const {
        Sheet->KindMenuItem(kJunctionKind)->trigger();
        Click(at);
        return Sheet->Editor().UndoHistory().empty()
                   ? nullptr
                   : dynamic_cast<LConnection*>(Sheet->Editor().UndoHistory().back());
    }
    // A wire from the menu, dragged from one point to another with right presses at the bends.
    void Wire(QPoint from, QPoint to, const std::vector<QPoint>& bends = {}) const {
        Sheet->KindMenuItem(kWireKind)->trigger();
        Move(from);
        Press(from);
        for (QPoint bend : bends) {
            Move(bend);
            Press(bend, Qt::RightButton);
            Release(bend, Qt::RightButton);
        }
        Move(to);
        Release(to);
    }

    // The sheet once every queued repaint has run.
    QImage Settled() const {
        QCoreApplication::processEvents();
        return Sheet->Surface().Image().copy();
    }
    // What a full repaint shows: white, then the circuit, with labels in the sheet's font.
    QImage Expected() const {
        ww::RasterSurface surface(Sheet->Surface().Size());
        surface.SetTextFont(ww::LabelFont());
        Circuit().DrawAll(surface.Canvas(), Sheet->OffX(), Sheet->OffY(), Sheet->DebugMode);
        return surface.Image().copy();
    }
};

// A pin's place in client coordinates, at the current scroll position.
inline QPoint At(const LElement* item, const TCircuitWindow& sheet) {
    return {item->X - sheet.OffX(), item->Y - sheet.OffY()};
}
inline QPoint Centre(const LGate* gate, const TCircuitWindow& sheet) {
    return At(gate, sheet) + QPoint(gate->Width / 2, gate->Height / 2);
}

// Runs an action on the pop-up menu (menu true) or the dialog that opens next, from inside its
// modal loop. Gives up quietly after a while: the test then finds the action's effect missing.
inline void WhenOpen(bool menu, std::function<void(QWidget*)> action, int tries = 400) {
    QTimer::singleShot(5, [menu, action, tries] {
        QWidget* open =
            menu ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (open != nullptr && open->isVisible()) {
            action(open);
        } else if (tries > 0) {
            WhenOpen(menu, action, tries - 1);
        }
    });
}

// Picks a menu item as the keyboard does: highlight it, then Enter.
inline void Choose(QWidget* menu, const char* item) {
    auto* m = static_cast<QMenu*>(menu);
    for (QAction* a : m->actions()) {
        if (a->objectName() == QLatin1String(item)) {
            m->setActiveAction(a);
        }
    }
    QTest::keyClick(m, Qt::Key_Return);
}

// The visible captions of an open menu, separators as "-".
inline QStringList Captions(QWidget* menu) {
    QStringList captions;
    for (QAction* a : static_cast<QMenu*>(menu)->actions()) {
        if (a->isVisible()) {
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
    }
    return captions;
}

// Every reference the sheet's editor holds into its circuit is an item of that circuit or none,
// no loose end or unplaced item lingers, and the editing state agrees with the references. Empty
// when all holds, otherwise what is broken.
inline std::string CheckSheet(const TCircuitWindow& s) {
    return s.Editor().CheckInvariants();
}
