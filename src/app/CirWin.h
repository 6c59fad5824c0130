// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <chrono>

#include "Print.h"
#include "platform/Prompts.h"
#include "sheet/SheetHost.h"

class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TCircuitWindow;
class TFormSplashScreen;
class THelpWindow;
class QActionGroup;
class TPROMDialog;
class TRAMDialog;

namespace ww {
class Palette;
class StatusPanels;
class TimingDocks;

// The clock panel's text: the short date, a space, the time as "h:mm AM".
QString DateTimeText(const QDateTime& moment, const QLocale& locale);
// The command line after the program's name as one file name: a path with spaces that arrived
// as several arguments is whole again.
QString JoinCommandLine(const QStringList& arguments);
}  // namespace ww

// The main window: a frame for any number of circuit sheets, with the menus, the toolbar, the
// palette panel and the status bar.
class TCircuitAnalyzer : public QMainWindow, public SheetHost {
    Q_OBJECT

  public:
    struct Options {
        // How long start-up holds the splash screen on view before it goes on.
        std::chrono::milliseconds SplashPause{2000};
        // The command line after the program's name.
        QStringList Arguments;
    };

    static constexpr int kHelpTopicsContext = 4000;

    TCircuitAnalyzer(ww::Prompts& prompts, Options options, QWidget* parent = nullptr);
    ~TCircuitAnalyzer() override;

    QMenu* File1 = nullptr;
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileCloseItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* PrintMenu = nullptr;
    QAction* ExportPictureItem = nullptr;
    QAction* FileExitItem = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* UndoMenu = nullptr;
    QAction* DeleteSelectionMenu = nullptr;
    QAction* ClearCircuitMenu = nullptr;
    QAction* SelectAllMenu = nullptr;
    QAction* UndoEditItem = nullptr;
    QAction* RedoEditItem = nullptr;
    // Cut, Copy and Duplicate need a selection on the active sheet, Paste only a sheet.
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* DuplicateItem = nullptr;
    QMenu* Window1 = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    QAction* WindowMinimizeItem = nullptr;
    // The active sheet's zoom, 100 to 400 %.
    QAction* ZoomInItem = nullptr;
    QAction* ZoomOutItem = nullptr;
    QAction* ActualSizeItem = nullptr;
    QMenu* Help1 = nullptr;
    QAction* HelpTopicsMenu = nullptr;
    QAction* HelpAboutItem = nullptr;

    QToolBar* ToolBarMain = nullptr;
    QToolButton* NewBtn = nullptr;
    QToolButton* OpenBtn = nullptr;
    QToolButton* SaveBtn = nullptr;
    QToolButton* RunBtn = nullptr;
    QToolButton* StepBtn = nullptr;
    QToolButton* StopBtn = nullptr;
    QToolButton* DebugBtn = nullptr;
    QSlider* CircuitSpeed = nullptr;

    QFrame* PanelControls = nullptr;
    QTabWidget* PageControlControls = nullptr;
    QWidget* TabSheetLogic = nullptr;
    QWidget* TabSheetElements = nullptr;
    QScrollArea* ScrollBoxLogic = nullptr;
    QScrollArea* ScrollBoxElements = nullptr;
    // The 39 element buttons of the two pages.
    ww::Palette* PaletteButtons = nullptr;

    ww::StatusPanels* StatusBar = nullptr;
    // The active sheet's zoom, beside the panels; hidden at 100 %.
    QLabel* ZoomPanel = nullptr;
    ww::FileDialog OpenDialog;
    ww::FileDialog SaveDialog;
    ww::FileDialog ExportDialog;
    // The sheets' timing diagrams.
    ww::TimingDocks* TimingDiagrams = nullptr;
    QTimer* ApplicationTimer = nullptr;
    QMdiArea* ClientArea = nullptr;
    // Gone once its own timer has released it.
    QPointer<TFormSplashScreen> FormSplashScreen;
    TRAMDialog* RAMDialog = nullptr;
    TPROMDialog* PROMDialog = nullptr;
    // The platform's print dialog unless a test puts its own in its place.
    ww::PrintPrompt* PrintDialog = &platformPrintDialog_;

    void UpdateMenuItems();
    // A new sheet, shown maximized and active before this returns.
    TCircuitWindow* CreateCircuitWindow(const QString& caption);
    TCircuitWindow* ActiveSheet() const;
    // Open sheets in the frame's order.
    QList<TCircuitWindow*> Sheets() const;
    // The storage editors, hidden, made right after the main window.
    void CreateStorageEditors();
    THelpWindow* HelpWindow() const { return helpWindow_; }

    void FileNewItemClick();
    void NewBtnClick();
    void FileOpenItemClick();
    void ToolButton4Click();
    void FileCloseItemClick();
    void FileSaveItemClick();
    void SaveBtnClick();
    void FileSaveAsItemClick();
    void PrintMenuClick();
    void ExportPictureItemClick();
    void FileExitItemClick();
    // The Edit items act on the active sheet; without one they do nothing.
    void UndoMenuClick();
    void DeleteSelectionMenuClick();
    void ClearCircuitMenuClick();
    void SelectAllMenuClick();
    void UndoEditItemClick();
    void RedoEditItemClick();
    void CutItemClick();
    void CopyItemClick();
    void PasteItemClick();
    void DuplicateItemClick();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowArrangeItemClick();
    void WindowMinimizeItemClick();
    void ZoomInItemClick();
    void ZoomOutItemClick();
    void ActualSizeItemClick();
    void HelpTopicsMenuClick();
    void HelpAboutItemClick();
    void ApplicationTimerTimer();
    // The main window becomes active: the first time, opens the file named on the command line.
    void FormActivate();
    void FormResize();
    // Closes every sheet, the last first; false when one of them stays open.
    bool FormClose();

    ww::Prompts& UserPrompts() override { return prompts_; }
    void SetStatusText(const QString& text) override;
    void SetRunControls(const RunControlState& state) override;
    void EditHistoryChanged() override;
    void EditSelectionChanged() override;
    void ShowZoom(int zoom) override;
    void ShowStorageEditor(LRAMChip& chip) override;
    void ShowStorageEditor(LPROMChip& chip) override;
    int SelectedElementKind() const override;
    void SetSelectedElementKind(int kind) override;
    bool WireButtonDown() const override;
    void ReleaseLogicButtons() override;
    void ReleaseElementButtons() override;
    void CancelPlacement() override;
    int GetCircuitSpeed() const override;

    // The toolbar's simulation controls act on the active sheet.
    void RunBtnClick();
    void StepBtnClick();
    void StopBtnClick();
    void DebugBtnClick();
    void CircuitSpeedChange();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void BuildMenus();
    void BuildToolBar();
    void BuildPalette();
    void BuildStatusBar();
    template <class Sender, class Signal>
    void Connect(Sender* sender, Signal signal, void (TCircuitAnalyzer::*handler)());
    void SheetActivated(QMdiSubWindow* window);
    void MergeMenus(TCircuitWindow* sheet);
    void FillWindowMenu();
    void NewSheet();
    void OpenSheet();
    void SaveActiveSheet();

    ww::Prompts& prompts_;
    Options options_;
    bool activatedBefore_ = false;
    // The sheet's Edit items are offered (a sheet is open and none is closing).
    bool sheetCommands_ = false;
    QPointer<TCircuitWindow> mergedSheet_;
    QList<QAction*> windowListItems_;
    QActionGroup* windowListGroup_ = nullptr;
    THelpWindow* helpWindow_ = nullptr;
    ww::QtPrintPrompt platformPrintDialog_;
};
