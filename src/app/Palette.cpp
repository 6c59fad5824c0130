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

using P = Palette::Page;

// clang-format off
constexpr std::array<Palette::Place, Palette::kButtonCount> kPlaces = {{
    {1, P::Logic, 0, 0, 26, 26},      {2, P::Logic, 26, 0, 26, 26},
    {3, P::Logic, 0, 26, 26, 26},     {4, P::Logic, 26, 26, 26, 26},   {5, P::Logic, 52, 26, 26, 26},
    {6, P::Logic, 0, 52, 26, 26},     {7, P::Logic, 26, 52, 26, 26},   {8, P::Logic, 52, 52, 26, 26},
    {9, P::Logic, 0, 78, 26, 26},     {10, P::Logic, 26, 78, 26, 26},  {11, P::Logic, 52, 78, 26, 26},
    {12, P::Logic, 0, 104, 26, 26},   {13, P::Logic, 26, 104, 26, 26}, {14, P::Logic, 52, 104, 26, 26},
    {15, P::Logic, 0, 130, 26, 26},   {16, P::Logic, 26, 130, 26, 26}, {17, P::Logic, 52, 130, 26, 26},
    {18, P::Logic, 0, 156, 26, 26},   {19, P::Logic, 26, 156, 26, 26}, {20, P::Logic, 52, 156, 26, 26},
    {21, P::Logic, 0, 182, 26, 26},   {22, P::Logic, 26, 182, 26, 26},
    {23, P::Logic, 0, 208, 26, 26},   {24, P::Logic, 26, 208, 26, 26},
    {25, P::Elements, 0, 0, 41, 44},    {26, P::Elements, 41, 0, 41, 44},
    {27, P::Elements, 0, 44, 41, 45},   {28, P::Elements, 41, 44, 41, 45},
    {29, P::Elements, 0, 89, 41, 69},   {30, P::Elements, 41, 89, 41, 69},
    {31, P::Elements, 0, 158, 46, 74},  {32, P::Elements, 46, 158, 46, 74},
    {33, P::Elements, 0, 232, 41, 41},  {34, P::Elements, 41, 232, 41, 41},
    {35, P::Elements, 0, 273, 46, 65},  {36, P::Elements, 46, 273, 48, 65},
    {37, P::Elements, 0, 338, 47, 80},  {38, P::Elements, 47, 338, 47, 80},
    {39, P::Elements, 1, 418, 47, 51},
}};
// clang-format on

constexpr int kOutputKind = 22;

std::size_t Index(int code) {
    WW_ASSERT(code >= 1 && code <= Palette::kButtonCount);
    return static_cast<std::size_t>(code - 1);
}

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

std::span<const Palette::Place> Palette::Layout() {
    return kPlaces;
}

QImage Palette::ButtonImage(int code) {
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
    raster.Canvas().SetCopyMode(CopyMode::NotSrcCopy);
    raster.Canvas().Draw(0, 0, picture);
    return ToImage(raster);
}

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
    for (const Place& place : kPlaces) {
        const ElementKind* kind = kinds::Find(place.Code);
        QWidget* content = place.OnPage == Page::Logic ? logic : elements;
        QSize& extent = place.OnPage == Page::Logic ? logicExtent : elementsExtent;
        auto* button = new PaletteButton(content);
        button->setObjectName(QString::fromLatin1(kind->PaletteButton));
        button->setToolTip(QString::fromLatin1(kind->Tooltip));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(place.X, place.Y, place.Width, place.Height);
        const QImage image = ButtonImage(place.Code);
        button->setIcon(icons::PixelIcon(image));
        button->setIconSize(image.size());
        extent = extent.expandedTo(QSize(place.X + place.Width, place.Y + place.Height));
        buttons_[Index(place.Code)] = button;
        const int code = place.Code;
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

void Palette::Release(Page page) {
    for (const Place& place : kPlaces) {
        if (place.OnPage == page) {
            buttons_[Index(place.Code)]->setChecked(false);
        }
    }
}

void Palette::ReleaseLogicButtons() {
    Release(Page::Logic);
}

void Palette::ReleaseElementButtons() {
    Release(Page::Elements);
}

void Palette::KeepOneDown(int code) {
    if (!Button(code)->isChecked()) {
        return;
    }
    const Page page = kPlaces[Index(code)].OnPage;
    for (const Place& place : kPlaces) {
        if (place.OnPage == page && place.Code != code) {
            buttons_[Index(place.Code)]->setChecked(false);
        }
    }
}

void Palette::CancelPlacement() {
    if (pages_.currentWidget() == &logicPage_) {
        ReleaseElementButtons();
    } else {
        ReleaseLogicButtons();
    }
    abandonPlacement_();
    QCoreApplication::processEvents();
}

void Palette::ButtonClick(int code) {
    CancelPlacement();
    SelectedElementKind = Button(code)->isChecked() ? code : 0;
}

}  // namespace ww
