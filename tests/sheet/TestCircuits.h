// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <cstdint>

#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CirObj.h"
#include "model/RasterCanvas.h"

// A switch that is on, a NOT gate, a lamp on each and a free junction: every look of the sheet
// (pictures, wires, dots, lamp states) in a handful of items.
struct Inverter {
    LSwitchGate* Switch;
    LNotGate* Not;
    LOutputGate* SwitchLamp;
    LOutputGate* NotLamp;
    LConnection* Junction;
};

inline Inverter BuildInverter(LCircuit& c) {
    Inverter parts{c.NewSwitch(), c.NewNotGate(), c.NewOutputGate(), c.NewOutputGate(),
                   c.NewConnection()};
    parts.Switch->Place(40, 40, false);
    parts.Switch->Flip();
    parts.Not->Place(120, 40, false);
    parts.NotLamp->Place(200, 40, false);
    parts.SwitchLamp->Place(120, 100, false);
    parts.Junction->IsJunction = true;
    parts.Junction->SetPosition(90, 120);
    c.NewWire(parts.Switch->Output(0), parts.Not->Input(0));
    c.NewWire(parts.Not->Output(0), parts.NotLamp->Input(0));
    c.NewWire(parts.Switch->Output(0), parts.SwitchLamp->Input(0));
    return parts;
}

// What the sheet should show: white, then the whole circuit at these offsets.
inline QImage Rendered(const LCircuit& c, QSize size, int offX, int offY) {
    QImage image(size, QImage::Format_RGB32);
    RasterCanvas canvas(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                        image.height(), image.bytesPerLine() / 4);
    canvas.Fill(rgb::White);
    c.DrawAll(canvas, offX, offY, false);
    return image;
}
