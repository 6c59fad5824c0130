// SPDX-License-Identifier: GPL-3.0-or-later
#include "CirForm.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "elements/Kinds.h"
#include "model/Exec.h"
#include "platform/ErrorReport.h"
#include "platform/Icons.h"

namespace ww {

QString CircuitFileName(const QString& name) {
    return WithExtension(name, kCircuitExtension);
}

QString CaptionFromFileName(const QString& name) {
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0) {
        return name.mid(slash + 1);
    }
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? name.mid(colon + 1) : name;
}

}  // namespace ww

namespace {

std::string LocalName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

}  // namespace

// The scrollable drawing area: its surface covers the viewport at the sheet's zoom and shows the
// sheet at the scroll positions, which count sheet pixels.
class SheetView : public QAbstractScrollArea {
  public:
    explicit SheetView(TCircuitWindow& sheet) : QAbstractScrollArea(&sheet), sheet_(sheet) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
            bar->setTracking(true);
        }
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        // The palette and the wiring hover follow the pointer also with no button down.
        viewport()->setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        UpdateRanges();
    }

    ww::RasterSurface& Surface() { return surface_; }

    // The new zoom's surface and ranges, scrolled to the offsets, drawn once.
    void ZoomChanged(int offX, int offY) {
        {
            const QScopedValueRollback quiet(adjusting_, true);
            surface_.Resize(SurfaceSize());
            UpdateRanges();
            horizontalScrollBar()->setValue(offX);
            verticalScrollBar()->setValue(offY);
        }
        sheet_.FormPaint();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        const int zoom = sheet_.Zoom();
        if (zoom == 1) {
            for (const QRect& r : event->region()) {
                painter.drawImage(r, surface_.Image(), r);
            }
            return;
        }
        // Whole sheet pixels over the exposed area, each repeated as a square: no smoothing.
        const QRect shown = event->rect();
        const QRect source(QPoint(shown.left() / zoom, shown.top() / zoom),
                           QPoint(shown.right() / zoom, shown.bottom() / zoom));
        painter.scale(zoom, zoom);
        painter.drawImage(source, surface_.Image(), source);
    }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        surface_.Resize(SurfaceSize());
        UpdateRanges();
        sheet_.FormPaint();
    }

    void scrollContentsBy(int, int) override {
        if (!adjusting_) {
            sheet_.FormPaint();
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        const Qt::MouseButton button = event->button();
        if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
            return;
        }
        const QPoint at = ToSheet(event);
        Handle([&] { sheet_.FormMouseDown(button, at.x(), at.y()); });
    }
    // The second click of a double click is a click like the first.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = ToSheet(event);
        Handle([&] {
            // A move with the button up in the middle of a drag: its release went elsewhere.
            if (!event->buttons().testFlag(Qt::LeftButton)) {
                sheet_.InterruptDrag();
            }
            sheet_.FormMouseMove(at.x(), at.y());
        });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        Handle([&] { sheet_.FormMouseUp(event->button()); });
    }
    // Ctrl with the wheel zooms about the pointer; a fine wheel adds up to whole notches.
    void wheelEvent(QWheelEvent* event) override {
        if (!event->modifiers().testFlag(Qt::ControlModifier)) {
            QAbstractScrollArea::wheelEvent(event);
            return;
        }
        event->accept();
        wheelTurn_ += event->angleDelta().y();
        const int notches = wheelTurn_ / QWheelEvent::DefaultDeltasPerStep;
        wheelTurn_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0) {
            const QPoint at = event->position().toPoint();
            Handle([&] { sheet_.SetZoom(sheet_.Zoom() + notches, at); });
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        // An arrow moves the selection when there is one; otherwise it scrolls as before.
        if (const int arrow = SheetKey(event); arrow != 0) {
            bool used = false;
            const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
            Handle([&] { used = sheet_.FormKeyPress(arrow, shift); });
            if (used) {
                event->accept();
                return;
            }
        }
        if (const QString text = event->text(); !text.isEmpty()) {
            Handle([&] { sheet_.FormKeyPress(text.at(0).unicode()); });
        }
        QAbstractScrollArea::keyPressEvent(event);
    }
    // A modal dialog blocks the sheet as it opens, before it takes the focus.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) {
            Handle([&] { sheet_.InterruptDrag(); });
        }
        return QAbstractScrollArea::event(event);
    }
    // A modal dialog, a pop-up or another window takes the keys, and with them the pointer.
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractScrollArea::focusOutEvent(event);
        Handle([&] { sheet_.InterruptDrag(); });
    }

  private:
    template <class Handler>
    void Handle(Handler&& handler) {
        ww::RunCommand(sheet_.host_.UserPrompts(), &sheet_, std::forward<Handler>(handler));
    }

    // The editor's code of an arrow key, alone or with Shift; 0 for every other key.
    static int SheetKey(const QKeyEvent* event) {
        if ((event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) {
            return 0;
        }
        switch (event->key()) {
            case Qt::Key_Left:
                return skLeft;
            case Qt::Key_Right:
                return skRight;
            case Qt::Key_Up:
                return skUp;
            case Qt::Key_Down:
                return skDown;
            default:
                return 0;
        }
    }

    // The sheet pixel under the pointer; left of or above the viewport rounds down as well.
    QPoint ToSheet(const QMouseEvent* event) const {
        const QPoint at = event->position().toPoint();
        const int zoom = sheet_.Zoom();
        const auto down = [zoom](int v) { return v >= 0 ? v / zoom : -((zoom - 1 - v) / zoom); };
        return {down(at.x()), down(at.y())};
    }

    // Enough sheet pixels to cover the viewport, the last one perhaps in part.
    QSize SurfaceSize() const {
        const int zoom = sheet_.Zoom();
        const QSize port = viewport()->size();
        return {(port.width() + zoom - 1) / zoom, (port.height() + zoom - 1) / zoom};
    }

    // The sheet is 2500 pixels each way, so a bar goes up to 2500 less what the window shows.
    // A step moves the same distance on the screen at every zoom.
    void UpdateRanges() {
        const int zoom = sheet_.Zoom();
        // Whole sheet pixels only: QSize's own division would round.
        const QSize shown(viewport()->width() / zoom, viewport()->height() / zoom);
        horizontalScrollBar()->setRange(0, std::max(0, TCircuitWindow::kSheetSize - shown.width()));
        horizontalScrollBar()->setPageStep(shown.width());
        verticalScrollBar()->setRange(0, std::max(0, TCircuitWindow::kSheetSize - shown.height()));
        verticalScrollBar()->setPageStep(shown.height());
        for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
            bar->setSingleStep(std::max(1, kStep / zoom));
        }
    }

    static constexpr int kStep = 8;
    TCircuitWindow& sheet_;
    ww::RasterSurface surface_;
    bool adjusting_ = false;
    int wheelTurn_ = 0;
};

