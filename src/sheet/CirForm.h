// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMdiSubWindow>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/CirObj.h"
#include "platform/Prompts.h"
#include "platform/QtDispatcher.h"
#include "platform/RasterSurface.h"
#include "sheet/SheetEditor.h"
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
// window's frame. The sheet owns its circuit and adapts the view's events, its menus and its
// dialogs to the circuit's editor.
class TCircuitWindow : public QMdiSubWindow, private EditorHost {
    Q_OBJECT
    // The view hands its pointer and key events to the handlers here.
    friend class SheetView;

  public:
    static constexpr int kSheetSize = SheetEditor::kSheetSize;
    // A new sheet's window size.
    static constexpr int kNormalWidth = 500;
    static constexpr int kNormalHeight = 250;

    explicit TCircuitWindow(SheetHost& host, QWidget* parent = nullptr);
    ~TCircuitWindow() override;

    // The circuit has changes its file does not hold yet.
    bool Modified = false;
    // Value display: wires that carry 1 are drawn red.
    bool DebugMode = false;
    std::unique_ptr<LCircuit> Circuit;
    // Empty until the circuit is saved or opened.
    QString FileName;

    // The editing of the circuit, which the view's events and the Edit commands drive.
    SheetEditor& Editor() { return *editor_; }
    const SheetEditor& Editor() const { return *editor_; }
    bool Running() const { return running_; }

    // Used when a sheet that was never saved closes with changes.
    ww::FileDialog SaveDialog1;

    // Paces the circuit while it runs; none while it is stopped.
    std::unique_ptr<LExecuteCircuit> Runner;
    // Resumes the runner while the circuit runs, at the interval SetSpeed sets.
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
    // A drag whose release will not come is given up.
    void InterruptDrag();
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
    // Every Logic and Elements item: one element of its kind, the palette released.
    void KindMenuClick(int kind);
    void UndoAdd();
    void Undo();
    void Redo();
    void SelectAll();
    void DeleteSelection();
    void ClearCircuit();
    // The clipboard's formats: the circuit as its file (the type .cir files are registered as),
    // the labels the file leaves out, and a picture of it.
    static constexpr const char* kCircuitMimeType = "application/x-wirewright-circuit";
    static constexpr const char* kLabelsMimeType = "application/x-wirewright-labels";
    static constexpr const char* kPictureMimeType = "image/png";
    void Cut();
    void Copy();
    void Paste();
    void Duplicate();
    // Pointer positions in client coordinates; right and middle presses count alike.
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(Qt::MouseButton button);
    // Esc (27) and the arrows (TSheetKey) do something; true when an arrow moved the selection,
    // which the view then keeps from its scroll bars.
    bool FormKeyPress(int key, bool shift = false);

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

    // The view shows every sheet pixel as a square of Zoom() × Zoom() screen pixels; the sheet
    // is still drawn 1:1 and the pointer maps back by division.
    static constexpr int kMaxZoom = 4;
    int Zoom() const { return zoom_; }
    // The sheet pixel under the anchor, a point of the viewport, stays under it.
    void SetZoom(int zoom, QPoint anchor);
    // Anchored on the top left corner, so the scroll offsets stay where the sheet allows: a
    // circuit starts at the sheet's corner, and stays in view.
    void SetZoom(int zoom);

    // Scroll positions, which are also the drawing offsets.
    int OffX() const override;
    int OffY() const override;
    QAbstractScrollArea* View() const;
    const ww::RasterSurface& Surface() const;
    // The canvas every drawing call uses; the screen follows at the next paint.
    RasterCanvas& SheetCanvas() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    // FormPaint once the current command is over, also when the command fails halfway.
    void Invalidate();
    void SetUpRunControl();
    void RunnerTick();
    // Only the active sheet sets the main window's controls.
    bool IsActiveSheet() const;
    // Sends the screen just what drawing changed since trackChanges_ was set.
    void ShowChanges();
    // A closing sheet stops its circuit first, so that no tick reaches it afterwards.
    void StopOnClose();

    // Editing (CirFormEdit.cpp).
    void SetUpEditing();

    // What the editor asks of its window.
    bool ValuesShown() const override { return DebugMode; }
    void SetCrossPointer(bool cross) override;
    void SetStatusText(const std::string& text) override;
    void MarkModified() override { Modified = true; }
    void ClearModified() override { Modified = false; }
    void HistoryChanged() override;
    void Repaint() override { FormPaint(); }
    void RequestRepaint() override { Invalidate(); }
    TPopupChoice ChoosePopupItem(const PopupItems& items, int x, int y) override;
    bool AskYesNo(const std::string& title, const std::string& text) override;
    std::optional<std::string> AskLabel(const std::string& offered) override;
    void EditStorage(LGate& chip) override { EditStorage(&chip); }
    int SelectedElementKind() const override { return host_.SelectedElementKind(); }
    void SetSelectedElementKind(int kind) override { host_.SetSelectedElementKind(kind); }
    bool WireButtonDown() const override { return host_.WireButtonDown(); }
    std::optional<std::pair<int, int>> PointerOnSheet() const override;
    void PutOnClipboard(const ClipboardCircuit& clip) override;
    std::optional<ClipboardCircuit> ClipboardContents() const override;
    std::unique_ptr<LCircuit> SwapCircuit(std::unique_ptr<LCircuit> next) override;
    void SelectionChanged() override { host_.EditSelectionChanged(); }

    SheetHost& host_;
    SheetView* view_ = nullptr;
    std::vector<QAction*> kindItems_;
    bool repaintQueued_ = false;
    ww::QtDispatcher runnerDispatcher_;
    std::uint64_t ticksRun_ = 0;
    bool running_ = false;
    // While set, SheetCanvas notes the boxes drawing changes instead of sending the whole view
    // to the screen.
    bool trackChanges_ = false;
    int zoom_ = 1;
    // The choice of the pop-up menu that is open.
    TPopupChoice popupChoice_ = pcNone;
    // Made after the circuit and gone before it.
    std::unique_ptr<SheetEditor> editor_;
};
