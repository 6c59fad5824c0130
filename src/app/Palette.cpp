// SPDX-License-Identifier: GPL-3.0-or-later
#include "Palette.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <cstring>

#include "PaletteButton.h"
#include "elements/Kinds.h"
#include "elements/Pictures.h"
#include "model/Assert.h"
#include "model/CirObj.h"
#include "model/Gate.h"
#include "model/Picture.h"
#include "model/RasterCanvas.h"
#include "platform/Icons.h"

namespace ww {

namespace {

constexpr int kOutputKind = 22;

// Kind codes start at 1 and slots at 0, so code 22 is slot 21. The assertion matters because code
// 0 would wrap round to a huge index.
std::size_t Index(int code) {
    WW_ASSERT(kinds::Find(code) != nullptr);
    return static_cast<std::size_t>(code - 1);
}

// Copies row by row, as both sides hold one 32-bit word per pixel. The raster has no gaps between
// rows: at width 20, row 2 starts at pixel 40.
QImage ToImage(const RasterImage& raster) {
    QImage image(raster.Width(), raster.Height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.Height(); ++y) {
        std::memcpy(image.scanLine(y),
                    raster.Pixels().data() + static_cast<std::size_t>(y) * raster.Width(),
                    static_cast<std::size_t>(raster.Width()) * sizeof(std::uint32_t));
    }
    return image;
}

// The junction's dot as the sheet draws it, and for the wire a line that comes in from the left
// and turns down at the dot.
QImage JunctionImage(bool withWire) {
    constexpr int kWidth = 20;
    constexpr int kHeight = 15;
    RasterImage raster(kWidth, kHeight);
    RasterCanvas& canvas = raster.Canvas();
    // With the wire the dot sits at (12, 4), leaving room for the line from the left and down to
    // the lower edge; alone it sits at (10, 7), the middle in whole pixels.
    const int cx = withWire ? kWidth / 2 + 2 : kWidth / 2;
    const int cy = withWire ? 4 : kHeight / 2;
    if (withWire) {
        canvas.SetPenColor(rgb::Black);
        canvas.MoveTo(1, cy);
        canvas.LineTo(cx, cy);
        canvas.LineTo(cx, kHeight);
    }
    LCircuit scratch;
    LConnection* dot = scratch.NewConnection();
    dot->SetPosition(cx, cy);
    dot->DrawDot(canvas, 0, 0, false);
    return ToImage(raster);
}

}  // namespace

QImage Palette::ButtonImage(int code) {
    // Handled first because these two are drawn here and must not reach the assertion that the
    // kind has a Create function.
    if (code == kJunctionKind || code == kWireKind) {
        return JunctionImage(code == kWireKind);
    }
    const ElementKind* kind = kinds::Find(code);
    WW_ASSERT(kind != nullptr && kind->Create != nullptr);
    // The lamp is shown dark; every other kind shows its first picture.
    LCircuit scratch;
    const Picture& picture =
        code == kOutputKind ? pictures::Get("Output0") : kind->Create(scratch)->GetPicture(0);
    RasterImage raster(picture.Width, picture.Height);
    // This mode copies the source with its colours inverted, which is what turns the element's
    // picture into dark on light.
    raster.Canvas().SetCopyMode(CopyMode::NotSrcCopy);
    raster.Canvas().Draw(0, 0, picture);
    return ToImage(raster);
}

// Being a child of the tab widget, the palette is deleted with it. Both scroll boxes must already
// hold their content widget, since the buttons are made inside those.
Palette::Palette(QTabWidget& pages, QWidget& logicPage, QScrollArea& logicBox,
                 QScrollArea& elementsBox, std::function<void()> abandonPlacement)
    : QObject(&pages),
      pages_(pages),
      logicPage_(logicPage),
      abandonPlacement_(std::move(abandonPlacement)) {
    QWidget* logic = logicBox.widget();
    QWidget* elements = elementsBox.widget();
    QSize logicExtent;
    QSize elementsExtent;
    // One slot per kind, indexed by code less one, so the codes in the kinds table must run from 1
    // to the number of kinds without exceeding it.
    buttons_.assign(kinds::All().size(), nullptr);
    for (const ElementKind& kind : kinds::All()) {
        const PaletteCell& place = kind.OnPalette;
        const bool onLogic = place.Page == KindGroup::Logic;
        QWidget* content = onLogic ? logic : elements;
        QSize& extent = onLogic ? logicExtent : elementsExtent;
        auto* button = new PaletteButton(content);
        button->setObjectName(QString::fromLatin1(kind.PaletteButton));
        button->setToolTip(QString::fromLatin1(kind.Tooltip));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(place.X, place.Y, place.Width, place.Height);
        const QImage image = ButtonImage(kind.Code);
        button->setIcon(icons::PixelIcon(image));
        button->setIconSize(image.size());
        // Grows to the furthest right and bottom edges so far: a button at X 40 with width 30
        // needs a page at least 70 wide.
        extent = extent.expandedTo(QSize(place.X + place.Width, place.Y + place.Height));
        buttons_[Index(kind.Code)] = button;
        const int code = kind.Code;
        // Connected to clicked, which setChecked does not emit, so releasing buttons from code
        // never comes back here. The page's other buttons are raised first, before ButtonClick
        // lets pending events run.
        connect(button, &QToolButton::clicked, this, [this, code] {
            KeepOneDown(code);
            ButtonClick(code);
        });
    }
    // The boxes scroll over the buttons' extent; the Elements page needs its scroll bar.
    logic->setFixedSize(logicExtent);
    elements->setFixedSize(elementsExtent);
}

QToolButton* Palette::Button(int code) const {
    return buttons_[Index(code)];
}

// Leaves SelectedElementKind alone; a caller that wants the selection cleared must do that itself.
void Palette::Release(KindGroup page) {
    for (const ElementKind& kind : kinds::All()) {
        if (kind.OnPalette.Page == page) {
            buttons_[Index(kind.Code)]->setChecked(false);
        }
    }
}

void Palette::ReleaseLogicButtons() {
    Release(KindGroup::Logic);
}

void Palette::ReleaseElementButtons() {
    Release(KindGroup::Elements);
}

void Palette::KeepOneDown(int code) {
    // A click that let the button up has nothing to release: the page had no other button down.
    if (!Button(code)->isChecked()) {
        return;
    }
    const KindGroup page = kinds::Find(code)->OnPalette.Page;
    for (const ElementKind& kind : kinds::All()) {
        if (kind.OnPalette.Page == page && kind.Code != code) {
            buttons_[Index(kind.Code)]->setChecked(false);
        }
    }
}

// Leaves the visible page's buttons as they are, so the one just clicked stays down while the
// hidden page's is released.
void Palette::CancelPlacement() {
    if (pages_.currentWidget() == &logicPage_) {
        ReleaseElementButtons();
    } else {
        ReleaseLogicButtons();
    }
    abandonPlacement_();
    // Handles events already waiting before returning, so other handlers can run inside this call
    // and callers should not rely on state they read before it.
    QCoreApplication::processEvents();
}

void Palette::ButtonClick(int code) {
    CancelPlacement();
    // Set after CancelPlacement, so the button's state is read once pending events are done and
    // anything they wrote to the selection is replaced. 0 means that no kind is selected.
    SelectedElementKind = Button(code)->isChecked() ? code : 0;
}

}  // namespace ww
