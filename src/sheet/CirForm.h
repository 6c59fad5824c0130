// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMdiSubWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/CirObj.h"
#include "platform/Prompts.h"
#include "platform/QtDispatcher.h"
#include "platform/RasterSurface.h"
#include "sheet/SheetHost.h"
#include "sheet/TimingHistory.h"

class QAbstractScrollArea;
class QMenu;
class QAction;
class QTimer;
class LRAMChip;
class LPROMChip;
class LSwitchGate;
class SheetView;

enum TEditState : std::int32_t {
    esIdle = -1,
    esPlacingElement = 0,
    esWiring = 1,
    esPlacingJunction = 2,
    esMovingJunction = 3,
    esMovingElement = 4,
    esSelectingArea = 5,
};

enum TPopupChoice : std::int32_t {
    pcNone = 0,
    pcFlipSwitch = 1,
    pcAddLabel = 2,
    pcEditLabel = 3,
    pcRemoveLabel = 4,
    pcEditStorage = 5,
};

namespace ww {
inline constexpr const char* kCircuitExtension = ".cir";
// The name a circuit is saved under or opened from: ".cir" is appended unless the lower-cased
// name already contains it somewhere.
QString CircuitFileName(const QString& name);
// A sheet's caption for a file: the part after the last "\" or "/"; failing both, the part after
// the last ":"; failing that, the whole name.
QString CaptionFromFileName(const QString& name);
}  // namespace ww

// A circuit sheet: one circuit, shown on a white, scrollable 2500 × 2500 area inside the main
// window's frame. The sheet owns its circuit; every reference field below points into it or is
// null.
class TCircuitWindow : public QMdiSubWindow {
    Q_OBJECT
    // The view hands its pointer and key events to the handlers here.
    friend class SheetView;

  public:
    static constexpr int kSheetSize = 2500;
    // A new sheet's window size.
    static constexpr int kNormalWidth = 500;
    static constexpr int kNormalHeight = 250;

    explicit TCircuitWindow(SheetHost& host, QWidget* parent = nullptr);
    ~TCircuitWindow() override;

    LGate* PendingElement = nullptr;
    LWire* RubberWire = nullptr;
    LConnection* PendingJunction = nullptr;
    LConnection* HoverConnection = nullptr;
    LConnection* WireStart = nullptr;
    LConnection* WireEnd = nullptr;
    LConnection* WireTarget = nullptr;
    bool OverConnection = false;
    LGate* HitElement = nullptr;
    LConnection* DragJunction = nullptr;
    bool Running = false;
    // The circuit has changes its file does not hold yet.
    bool Modified = false;
    std::int32_t BandStartX = 0;
    std::int32_t BandStartY = 0;
    std::int32_t BandEndX = 0;
    std::int32_t BandEndY = 0;
    // Items the user added, oldest first.
    std::vector<LElement*> UndoHistory;
    // Selected elements and junctions; none is different from an empty selection.
    std::optional<std::vector<LElement*>> Selection;
    TPopupChoice PopupChoice = pcNone;
    // Value display: wires that carry 1 are drawn red.
    bool DebugMode = false;
    bool PaletteArmed = true;
    std::int32_t LastPaletteKind = -100;
    std::unique_ptr<LCircuit> Circuit;
    // Empty until the circuit is saved or opened.
    QString FileName;
    LRAMChip* PopupRAM = nullptr;
    LPROMChip* PopupPROM = nullptr;
    TEditState EditState = esIdle;
    // Shown in the main window's status bar while this sheet is active.
    QString StatusText;

    // Used when a sheet that was never saved closes with changes.
    ww::FileDialog SaveDialog1;

    // Paces the circuit while it runs; none while it is stopped.
    std::unique_ptr<LExecuteCircuit> Runner;
    // Resumes the runner; runs from creation, at the interval SetSpeed sets.
    QTimer* CircuitTimer = nullptr;
    // The clocks', lamps' and chosen connections' values at the last ticks and steps.
    ww::TimingHistory Timing;

    QMenu* CircuitMenu = nullptr;
    QAction* RunMenu = nullptr;
    QAction* StepMenu = nullptr;
    QAction* StopMenu = nullptr;
    QMenu* LogicMenu = nullptr;
    QMenu* ElementsMenu = nullptr;
    // Circuit, Logic and Elements, merged into the main window's menu bar while active.
    QList<QMenu*> SheetMenus() const;
    // The Logic or Elements item of an element kind code 1 to 39.
    QAction* KindMenuItem(int code) const;

    void SaveCircuit(QString name);
    // On a sheet that was just created.
    void OpenCircuit(QString name);
    void SetCaptionFromFileName(const QString& name);
    void UpdateRunControls(bool closing);
    void ShowStatus();
    void AbandonPlacement();
    void ClearSelection();
    // The pop-up's Edit Storage for a RAM or PROM chip: its editor, then the circuit evaluated
    // again whatever the editor's result.
    void EditStorage(LGate* chip);

