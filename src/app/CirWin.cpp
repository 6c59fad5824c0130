// SPDX-License-Identifier: GPL-3.0-or-later
#include "CirWin.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "About.h"
#include "Bevels.h"
#include "ExportPicture.h"
#include "HelpWindow.h"
#include "Palette.h"
#include "Promdlg.h"
#include "Ramdlg.h"
#include "Splash.h"
#include "TimingDocks.h"
#include "elements/Kinds.h"
#include "platform/ErrorReport.h"
#include "platform/Icons.h"
#include "platform/StatusPanels.h"
#include "sheet/CirForm.h"

namespace ww {

// Builds and runs the program's main window: a frame of circuit sheets with menus, toolbar,
// element palette, status bar and timing docks around it. Menu, button and slider signals go
// through Connect, which reports a handler's errors, and handlers that work on a sheet ask
// ActiveSheet first and do nothing without one. Activating a sheet moves its menus into the menu
// bar and refreshes the edit items. The flag sheetCommands_ must be set before EditHistoryChanged
// and EditSelectionChanged run, because both read it. Closing the window closes the sheets first,
// and a sheet that refuses keeps the window open.
QString DateTimeText(const QDateTime& moment, const QLocale& locale) {
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), QStringLiteral("h:mm AP"));
}

// FormActivate takes the joined arguments as one file name, so a path with a space that the shell
// split is whole again: "my" and "counter.cir" become "my counter.cir". Several files on the
// command line are therefore not opened one by one.
QString JoinCommandLine(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' '));
}

}  // namespace ww

namespace {

// Pixels of the window's width kept from the first status panel, for the date and time panel and
// the borders. FormResize subtracts it: a frame 655 pixels wide leaves 530 for the first panel.
constexpr int kStatusPanelMargin = 125;

}  // namespace

// The order of the steps matters: the Build methods create the widgets that the layout below and
// FormCreate use, and ClientArea has to exist before anything asks for the sheets. FormCreate
// comes last because it touches menus, toolbar, palette and status bar through their pointers.
TCircuitAnalyzer::TCircuitAnalyzer(ww::Prompts& prompts, Options options, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), options_(std::move(options)) {
    setObjectName(QStringLiteral("CircuitAnalyzer"));
    setWindowTitle(QString::fromUtf8(ww::kApplicationTitle));
    setWindowIcon(ww::icons::ProgramIcon());
    // Qt holds back the resize event of a hidden window until it is shown, so FormResize finds the
    // status bar already built.
    resize(655, 405);

    OpenDialog.Title = tr("Open Circuit");
    OpenDialog.Filter = tr("Circuit File (*.cir)");
    OpenDialog.DialogMode = ww::FileDialog::Mode::Open;
    SaveDialog.Title = tr("Save Circuit As");
    SaveDialog.Filter = tr("Circuit File (*.cir)");
    SaveDialog.DialogMode = ww::FileDialog::Mode::Save;
    SaveDialog.Extension = ww::kCircuitExtension;
    ExportDialog.Title = tr("Export Picture");
    ExportDialog.Filter = tr("PNG Image (*.png)");
    ExportDialog.DialogMode = ww::FileDialog::Mode::Save;
    ExportDialog.Extension = QStringLiteral(".png");

    ClientArea = new QMdiArea;
    ClientArea->setBackground(palette().dark());
    // Connected directly rather than through Connect, which takes only handlers without
    // parameters. The destructor cuts this connection before the sheets go.
    connect(ClientArea, &QMdiArea::subWindowActivated, this, &TCircuitAnalyzer::SheetActivated);

    BuildMenus();
    // Has to exist before the first sheet, since CreateCircuitWindow attaches each sheet to it and
    // SheetActivated tells it which one is active.
    TimingDiagrams = new ww::TimingDocks(*this, prompts_);
    BuildToolBar();
    BuildPalette();
    BuildStatusBar();

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the sheets all the width that the fixed palette panel leaves.
    layout->addWidget(ClientArea, 1);
    layout->addWidget(PanelControls);
    setCentralWidget(central);

    // The clock shows minutes, so a check every 10 seconds keeps it at most about that far behind.
    // FormCreate fills it in once at the start, so it is not blank until the first timeout.
    ApplicationTimer = new QTimer(this);
    ApplicationTimer->setInterval(10000);
    Connect(ApplicationTimer, &QTimer::timeout, &TCircuitAnalyzer::ApplicationTimerTimer);
    ApplicationTimer->start();

    helpWindow_ = new THelpWindow(this);

    FormCreate();
}

// Sheets() hands back a list of its own, so deleting the sheets does not disturb the list being
// walked.
TCircuitAnalyzer::~TCircuitAnalyzer() {
    // The frame reports activations while the widget base destroys the sheets, after this part
    // of the window is already gone.
    disconnect(ClientArea, nullptr, this, nullptr);
    // The sheets go while this part is whole: a sheet's view that loses the focus as the window
    // closes still reaches its host.
    qDeleteAll(Sheets());
}

// Qt is built without exceptions: a handler's error is caught and reported before it could
// reach Qt's frames.
template <class Sender, class Signal>
void TCircuitAnalyzer::Connect(Sender* sender, Signal signal, void (TCircuitAnalyzer::*handler)()) {
    // The lambda takes no arguments, so whatever the signal carries (a checked flag, a slider
    // value) is dropped and handlers read the state from the widget. With this window as the
    // context object, the connection ends when the window is destroyed.
    connect(sender, signal, this, [this, handler] {
        ww::RunCommand(prompts_, this, [this, handler] { (this->*handler)(); });
    });
}

