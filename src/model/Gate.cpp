// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gate.h"

#include <algorithm>
#include <string>

#include "Assert.h"

#include "CirObj.h"
#include "CirStream.h"
#include "Picture.h"
#include "elements/Pictures.h"

// Gives a circuit element its body: an array of pin pointers taken from the circuit's arena, a set
// of pictures, and the drawing, hit testing and dragging built on them. The constructor fills the
// array with inputs first and outputs after them, and saving, loading and wire drawing walk the
// pins through AllPins. Drawing picks the current picture by PictureIndex, and ghosts are inverted
// onto the canvas so that a second identical draw removes them. The destructor frees the array
// alone; the pins go back to the circuit through ReleasePins.
LGate::LGate(LCircuit& circuit, int inputs, int outputs)
    : LElement(circuit),
      InputCount(static_cast<std::int8_t>(inputs)),
      OutputCount(static_cast<std::int8_t>(outputs)),
      arena_(&circuit.arena_) {
    // A negative count takes no room, and its loop below makes no pin: -1 inputs and 1 output give
    // one slot.
    const int total = std::max(inputs, 0) + std::max(outputs, 0);
    if (total > 0) {
        pins_ = static_cast<LConnection**>(
            arena_->Allocate(static_cast<std::size_t>(total) * sizeof(LConnection*)));
    }
    for (int i = 0; i < inputs; ++i) {
        LConnection* pin = circuit.NewPin();
        pin->IsInput = true;
        pin->Owner = this;
        pins_[pinCount_++] = pin;
    }
    // Marks where the inputs end and the outputs start in the shared array.
    inputCount_ = pinCount_;
    for (int i = 0; i < outputs; ++i) {
        LConnection* pin = circuit.NewPin();
        pin->Owner = this;
        pins_[pinCount_++] = pin;
    }
}

LGate::~LGate() {
    if (pins_ != nullptr) {
        // The size comes from InputCount and OutputCount, as at allocation; pinCount_ may already
        // have been zeroed by ReleasePins.
        arena_->Free(pins_, static_cast<std::size_t>(std::max(InputCount, std::int8_t{0}) +
                                                     std::max(OutputCount, std::int8_t{0})) *
                                sizeof(LConnection*));
    }
}

void LGate::AddPictures(std::string_view name) {
    WW_ASSERT(looks_ < kMaxLooks);
    const Picture& normal = ww::pictures::Get(name);
    pictures_[looks_] = &normal;
    ghosts_[looks_] = &ww::pictures::GhostOf(normal);
    lookWidth_ = std::max(lookWidth_, normal.Width);
    lookHeight_ = std::max(lookHeight_, normal.Height);
    // The first picture sets the element's size; later ones only widen the look bounds.
    if (++looks_ == 1) {
        Width = normal.Width;
        Height = normal.Height;
    }
}

void LGate::Write(CirWriter& w) const {
    LElement::Write(w);
    for (const LConnection* pin : AllPins()) {
        w.WriteInteger(pin->ID);
    }
}

// No pin count is stored, so the element must already have the pins it was written with, in the
// same order.
void LGate::Read(CirReader& r) {
    LElement::Read(r);
    for (LConnection* pin : AllPins()) {
        pin->ID = r.ReadInteger();
    }
}

void LGate::Draw(Canvas& canvas, int offX, int offY, bool ghost) const {
    const int index = PictureIndex();
    const Picture& picture = ghost ? GetGhostPicture(index) : GetPicture(index);
    canvas.SetCopyMode(ghost ? CopyMode::SrcInvert : CopyMode::NotSrcCopy);
    const long long left = static_cast<long long>(X) - offX;
    const long long top = static_cast<long long>(Y) - offY;
    // A label reaches beyond the picture; an element outside the window with none draws nothing.
    if (!HasLabel() && OutOfSight(canvas, left, top, left + picture.Width, top + picture.Height)) {
        return;
    }
    canvas.Draw(X - offX, Y - offY, picture);
    // Erase inverts the picture alone, so a label drawn with a ghost would stay behind.
    if (ghost) {
        return;
    }
    if (HasLabel()) {
        canvas.TextOut(X - offX, Y - offY - 15, GetLabel());
    }
}

// A solid picture was copied inverted, so inverting by its source leaves white; a ghost inverted
// twice restores what lay beneath.
void LGate::Erase(Canvas& canvas, int offX, int offY, bool ghost) const {
    const int index = PictureIndex();
    canvas.SetCopyMode(CopyMode::SrcInvert);
    canvas.Draw(X - offX, Y - offY, ghost ? GetGhostPicture(index) : GetPicture(index));
}

void LGate::TurnToGhost(Canvas& canvas, int offX, int offY) const {
    canvas.SetCopyMode(CopyMode::SrcInvert);
    canvas.Draw(X - offX, Y - offY, ww::pictures::DifferenceOf(GetPicture(PictureIndex())));
}

void LGate::Place(std::int32_t x, std::int32_t y, bool centred) {
    if (centred) {
        X = x - Width / 2;
        Y = y - Height / 2;
    } else {
        X = x;
        Y = y;
    }
}

void LGate::PlaceGatePins() {
    const int n = InputCount;
    if (n == 1) {
        PlaceInput(0, 0, 7);
    } else {
        // Two inputs get a wider step to stay centred on 7: they land at 3 and 11, three at 2, 7
        // and 12, four at 1, 5, 9 and 13.
        const int step = 8 - n + (n == 2 ? 2 : 0);
        for (int i = 0; i < n; ++i) {
            PlaceInput(i, 0, (5 - n) + i * step);
        }
    }
    PlaceOutput(0, Width, 7);
}

// All four edges count as hits; the wide sums cannot overflow near the coordinate limits.
bool LGate::HitTest(std::int32_t x, std::int32_t y) const {
    const long long px = x;
    const long long py = y;
    return X <= px && px <= static_cast<long long>(X) + Width && Y <= py &&
           py <= static_cast<long long>(Y) + Height;
}

void LGate::SetDragOrigin(std::int32_t x, std::int32_t y, bool centred) {
    if (centred) {
        DragX = x - Width / 2;
        DragY = y - Height / 2;
    } else {
        DragX = x;
        DragY = y;
    }
}

void LGate::DrawWires(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const {
    for (const LConnection* pin : AllPins()) {
        pin->DrawWires(canvas, offX, offY, ghost, showValues);
    }
}

void LGate::EraseWires(Canvas& canvas, int offX, int offY, bool ghost) const {
    for (const LConnection* pin : AllPins()) {
        pin->EraseWires(canvas, offX, offY, ghost);
    }
}

void LGate::MoveGhost(Canvas& canvas, int x, int y, int offX, int offY, bool showValues) {
    // The old ghost must go before Place changes the position, or the inversion would miss it.
    Erase(canvas, offX, offY, true);
    EraseWires(canvas, offX, offY, true);
    Place(x + offX, y + offY, true);
    Draw(canvas, offX, offY, true);
    DrawWires(canvas, offX, offY, true, showValues);
}

void LGate::ReleasePins(LCircuit& circuit) {
    for (LConnection* pin : AllPins()) {
        circuit.RemoveConnection(pin);
    }
    // With the counts at zero a second call finds no pins, while the array itself stays until the
    // destructor.
    pinCount_ = 0;
    inputCount_ = 0;
    looks_ = 0;
}