TCircuitWindow::TCircuitWindow(SheetHost& host, QWidget* parent)
    : QMdiSubWindow(parent), Circuit(std::make_unique<LCircuit>()), host_(host) {
    SaveDialog1.Title = tr("Save Circuit As");
    SaveDialog1.Filter = tr("Circuit File (*.cir);;Any File (*)");
    SaveDialog1.DialogMode = ww::FileDialog::Mode::Save;
    SaveDialog1.Extension = ww::kCircuitExtension;

    editor_ = std::make_unique<SheetEditor>(static_cast<EditorHost&>(*this), *Circuit);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ww::icons::SheetIcon());
    view_ = new SheetView(*this);
    view_->Surface().SetTextFont(ww::LabelFont());
    setWidget(view_);
    resize(kNormalWidth, kNormalHeight);
    BuildMenus();
    UpdateRunControls(false);
    SetUpRunControl();
    SetUpEditing();
}

TCircuitWindow::~TCircuitWindow() {
    // The runner's thread posts through runnerDispatcher_, so it has to end first.
    Runner.reset();
    // The view goes while the sheet is whole: the frame's base would take the focus from it
    // when only the frame is left of the sheet.
    delete view_;
}

void TCircuitWindow::BuildMenus() {
    CircuitMenu = new QMenu(tr("&Circuit"), this);
    CircuitMenu->setObjectName(QStringLiteral("CircuitMenu"));
    RunMenu = CircuitMenu->addAction(tr("&Run"));
    RunMenu->setObjectName(QStringLiteral("RunMenu"));
    RunMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    StepMenu = CircuitMenu->addAction(tr("&Step"));
    StepMenu->setObjectName(QStringLiteral("StepMenu"));
    StepMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    StopMenu = CircuitMenu->addAction(tr("S&top"));
    StopMenu->setObjectName(QStringLiteral("StopMenu"));

    LogicMenu = new QMenu(tr("&Logic"), this);
    LogicMenu->setObjectName(QStringLiteral("LogicMenu"));
    ElementsMenu = new QMenu(tr("&Elements"), this);
    ElementsMenu->setObjectName(QStringLiteral("ElementsMenu"));
    kindItems_.assign(ww::kinds::All().size() + 1, nullptr);
    for (const ElementKind& kind : ww::kinds::All()) {
        const MenuPlace& place = kind.InMenu;
        QMenu* target = place.Menu == KindGroup::Logic ? LogicMenu : ElementsMenu;
        if (place.SeparatorBefore != nullptr) {
            target->addSeparator()->setObjectName(QString::fromLatin1(place.SeparatorBefore));
        }
        if (place.Submenu != nullptr) {
            const QString name = QString::fromLatin1(place.Submenu);
            QMenu* submenu = target->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
            if (submenu == nullptr) {
                submenu = target->addMenu(QString::fromLatin1(place.SubmenuCaption));
                submenu->setObjectName(name);
            }
            target = submenu;
        }
        QAction* item = target->addAction(QString::fromLatin1(kind.MenuCaption));
        item->setObjectName(QString::fromLatin1(kind.MenuItem));
        if (kind.MenuShortcut != nullptr) {
            item->setShortcut(QKeySequence(QString::fromLatin1(kind.MenuShortcut)));
        }
        kindItems_[static_cast<std::size_t>(kind.Code)] = item;
    }
}