void TCircuitAnalyzer::BuildMenus() {
    // Makes one menu entry and names it, so that it can be found by object name. Left out, the
    // shortcut is an empty key sequence, which binds no key.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };

    File1 = menuBar()->addMenu(tr("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    FileNewItem = item(File1, "FileNewItem", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    FileOpenItem = item(File1, "FileOpenItem", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    FileCloseItem = item(File1, "FileCloseItem", tr("&Close"));
    FileSaveItem = item(File1, "FileSaveItem", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAsItem = item(File1, "FileSaveAsItem", tr("Save &As..."));
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PrintMenu = item(File1, "PrintMenu", tr("Print..."));
    File1->addSeparator()->setObjectName(QStringLiteral("ExportBar"));
    ExportPictureItem = item(File1, "ExportPictureItem", tr("Export &Picture..."));
    // Available whenever printing is.
    connect(PrintMenu, &QAction::enabledChanged, ExportPictureItem, &QAction::setEnabled);
    File1->addSeparator()->setObjectName(QStringLiteral("N3"));
    FileExitItem = item(File1, "FileExitItem", tr("E&xit"));

    Edit1 = menuBar()->addMenu(tr("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // There are two undo commands. This one calls the sheet's UndoAdd and is enabled with the
    // other sheet commands; UndoEditItem calls Undo, and its caption and state follow the edit
    // history.
    UndoMenu = item(Edit1, "UndoMenu", tr("&Undo Add"), QKeySequence(Qt::CTRL | Qt::Key_U));
    DeleteSelectionMenu =
        item(Edit1, "DeleteSelectionMenu", tr("&Delete Selection"), QKeySequence(Qt::Key_Delete));
    ClearCircuitMenu = item(Edit1, "ClearCircuitMenu", tr("&Clear Circuit"));
    SelectAllMenu =
        item(Edit1, "SelectAllMenu", tr("&Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Edit1->addSeparator()->setObjectName(QStringLiteral("HistoryBar"));
    UndoEditItem = item(Edit1, "UndoEditItem", tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoEditItem = item(Edit1, "RedoEditItem", tr("Redo"));
    // The helper takes a single key sequence, so a command with two is given them afterwards;
    // setShortcuts replaces whatever was set before.
    RedoEditItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    UndoEditItem->setEnabled(false);
    RedoEditItem->setEnabled(false);
    Edit1->addSeparator()->setObjectName(QStringLiteral("ClipboardBar"));
    CutItem = item(Edit1, "CutItem", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    CopyItem = item(Edit1, "CopyItem", tr("C&opy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    PasteItem = item(Edit1, "PasteItem", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    DuplicateItem = item(Edit1, "DuplicateItem", tr("Dupl&icate"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));

    Window1 = menuBar()->addMenu(tr("&Window"));
    Window1->setObjectName(QStringLiteral("Window1"));
    WindowCascadeItem = item(Window1, "WindowCascadeItem", tr("&Cascade"));
    WindowTileItem = item(Window1, "WindowTileItem", tr("&Tile"));
    WindowArrangeItem = item(Window1, "WindowArrangeItem", tr("&Arrange Icons"));
    WindowMinimizeItem = item(Window1, "WindowMinimizeItem", tr("&Minimize All"));
    Window1->addSeparator()->setObjectName(QStringLiteral("ZoomBar"));
    ZoomInItem = item(Window1, "ZoomInItem", tr("Zoom &In"));
    // Ctrl+= too, since most keyboards need Shift for the plus.
    ZoomInItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOutItem =
        item(Window1, "ZoomOutItem", tr("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    ActualSizeItem =
        item(Window1, "ActualSizeItem", tr("Actual Si&ze"), QKeySequence(Qt::CTRL | Qt::Key_0));
    // The list of sheets is made just before the menu opens, so titles and the check mark are
    // current without tracking every change.
    connect(Window1, &QMenu::aboutToShow, this, &TCircuitAnalyzer::FillWindowMenu);

    Help1 = menuBar()->addMenu(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    HelpTopicsMenu = item(Help1, "HelpTopicsMenu", tr("Help Topics"));
    Help1->addSeparator()->setObjectName(QStringLiteral("N2"));
    HelpAboutItem = item(Help1, "HelpAboutItem", tr("&About..."));

    Connect(FileNewItem, &QAction::triggered, &TCircuitAnalyzer::FileNewItemClick);
    Connect(FileOpenItem, &QAction::triggered, &TCircuitAnalyzer::FileOpenItemClick);
    Connect(FileCloseItem, &QAction::triggered, &TCircuitAnalyzer::FileCloseItemClick);
    Connect(FileSaveItem, &QAction::triggered, &TCircuitAnalyzer::FileSaveItemClick);
    Connect(FileSaveAsItem, &QAction::triggered, &TCircuitAnalyzer::FileSaveAsItemClick);
    Connect(PrintMenu, &QAction::triggered, &TCircuitAnalyzer::PrintMenuClick);
    Connect(ExportPictureItem, &QAction::triggered, &TCircuitAnalyzer::ExportPictureItemClick);
    Connect(FileExitItem, &QAction::triggered, &TCircuitAnalyzer::FileExitItemClick);
    Connect(UndoMenu, &QAction::triggered, &TCircuitAnalyzer::UndoMenuClick);
    Connect(DeleteSelectionMenu, &QAction::triggered, &TCircuitAnalyzer::DeleteSelectionMenuClick);
    Connect(ClearCircuitMenu, &QAction::triggered, &TCircuitAnalyzer::ClearCircuitMenuClick);
    Connect(SelectAllMenu, &QAction::triggered, &TCircuitAnalyzer::SelectAllMenuClick);
    Connect(UndoEditItem, &QAction::triggered, &TCircuitAnalyzer::UndoEditItemClick);
    Connect(RedoEditItem, &QAction::triggered, &TCircuitAnalyzer::RedoEditItemClick);
    Connect(CutItem, &QAction::triggered, &TCircuitAnalyzer::CutItemClick);
    Connect(CopyItem, &QAction::triggered, &TCircuitAnalyzer::CopyItemClick);
    Connect(PasteItem, &QAction::triggered, &TCircuitAnalyzer::PasteItemClick);
    Connect(DuplicateItem, &QAction::triggered, &TCircuitAnalyzer::DuplicateItemClick);
    Connect(WindowCascadeItem, &QAction::triggered, &TCircuitAnalyzer::WindowCascadeItemClick);
    Connect(WindowTileItem, &QAction::triggered, &TCircuitAnalyzer::WindowTileItemClick);
    Connect(WindowArrangeItem, &QAction::triggered, &TCircuitAnalyzer::WindowArrangeItemClick);
    Connect(WindowMinimizeItem, &QAction::triggered, &TCircuitAnalyzer::WindowMinimizeItemClick);
    Connect(ZoomInItem, &QAction::triggered, &TCircuitAnalyzer::ZoomInItemClick);
    Connect(ZoomOutItem, &QAction::triggered, &TCircuitAnalyzer::ZoomOutItemClick);
    Connect(ActualSizeItem, &QAction::triggered, &TCircuitAnalyzer::ActualSizeItemClick);
    Connect(HelpTopicsMenu, &QAction::triggered, &TCircuitAnalyzer::HelpTopicsMenuClick);
    Connect(HelpAboutItem, &QAction::triggered, &TCircuitAnalyzer::HelpAboutItemClick);
}

void TCircuitAnalyzer::BuildToolBar() {
    ToolBarMain = new QToolBar(tr("Toolbar"), this);
    ToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    ToolBarMain->setMovable(false);
    ToolBarMain->setFloatable(false);
    ToolBarMain->setFixedHeight(27);
    ToolBarMain->setIconSize(QSize(16, 16));
    // With this policy a right click on the toolbar is not passed on to the main window, whose
    // standard menu would let the user hide toolbars and docks.
    ToolBarMain->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBarMain);

    const auto gap = [this](const char* name, int width) {
        auto* spacer = new QWidget;
        spacer->setObjectName(QString::fromLatin1(name));
        spacer->setFixedWidth(width);
        ToolBarMain->addWidget(spacer);
    };
    // The picture number picks the toolbar image, 0 to 6 from left to right. Adding the button to
    // the toolbar also gives it its parent, so it needs no deletion here.
    const auto button = [this](const char* name, const QString& tip, int picture) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setIcon(ww::icons::PixelIcon(ww::icons::ToolbarImage(picture)));
        b->setAutoRaise(true);
        b->setFixedSize(23, 22);
        ToolBarMain->addWidget(b);
        return b;
    };

    gap("ToolButton1", 2);
    NewBtn = button("NewBtn", tr("New"), 0);
    OpenBtn = button("OpenBtn", tr("Open"), 1);
    SaveBtn = button("SaveBtn", tr("Save"), 2);
    gap("ToolButton6", 4);
    RunBtn = button("RunBtn", tr("Run"), 3);
    StepBtn = button("StepBtn", tr("Step"), 4);
    StopBtn = button("StopBtn", tr("Stop"), 5);
    gap("ToolButton10", 4);
    DebugBtn = button("DebugBtn", tr("Debug"), 6);
    // A checkable button has already changed its state when clicked is emitted, so DebugBtnClick
    // reads the new state from it.
    DebugBtn->setCheckable(true);
    gap("ToolButton2", 4);

    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("ToolButton5"));
    divider->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    divider->setFixedWidth(8);
    ToolBarMain->addWidget(divider);

    CircuitSpeed = new QSlider(Qt::Horizontal);
    CircuitSpeed->setObjectName(QStringLiteral("CircuitSpeed"));
    CircuitSpeed->setFixedSize(143, 22);
    // The range has to come before the value: a new slider ends at 99 and would cut 1000 down to
    // that. The signal is connected further down, so setting the value here does not call
    // CircuitSpeedChange.
    CircuitSpeed->setRange(1, 1000);
    CircuitSpeed->setValue(1000);
    CircuitSpeed->setTickPosition(QSlider::TicksBelow);
    CircuitSpeed->setTickInterval(100);
    CircuitSpeed->setToolTip(tr("Circuit Speed"));
    ToolBarMain->addWidget(CircuitSpeed);

    Connect(NewBtn, &QToolButton::clicked, &TCircuitAnalyzer::NewBtnClick);
    Connect(OpenBtn, &QToolButton::clicked, &TCircuitAnalyzer::ToolButton4Click);
    Connect(SaveBtn, &QToolButton::clicked, &TCircuitAnalyzer::SaveBtnClick);
    Connect(RunBtn, &QToolButton::clicked, &TCircuitAnalyzer::RunBtnClick);
    Connect(StepBtn, &QToolButton::clicked, &TCircuitAnalyzer::StepBtnClick);
    Connect(StopBtn, &QToolButton::clicked, &TCircuitAnalyzer::StopBtnClick);
    Connect(DebugBtn, &QToolButton::clicked, &TCircuitAnalyzer::DebugBtnClick);
    Connect(CircuitSpeed, &QSlider::valueChanged, &TCircuitAnalyzer::CircuitSpeedChange);
}

void TCircuitAnalyzer::BuildPalette() {
    PanelControls = new QFrame;
    PanelControls->setObjectName(QStringLiteral("PanelControls"));
    PanelControls->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelControls->setFixedWidth(122);
    auto* layout = new QVBoxLayout(PanelControls);
    layout->setContentsMargins(1, 1, 1, 1);

    PageControlControls = new QTabWidget;
    PageControlControls->setObjectName(QStringLiteral("PageControlControls"));
    PageControlControls->setFocusPolicy(Qt::NoFocus);
    PageControlControls->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Both captions have to fit the narrow panel side by side.
    PageControlControls->tabBar()->setFont(ww::DialogFont(11));
    PageControlControls->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    // The palette starts disabled. SetRunControls switches it together with the sheet commands,
    // while UpdateMenuItems leaves it alone.
    PageControlControls->setEnabled(false);
    layout->addWidget(PageControlControls);

    // The element buttons go on the scroll boxes' content widgets.
    const auto page = [this](const char* name, const char* boxName, const QString& caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        auto* pageLayout = new QVBoxLayout(sheet);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto* box = new QScrollArea;
        box->setObjectName(QString::fromLatin1(boxName));
        box->setFrameShape(QFrame::NoFrame);
        // A click on a button leaves the focus, and so Esc, with the sheet.
        box->setFocusPolicy(Qt::NoFocus);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area owns this content widget but does not resize it to fit, which is Qt's
        // default, so the widget has to be given its size along with its buttons.
        box->setWidget(new QWidget);
        pageLayout->addWidget(box);
        PageControlControls->addTab(sheet, caption);
        return std::pair{sheet, box};
    };
    // Each call returns the tab page and its scroll box as a pair, which std::tie stores in the
    // two members. Both pages must be set before the palette below is made, since it takes them by
    // reference.
    std::tie(TabSheetLogic, ScrollBoxLogic) = page("TabSheetLogic", "ScrollBoxLogic", tr("Logic"));
    std::tie(TabSheetElements, ScrollBoxElements) =
        page("TabSheetElements", "ScrollBoxElements", tr("Elements"));
    PageControlControls->setCurrentWidget(TabSheetLogic);
    // The callback looks up the sheets each time it runs, so it also reaches sheets opened after
    // the palette was built.
    PaletteButtons = new ww::Palette(*PageControlControls, *TabSheetLogic, *ScrollBoxLogic,
                                     *ScrollBoxElements, [this] {
                                         // The pointer may have started a placement in a sheet
                                         // that is not active; the active one goes last.
                                         TCircuitWindow* active = ActiveSheet();
                                         for (TCircuitWindow* sheet : Sheets()) {
                                             if (sheet != active) {
                                                 sheet->AbandonPlacement();
                                             }
                                         }
                                         if (active != nullptr) {
                                             active->AbandonPlacement();
                                         }
                                     });
}

// The widths here are only starting values: FormResize sets the first panel anew whenever the
// window changes size. The zoom label is a permanent widget at the right end and stays hidden
// until ShowZoom gets a zoom above 1.
void TCircuitAnalyzer::BuildStatusBar() {
    StatusBar = new ww::StatusPanels(2);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->SetPanelWidth(0, 550);
    StatusBar->SetPanelWidth(1, 50);
    statusBar()->addWidget(StatusBar, 1);
    ZoomPanel = new QLabel;
    ZoomPanel->setObjectName(QStringLiteral("ZoomPanel"));
    ZoomPanel->hide();
    statusBar()->addPermanentWidget(ZoomPanel);
}

void TCircuitAnalyzer::FormCreate() {
    FormSplashScreen = new TFormSplashScreen(this);
    FormSplashScreen->ShowAndPaint();
    // The splash screen stays on view while start-up is held; nothing else is processed.
    QThread::msleep(
        static_cast<unsigned long>(std::max<long long>(0, options_.SplashPause.count())));
    UpdateMenuItems();
    SetSelectedElementKind(0);
    ApplicationTimerTimer();
}

// Must have run before a ShowStorageEditor call, which uses the dialogs without checking them. The
// constructor does not call it. One dialog of each sort serves all chips in turn.
void TCircuitAnalyzer::CreateStorageEditors() {
    RAMDialog = new TRAMDialog(this);
    PROMDialog = new TPROMDialog(this);
}

// The chip is set before the dialog opens, and exec returns only once it is closed, so the chip
// has to live that long. The dialog keeps the pointer afterwards; the next call replaces it before
// the dialog is shown again.
void TCircuitAnalyzer::ShowStorageEditor(LRAMChip& chip) {
    RAMDialog->Chip = &chip;
    RAMDialog->exec();
}

void TCircuitAnalyzer::ShowStorageEditor(LPROMChip& chip) {
    PROMDialog->Chip = &chip;
    PROMDialog->exec();
}

// Sets the commands by whether any sheet is open, where SetRunControls sets them from a state
// handed to it. Export Picture is missing from the list because it follows PrintMenu through the
// connection made in BuildMenus.
void TCircuitAnalyzer::UpdateMenuItems() {
    const bool open = !Sheets().isEmpty();
    for (QAction* a :
         {FileCloseItem, FileSaveItem, FileSaveAsItem, WindowCascadeItem, WindowTileItem,
          WindowArrangeItem, WindowMinimizeItem, UndoMenu, DeleteSelectionMenu, ClearCircuitMenu,
          SelectAllMenu, PrintMenu, PasteItem}) {
        a->setEnabled(open);
    }
    sheetCommands_ = open;
    EditHistoryChanged();
    EditSelectionChanged();
    for (QWidget* w :
         std::initializer_list<QWidget*>{SaveBtn, RunBtn, StepBtn, DebugBtn, CircuitSpeed}) {
        w->setEnabled(open);
    }
    // Stop is off here even when sheets are open; SetRunControls is what turns it on. A zoom of 0
    // stands for no sheet and turns all three zoom items off.
    StopBtn->setEnabled(false);
    ShowZoom(0);
}

// Run and Step share one flag, since neither makes sense while the other is barred. The list of
// actions is the same as in UpdateMenuItems, so a new sheet command belongs in both.
void TCircuitAnalyzer::SetRunControls(const RunControlState& state) {
    RunBtn->setEnabled(state.RunEnabled);
    StepBtn->setEnabled(state.RunEnabled);
    StopBtn->setEnabled(state.StopEnabled);
    DebugBtn->setEnabled(state.DebugEnabled);
    // setChecked does not emit clicked, so showing a sheet's state on the button does not run
    // DebugBtnClick and set the state again.
    DebugBtn->setChecked(state.DebugDown);
    for (QAction* a :
         {FileCloseItem, FileSaveItem, FileSaveAsItem, WindowCascadeItem, WindowTileItem,
          WindowArrangeItem, WindowMinimizeItem, UndoMenu, DeleteSelectionMenu, ClearCircuitMenu,
          SelectAllMenu, PrintMenu, PasteItem}) {
        a->setEnabled(state.SheetCommandsEnabled);
    }
    sheetCommands_ = state.SheetCommandsEnabled;
    EditHistoryChanged();
    EditSelectionChanged();
    for (QWidget* w : std::initializer_list<QWidget*>{SaveBtn, CircuitSpeed, PageControlControls}) {
        w->setEnabled(state.SheetCommandsEnabled);
    }
}

// The captions come from the active sheet's editor even while commands are barred; only the
// enabling also depends on sheetCommands_. With no active sheet the plain captions return and both
// items are off.
void TCircuitAnalyzer::EditHistoryChanged() {
    // Only the active sheet's history is offered.
    const TCircuitWindow* sheet = ActiveSheet();
    const SheetEditor* editor = sheet != nullptr ? &sheet->Editor() : nullptr;
    UndoEditItem->setText(editor != nullptr ? QString::fromStdString(editor->UndoText())
                                            : tr("Undo"));
    RedoEditItem->setText(editor != nullptr ? QString::fromStdString(editor->RedoText())
                                            : tr("Redo"));
    UndoEditItem->setEnabled(sheetCommands_ && editor != nullptr && editor->History().CanUndo());
    RedoEditItem->setEnabled(sheetCommands_ && editor != nullptr && editor->History().CanRedo());
}

// Paste is left out because it needs no selection; it is enabled with the general sheet commands.
void TCircuitAnalyzer::EditSelectionChanged() {
    const TCircuitWindow* sheet = ActiveSheet();
    const bool selected = sheetCommands_ && sheet != nullptr && sheet->Editor().HasSelection();
    for (QAction* a : {CutItem, CopyItem, DuplicateItem}) {
        a->setEnabled(selected);
    }
}

// Shows a zoom factor in whole steps. At 0 every item is off; at 1 Zoom Out and Actual Size are
// off and the label is hidden; at 2 the label reads "Zoom 200%" and both are on. Zoom In goes off
// at kMaxZoom.
void TCircuitAnalyzer::ShowZoom(int zoom) {
    ZoomInItem->setEnabled(zoom > 0 && zoom < TCircuitWindow::kMaxZoom);
    ZoomOutItem->setEnabled(zoom > 1);
    ActualSizeItem->setEnabled(zoom > 1);
    ZoomPanel->setText(tr("Zoom %1%").arg(zoom * 100));
    ZoomPanel->setVisible(zoom > 1);
}

void TCircuitAnalyzer::SetStatusText(const QString& text) {
    // Panel 0 is for the sheets' messages; panel 1 belongs to the clock.
    StatusBar->SetText(0, text);
}

int TCircuitAnalyzer::GetCircuitSpeed() const {
    return CircuitSpeed->value();
}

int TCircuitAnalyzer::SelectedElementKind() const {
    return PaletteButtons->SelectedElementKind;
}

void TCircuitAnalyzer::SetSelectedElementKind(int kind) {
    PaletteButtons->SelectedElementKind = kind;
}

bool TCircuitAnalyzer::WireButtonDown() const {
    // Reads the button itself, not SelectedElementKind, so the answer follows what the palette
    // shows as pressed.
    return PaletteButtons->Button(kWireKind)->isChecked();
}

void TCircuitAnalyzer::ReleaseLogicButtons() {
    PaletteButtons->ReleaseLogicButtons();
}

void TCircuitAnalyzer::ReleaseElementButtons() {
    PaletteButtons->ReleaseElementButtons();
}

void TCircuitAnalyzer::CancelPlacement() {
    PaletteButtons->CancelPlacement();
}

// Run and Stop are enabled only in the state they change, but each acts only in that state, so
// that a press that arrives after the state changed cannot undo it.
void TCircuitAnalyzer::RunBtnClick() {
    if (TCircuitWindow* sheet = ActiveSheet(); sheet != nullptr && !sheet->Running()) {
        sheet->ToggleRun();
    }
}

void TCircuitAnalyzer::StopBtnClick() {
    if (TCircuitWindow* sheet = ActiveSheet(); sheet != nullptr && sheet->Running()) {
        sheet->ToggleRun();
    }
}

void TCircuitAnalyzer::StepBtnClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->StepCircuit();
    }
}

void TCircuitAnalyzer::DebugBtnClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->SetDebug(DebugBtn->isChecked());
    }
}

void TCircuitAnalyzer::CircuitSpeedChange() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->SetSpeed(CircuitSpeed->value());
    }
}

// Builds a new list in the order the sheets were created, skipping windows of other types. Callers
// can close or delete sheets while walking it, as FormClose and the destructor do.
QList<TCircuitWindow*> TCircuitAnalyzer::Sheets() const {
    QList<TCircuitWindow*> sheets;
    for (QMdiSubWindow* window : ClientArea->subWindowList()) {
        if (auto* sheet = qobject_cast<TCircuitWindow*>(window)) {
            sheets.append(sheet);
        }
    }
    return sheets;
}

// Uses currentSubWindow rather than activeSubWindow, which is null while the program is in the
// background; the current sheet is still known then. The result is null when no sheet is open.
TCircuitWindow* TCircuitAnalyzer::ActiveSheet() const {
    return qobject_cast<TCircuitWindow*>(ClientArea->currentSubWindow());
}

// The sheet is attached to the timing docks before it joins the frame, because showing it can
// activate it at once and SheetActivated then passes it to them. The caption is also set before
// the sheet is shown.
TCircuitWindow* TCircuitAnalyzer::CreateCircuitWindow(const QString& caption) {
    auto* sheet = new TCircuitWindow(*this);
    TimingDiagrams->Attach(*sheet);
    ClientArea->addSubWindow(sheet);
    sheet->setWindowTitle(caption);
    sheet->showMaximized();
    ClientArea->setActiveSubWindow(sheet);
    return sheet;
}

// The frame passes null when no sheet is active, and the cast lets that fall through to the second
// branch. The edit items are refreshed here because the history and selection on offer change with
// the sheet.
void TCircuitAnalyzer::SheetActivated(QMdiSubWindow* window) {
    if (auto* sheet = qobject_cast<TCircuitWindow*>(window)) {
        MergeMenus(sheet);
        TimingDiagrams->Activate(sheet);
        sheet->FormActivate();
        EditHistoryChanged();
        EditSelectionChanged();
    } else if (Sheets().isEmpty()) {
        // The frame also reports no active sheet while the program is in the background; the
        // menus stay then.
        MergeMenus(nullptr);
        TimingDiagrams->Activate(nullptr);
    }
}

// Takes the previous sheet's menus off the bar and puts the new one's on; null only takes them
// off. The menus themselves are not deleted, so they can return when their sheet is active again.
// Activating the same sheet twice changes nothing.
void TCircuitAnalyzer::MergeMenus(TCircuitWindow* sheet) {
    if (mergedSheet_ == sheet) {
        return;
    }
    if (mergedSheet_) {
        for (QMenu* menu : mergedSheet_->SheetMenus()) {
            menuBar()->removeAction(menu->menuAction());
        }
    }
    mergedSheet_ = sheet;
    if (sheet) {
        for (QMenu* menu : sheet->SheetMenus()) {
            // Each menu goes directly before Window, which keeps their order: sheet menus A and B
            // give File, Edit, A, B, Window, Help.
            menuBar()->insertMenu(Window1->menuAction(), menu);
        }
    }
}

void TCircuitAnalyzer::FillWindowMenu() {
    // Deleting an action also takes it out of its menu, so this clears the separator and the
    // entries of the last opening.
    qDeleteAll(windowListItems_);
    windowListItems_.clear();
    delete windowListGroup_;  // the list is made anew each time; so is its group
    windowListGroup_ = nullptr;
    const QList<TCircuitWindow*> sheets = Sheets();
    if (sheets.isEmpty()) {
        return;
    }
    windowListItems_.append(Window1->addSeparator());
    auto* group = new QActionGroup(Window1);
    windowListGroup_ = group;
    for (int i = 0; i < sheets.size(); ++i) {
        TCircuitWindow* sheet = sheets.at(i);
        // The first nine sheets get a digit as access key, so the first entry starts with "1"
        // underlined; from the tenth on the title stands alone.
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString();
        QAction* entry = Window1->addAction(number + sheet->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(sheet == ActiveSheet());
        entry->setActionGroup(group);
        // The sheet is the context object, so the connection goes with it and an entry left over
        // from a closed sheet cannot activate a deleted window.
        connect(entry, &QAction::triggered, sheet,
                [this, sheet] { ClientArea->setActiveSubWindow(sheet); });
        windowListItems_.append(entry);
    }
}

void TCircuitAnalyzer::NewSheet() {
    // The number is the count of open sheets plus one, not a running number: with two sheets open
    // the next is Circuit3.
    CreateCircuitWindow(tr("Circuit%1").arg(Sheets().size() + 1));
}

void TCircuitAnalyzer::FileNewItemClick() {
    NewSheet();
}
void TCircuitAnalyzer::NewBtnClick() {
    NewSheet();
}

// The dialog comes first, so cancelling leaves no empty sheet behind. The new sheet bears a blank
// as its caption until the file is read, then takes the caption from its own FileName.
void TCircuitAnalyzer::OpenSheet() {
    const std::optional<QString> name = ww::RunFileDialog(prompts_, this, OpenDialog);
    if (!name) {
        return;
    }
    TCircuitWindow* sheet = CreateCircuitWindow(QStringLiteral(" "));
    sheet->OpenCircuit(*name);
    sheet->SetCaptionFromFileName(sheet->FileName);
}

void TCircuitAnalyzer::FileOpenItemClick() {
    OpenSheet();
}
void TCircuitAnalyzer::ToolButton4Click() {
    OpenSheet();
}

void TCircuitAnalyzer::FileCloseItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->close();
    }
}

// A sheet that already has a file name is saved to it without asking. Otherwise the dialog asks
// for one, and cancelling leaves the sheet unnamed and unsaved.
void TCircuitAnalyzer::SaveActiveSheet() {
    TCircuitWindow* sheet = ActiveSheet();
    if (sheet == nullptr) {
        return;
    }
    if (!sheet->FileName.isEmpty()) {
        sheet->SaveCircuit(sheet->FileName);
        return;
    }
    const std::optional<QString> name = ww::RunFileDialog(prompts_, this, SaveDialog);
    if (!name) {
        return;
    }
    sheet->FileName = *name;
    sheet->SaveCircuit(*name);
    sheet->SetCaptionFromFileName(sheet->FileName);
}

void TCircuitAnalyzer::FileSaveItemClick() {
    SaveActiveSheet();
}
void TCircuitAnalyzer::SaveBtnClick() {
    SaveActiveSheet();
}

// Asks for a name even when the sheet has one, unlike SaveActiveSheet.
void TCircuitAnalyzer::FileSaveAsItemClick() {
    TCircuitWindow* sheet = ActiveSheet();
    if (sheet == nullptr) {
        return;
    }
    const std::optional<QString> name = ww::RunFileDialog(prompts_, this, SaveDialog);
    if (!name) {
        return;
    }
    sheet->SaveCircuit(*name);
    sheet->SetCaptionFromFileName(sheet->FileName);
}

void TCircuitAnalyzer::PrintMenuClick() {
    TCircuitWindow* sheet = ActiveSheet();
    if (sheet == nullptr) {
        return;
    }
    // A null printer means that none was chosen, and nothing is printed.
    if (QPrinter* printer = PrintDialog->ChoosePrinter(this)) {
        ww::PrintCircuit(*sheet->Circuit, *printer);
    }
}

void TCircuitAnalyzer::ExportPictureItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        ww::ExportPicture(*sheet, prompts_, this, ExportDialog);
    }
}

void TCircuitAnalyzer::FileExitItemClick() {
    // Goes through closeEvent just as the frame's close button does, so a sheet can still keep the
    // program open.
    close();
}

void TCircuitAnalyzer::UndoMenuClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->UndoAdd();
    }
}