    // Starts a stopped circuit, stops a running one.
    void ToggleRun();
    // One clock step of a stopped circuit.
    void StepCircuit();
    // Speed 1 (slowest) to 1000: the timer fires every 1001 - speed milliseconds.
    void SetSpeed(int speed);
    // Value display: wires that carry 1 drawn red, and every tick redraws everything.
    void SetDebug(bool on);
    void CircuitTimerTimer();
    void RunMenuClick();
    void StepMenuClick();
    void StopMenuClick();
    // Ticks the runner has had carried out here.
    std::uint64_t TicksRun() const { return ticksRun_; }

    // Placement of a kind code 1 to 39; a code outside starts nothing.
    void StartPlacing(int kind);
    void BeginPlacement(int kind);
    // Every Logic and Elements item: one element of its kind, the palette released.
    void KindMenuClick(int kind);
    // At most the last 100 additions are kept.
    void RecordAdded(LElement* item);
    void UndoAdd();
    void SelectAll();
    void DeleteSelection();
    void ClearCircuit();
    // Pointer positions in client coordinates; right and middle presses count alike.
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(Qt::MouseButton button);
    // Only Esc (27) does anything.
    void FormKeyPress(int key);

    // The element pop-up menu; its items only note the choice.
    QMenu* PopupMenuElement = nullptr;
    QAction* FlipSwitchItem = nullptr;
    QAction* Bar1 = nullptr;
    QAction* AddLabelItem = nullptr;
    QAction* EditLabelItem = nullptr;
    QAction* RemoveLabelItem = nullptr;
    QAction* Bar2 = nullptr;
    QAction* EditStorageItem = nullptr;
    void FlipSwitchClick();
    void AddLabelClick();
    void EditLabelClick();
    void RemoveLabelClick();
    void EditStorageClick();

    void FormActivate();
    // The whole sheet again: white, then every item at the current scroll offsets.
    void FormPaint();
    void FormCloseQuery();
    // Asks about unsaved changes and saves on Yes. False when that save failed: the sheet then
    // stays open, so its circuit is not lost.
    bool FormClose();

    // Scroll positions, which are also the drawing offsets.
    int OffX() const;
    int OffY() const;
    QAbstractScrollArea* View() const;
    const ww::RasterSurface& Surface() const;
    // The canvas every drawing call uses; the screen follows at the next paint.
    RasterCanvas& SheetCanvas();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    // FormPaint once the current command is over, also when the command fails halfway.
    void Invalidate();
    void SetUpRunControl();
    void RunnerTick();
    // A closing sheet stops its circuit first, so that no tick reaches it afterwards.
    void StopOnClose();

    // Editing (CirFormEdit.cpp).
    void SetUpEditing();
    // The circuit tells the sheet of each item it removes.
    void WatchRemovals();
    void ForgetItem(const LElement* item);
    void PaletteStep();
    void DropPending(int sx, int sy);
    // Gives up a waiting item and the wire being drawn before a save; the kind to start
    // placing again afterwards, or 0.
    int PutPlacementAside();
    void GoIdle();
    void StartMovingJunction(LConnection* junction);
    void DropMovedJunction();
    void StartMovingElement(LGate* gate);
    void DropMovedElement();
    void SelectBand();
    void MarkSelected(RasterCanvas& canvas, LElement* item);
    // Ends a move or a band with nothing changed, or drops the wire being drawn.
    void GiveUpDrag();
    // The circuit, then the ghosts of a selection or a drag over it, as the inverted drawing
    // steps would have left the sheet.
    void DrawUnderEdit(RasterCanvas& canvas);
    // A running circuit's ticks draw over a drag's ghosts: the sheet is drawn afresh first.
    void CatchUpWithTicks();
    void ShowTip();
    void ParkTip();
    void StartWire(int sx, int sy);
    void DragWire(int sx, int sy);
    void Bend(int sx, int sy);
    void RemoveRubberWire();
    void FinishWire();
    void DropRubberWire();
    void SetCrossPointer(bool cross);
    bool IsSelected(const LElement* item) const;
    Rect BandRect() const;
    void OpenPopupMenu(int x, int y, int sx, int sy);
    void FlipSwitch(LSwitchGate* sw);
    void EditElementLabel(LGate* element, bool current);

    SheetHost& host_;
    SheetView* view_ = nullptr;
    std::vector<QAction*> kindItems_;
    bool repaintQueued_ = false;
    ww::QtDispatcher runnerDispatcher_;
    std::uint64_t ticksRun_ = 0;
    // Ticks run when a drag last drew.
    std::uint64_t ticksDrawn_ = 0;
    // Where the loose end of the wire being drawn is, in sheet coordinates.
    int tipX_ = 0;
    int tipY_ = 0;
};