QList<QMenu*> TCircuitWindow::SheetMenus() const {
    return {CircuitMenu, LogicMenu, ElementsMenu};
}

QAction* TCircuitWindow::KindMenuItem(int code) const {
    if (code < 1 || static_cast<std::size_t>(code) >= kindItems_.size()) {
        return nullptr;
    }
    return kindItems_[static_cast<std::size_t>(code)];
}

int TCircuitWindow::OffX() const {
    return view_->horizontalScrollBar()->value();
}
int TCircuitWindow::OffY() const {
    return view_->verticalScrollBar()->value();
}
QAbstractScrollArea* TCircuitWindow::View() const {
    return view_;
}
const ww::RasterSurface& TCircuitWindow::Surface() const {
    return view_->Surface();
}

RasterCanvas& TCircuitWindow::SheetCanvas() {
    RasterCanvas& canvas = view_->Surface().Canvas();
    if (trackChanges_) {
        canvas.SetDamageTracking(true);
    } else {
        view_->viewport()->update();
    }
    return canvas;
}

void TCircuitWindow::ShowChanges() {
    trackChanges_ = false;
    RasterCanvas& canvas = view_->Surface().Canvas();
    canvas.SetDamageTracking(false);
    const std::vector<Rect> changed = canvas.TakeDamage();
    // Past a few dozen spots one box around them all costs less than the region's upkeep.
    constexpr std::size_t kMostRects = 64;
    QRegion region;
    QRect box;
    for (const Rect& r : changed) {
        // Each sheet pixel shows as a square of zoom_ view pixels.
        const QRect q(r.Left * zoom_, r.Top * zoom_, (r.Right - r.Left) * zoom_,
                      (r.Bottom - r.Top) * zoom_);
        box |= q;
        if (changed.size() <= kMostRects) {
            region += q;
        }
    }
    if (changed.size() > kMostRects) {
        region = box;
    }
    if (!region.isEmpty()) {
        view_->viewport()->update(region);
    }
}