void TCircuitAnalyzer::UndoEditItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->Undo();
    }
}

void TCircuitAnalyzer::RedoEditItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->Redo();
    }
}

void TCircuitAnalyzer::CutItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->Cut();
    }
}

void TCircuitAnalyzer::CopyItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->Copy();
    }
}

void TCircuitAnalyzer::PasteItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->Paste();
    }
}

void TCircuitAnalyzer::DuplicateItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->Duplicate();
    }
}

void TCircuitAnalyzer::DeleteSelectionMenuClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->DeleteSelection();
    }
}

void TCircuitAnalyzer::ClearCircuitMenuClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->ClearCircuit();
    }
}

void TCircuitAnalyzer::SelectAllMenuClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->SelectAll();
    }
}

void TCircuitAnalyzer::ZoomInItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->SetZoom(sheet->Zoom() + 1);
    }
}

void TCircuitAnalyzer::ZoomOutItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->SetZoom(sheet->Zoom() - 1);
    }
}

void TCircuitAnalyzer::ActualSizeItemClick() {
    if (TCircuitWindow* sheet = ActiveSheet()) {
        sheet->SetZoom(1);
    }
}

void TCircuitAnalyzer::WindowCascadeItemClick() {
    // Qt's own cascade shrinks the sheets until every title bar fits; here each sheet keeps at
    // least a new sheet's size where the frame allows, one title bar below and right of the
    // one before, and the steps start at the top again when the next sheet would not fit.
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : ClientArea->subWindowList()) {
        if (!window->isMinimized()) {
            shown.append(window);
        }
    }
    if (shown.isEmpty()) {
        return;
    }
    // Noted before the loop, since restoring and raising the sheets changes which one is active.
    QMdiSubWindow* active = ClientArea->activeSubWindow();
    const QSize area = ClientArea->viewport()->size();
    // At least 1, so that the sheets stay apart even if the style reports no title bar height.
    const int step = std::max(1, shown.constFirst()->style()->pixelMetric(
                                     QStyle::PM_TitleBarHeight, nullptr, shown.constFirst()));
    const int steps = static_cast<int>(shown.size()) - 1;
    // Leaves room for every step but does not go below the normal size unless the frame itself is
    // smaller. With 1000 pixels, steps of 25 and a normal size of 600, 5 sheets get 1000 - 100 =
    // 900 each; 30 sheets would leave 275, so they get 600.
    const auto extent = [&](int available, int normal) {
        return std::min(available, std::max(normal, available - step * steps));
    };
    const QSize size(extent(area.width(), TCircuitWindow::kNormalWidth),
                     extent(area.height(), TCircuitWindow::kNormalHeight));
    QPoint at(0, 0);
    for (QMdiSubWindow* window : shown) {
        // With sheets of 600 in a frame of 1000 and steps of 25, the offset 400 still fits exactly
        // and 425 starts again at the corner. Sheets as large as the frame all stay at the corner.
        if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height()) {
            at = QPoint(0, 0);
        }
        // A maximized sheet has to leave that state before it can take a size of its own.
        window->showNormal();
        window->setGeometry(QRect(at, size));
        window->raise();
        at += QPoint(step, step);
    }
    if (active != nullptr && !active->isMinimized()) {
        ClientArea->setActiveSubWindow(active);
    }
}

void TCircuitAnalyzer::WindowTileItemClick() {
    // Horizontal tiling: the open sheets one above the other, each as wide as the frame.
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : ClientArea->subWindowList()) {
        if (!window->isMinimized()) {
            shown.append(window);
        }
    }
    if (shown.isEmpty()) {
        return;
    }
    const QRect area = ClientArea->viewport()->rect();
    const int height = area.height() / static_cast<int>(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        QMdiSubWindow* window = shown.at(i);
        window->showNormal();
        // The division drops the remainder, so the last sheet takes what is left: 3 sheets in 500
        // pixels get 166, 166 and 168.
        const bool last = i == shown.size() - 1;
        window->setGeometry(0, i * height, area.width(),
                            last ? area.height() - i * height : height);
    }
}

void TCircuitAnalyzer::WindowArrangeItemClick() {
    // Minimized sheets in rows along the bottom of the frame, the next row above a full one.
    const QRect area = ClientArea->viewport()->rect();
    int x = 0;
    // A negative value means that no row has been started; the first minimized sheet sets the
    // bottom row from its own height.
    int y = -1;
    for (QMdiSubWindow* window : ClientArea->subWindowList()) {
        if (!window->isMinimized()) {
            continue;
        }
        const QSize size = window->size();
        if (y < 0) {
            y = area.height() - size.height();
        }
        // In a frame 500 wide and 400 high, sheets of 200 x 30 go to x 0 and 200 at y 370, and the
        // third to x 0 at y 340. The test for x > 0 keeps a sheet wider than the frame at the
        // start of its row instead of leaving that row empty.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y);
        x += size.width();
    }
}