void TCircuitWindow::SetZoom(int zoom, QPoint anchor) {
    zoom = std::clamp(zoom, 1, kMaxZoom);
    if (zoom == zoom_) {
        return;
    }
    const int sheetX = OffX() + anchor.x() / zoom_;
    const int sheetY = OffY() + anchor.y() / zoom_;
    zoom_ = zoom;
    view_->ZoomChanged(sheetX - anchor.x() / zoom, sheetY - anchor.y() / zoom);
    if (IsActiveSheet()) {
        host_.ShowZoom(zoom_);
    }
}

void TCircuitWindow::SetZoom(int zoom) {
    SetZoom(zoom, QPoint(0, 0));
}

void TCircuitWindow::FormActivate() {
    UpdateRunControls(false);
    ShowStatus();
}

void TCircuitWindow::ShowStatus() {
    host_.SetStatusText(QString::fromStdString(editor_->StatusText()));
}

void TCircuitWindow::FormPaint() {
    RasterCanvas& canvas = SheetCanvas();
    canvas.Fill(rgb::White);
    editor_->DrawUnderEdit(canvas);
}

void TCircuitWindow::Invalidate() {
    if (repaintQueued_) {
        return;
    }
    repaintQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repaintQueued_ = false;
            FormPaint();
        },
        Qt::QueuedConnection);
}

void TCircuitWindow::SaveCircuit(QString name) {
    name = ww::CircuitFileName(name);
    FileName = name;
    // The file holds only what is on the sheet.
    editor_->SaveAside([this, &name] {
        Circuit->SaveToFile(LocalName(name));
        Modified = false;
        editor_->MarkSaved();
    });
}

void TCircuitWindow::OpenCircuit(QString name) {
    name = ww::CircuitFileName(name);
    FileName = name;
    // Whatever was read before a damaged part is shown too.
    Invalidate();
    Circuit->LoadFromFile(LocalName(name));
    editor_->MarkSaved();
    Circuit->PropagateFromSwitches();
    Circuit->PropagateFromClocks();
    Circuit->DrawOutputs(SheetCanvas(), OffX(), OffY());
}

void TCircuitWindow::SetCaptionFromFileName(const QString& name) {
    setWindowTitle(ww::CaptionFromFileName(name));
}

void TCircuitWindow::UpdateRunControls(bool closing) {
    RunControlState state;
    state.RunEnabled = !closing && !running_;
    state.StopEnabled = !closing && running_;
    state.DebugEnabled = !closing;
    state.DebugDown = !closing && DebugMode;
    state.SheetCommandsEnabled = !closing;
    RunMenu->setEnabled(state.RunEnabled);
    StepMenu->setEnabled(state.RunEnabled);
    StopMenu->setEnabled(state.StopEnabled);
    if (IsActiveSheet()) {
        host_.SetRunControls(state);
        host_.ShowZoom(closing ? 0 : zoom_);
    }
}

bool TCircuitWindow::IsActiveSheet() const {
    // A sheet not yet in a frame is the one being made active.
    return mdiArea() == nullptr || mdiArea()->currentSubWindow() == this;
}

void TCircuitWindow::FormCloseQuery() {
    StopOnClose();
    AbandonPlacement();
}

bool TCircuitWindow::FormClose() {
    ww::Prompts& prompts = host_.UserPrompts();
    if (Modified) {
        // Closing the box, or cancelling the save dialog, is no answer: the sheet stays, as it
        // does after a failed save, rather than losing the changes.
        const std::optional<bool> save =
            prompts.AskYesNoOrDismiss(this, tr("Unsaved Changes"),
                                      tr("Do you want to save changes to %1?").arg(windowTitle()));
        if (!save) {
            return false;
        }
        if (*save) {
            try {
                if (FileName.isEmpty()) {
                    const std::optional<QString> chosen =
                        ww::RunFileDialog(prompts, this, SaveDialog1);
                    if (!chosen) {
                        return false;
                    }
                    FileName = *chosen;
                }
                SaveCircuit(FileName);
            } catch (const std::exception& error) {
                ww::ReportError(prompts, this, error);
                return false;
            }
        }
    }
    UpdateRunControls(true);
    return true;
}

void TCircuitWindow::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    if (!FormClose()) {
        event->ignore();
        return;
    }
    // Tells the frame at once that the sheet is gone; the circuit goes with the sheet.
    QMdiSubWindow::closeEvent(event);
}