void TCircuitAnalyzer::WindowMinimizeItemClick() {
    const QList<QMdiSubWindow*> windows = ClientArea->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->showMinimized();
    }
}

void TCircuitAnalyzer::HelpTopicsMenuClick() {
    helpWindow_->ShowContext(kHelpTopicsContext);
}

void TCircuitAnalyzer::HelpAboutItemClick() {
    TAboutBox box(this);
    box.exec();
}

void TCircuitAnalyzer::ApplicationTimerTimer() {
    StatusBar->SetText(1, ww::DateTimeText(QDateTime::currentDateTime(), QLocale::system()));
}

// Opens the file named on the command line, once in the window's life. Both the first activation
// and the first showing lead here, in either order, and the flag makes the later call do nothing.
void TCircuitAnalyzer::FormActivate() {
    if (activatedBefore_) {
        return;
    }
    // Set before the file is opened: a message box shown meanwhile would activate this window
    // again when it closes, and the file would be opened a second time.
    activatedBefore_ = true;
    if (options_.Arguments.isEmpty()) {
        return;
    }
    TCircuitWindow* sheet = CreateCircuitWindow(QStringLiteral(" "));
    sheet->OpenCircuit(ww::JoinCommandLine(options_.Arguments));
    sheet->SetCaptionFromFileName(sheet->FileName);
}

void TCircuitAnalyzer::FormResize() {
    StatusBar->SetPanelWidth(0, frameGeometry().width() - kStatusPanelMargin);
}

// Calls FormCloseQuery on every sheet before closing any, then closes them from the newest to the
// oldest. The first refusal ends the loop, so sheets closed before it stay closed and the older
// ones are not asked to close.
bool TCircuitAnalyzer::FormClose() {
    const QList<TCircuitWindow*> sheets = Sheets();
    for (TCircuitWindow* sheet : sheets) {
        sheet->FormCloseQuery();
    }
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        if (!(*it)->close()) {
            return false;
        }
    }
    return true;
}

bool TCircuitAnalyzer::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        ww::RunCommand(prompts_, this, [this] { FormActivate(); });
    } else if (event->type() == QEvent::Show && !activatedBefore_) {
        // Without a window manager, or with one that keeps a program started in the background
        // from taking the focus, the window is never activated: its first showing counts too,
        // once the message loop runs.
        QMetaObject::invokeMethod(
            this, [this] { ww::RunCommand(prompts_, this, [this] { FormActivate(); }); },
            Qt::QueuedConnection);
    }
    // The event goes on to the base class in every case; resizing, key presses and closing reach
    // their handlers through it.
    return QMainWindow::event(event);
}

void TCircuitAnalyzer::keyPressEvent(QKeyEvent* event) {
    // Keys that a control outside the sheets left alone (the speed bar's Esc) go to the active
    // sheet, which sees key presses first.
    TCircuitWindow* sheet = ActiveSheet();
    const QString text = event->text();
    // If the focus is inside the sheet, the key has already passed through it and must not be
    // handled twice. With no focus widget at all the test also lets the key through to the sheet.
    // Keys without text, such as the arrows, go to the base class.
    if (sheet != nullptr && !text.isEmpty() && !sheet->isAncestorOf(QApplication::focusWidget())) {
        ww::RunCommand(prompts_, this,
                       [sheet, &text] { sheet->FormKeyPress(text.at(0).unicode()); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TCircuitAnalyzer::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// Ignoring the event is what keeps the window open after a sheet has refused to close.
void TCircuitAnalyzer::closeEvent(QCloseEvent* event) {
    if (FormClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}
