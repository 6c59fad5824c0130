#include "Gate.h"

#include <string>

#include "CirObj.h"
#include "CirStream.h"
#include "Picture.h"
#include "elements/Pictures.h"

LGate::LGate(LCircuit& circuit, int inputs, int outputs)
    : LElement(circuit),
      InputCount(static_cast<std::int8_t>(inputs)),
      OutputCount(static_cast<std::int8_t>(outputs)) {
    for (int i = 0; i < inputs; ++i) {
        LConnection* pin = circuit.NewConnection();
        pin->IsInput = true;
        pin->Owner = this;
        inputs_.push_back(pin);
    }
    for (int i = 0; i < outputs; ++i) {
        LConnection* pin = circuit.NewConnection();
        pin->Owner = this;
        outputs_.push_back(pin);
    }
}

void LGate::AddPictures(std::string_view name) {
    const Picture& normal = ww::pictures::Get(name);
    pictures_.push_back(&normal);
    ghostPictures_.push_back(&ww::pictures::Get(std::string(name) + "g"));
    if (pictures_.size() == 1) {
        Width = normal.Width;
        Height = normal.Height;
    }
}

void LGate::Write(CirWriter& w) const {
    LElement::Write(w);
    for (const LConnection* pin : inputs_) {
        w.WriteInteger(pin->ID);
    }
    for (const LConnection* pin : outputs_) {
        w.WriteInteger(pin->ID);
    }
}

void LGate::Read(CirReader& r) {
    LElement::Read(r);
    for (LConnection* pin : inputs_) {
        pin->ID = r.ReadInteger();
    }
    for (LConnection* pin : outputs_) {
        pin->ID = r.ReadInteger();
    }
}

void LGate::Draw(Canvas& canvas, int offX, int offY, bool ghost) const {
    const int index = PictureIndex();
    if (ghost) {
        canvas.SetCopyMode(CopyMode::SrcInvert);
        canvas.Draw(X - offX, Y - offY, GetGhostPicture(index));
        return;
    }
    canvas.SetCopyMode(CopyMode::NotSrcCopy);
    canvas.Draw(X - offX, Y - offY, GetPicture(index));
    if (HasLabel()) {
        canvas.TextOut(X - offX, Y - offY - 15, LabelText);
    }
}

void LGate::Erase(Canvas& canvas, int offX, int offY, bool ghost) const {
    const int index = PictureIndex();
    canvas.SetCopyMode(CopyMode::SrcInvert);
    canvas.Draw(X - offX, Y - offY, ghost ? GetGhostPicture(index) : GetPicture(index));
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
        const int step = 8 - n + (n == 2 ? 2 : 0);
        for (int i = 0; i < n; ++i) {
            PlaceInput(i, 0, (5 - n) + i * step);
        }
    }
    PlaceOutput(0, Width, 7);
}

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
    for (const LConnection* pin : inputs_) {
        pin->DrawWires(canvas, offX, offY, ghost, showValues);
    }
    for (const LConnection* pin : outputs_) {
        pin->DrawWires(canvas, offX, offY, ghost, showValues);
    }
}

void LGate::EraseWires(Canvas& canvas, int offX, int offY, bool ghost) const {
    for (const LConnection* pin : inputs_) {
        pin->EraseWires(canvas, offX, offY, ghost);
    }
    for (const LConnection* pin : outputs_) {
        pin->EraseWires(canvas, offX, offY, ghost);
    }
}

void LGate::MoveGhost(Canvas& canvas, int x, int y, int offX, int offY, bool showValues) {
    Erase(canvas, offX, offY, true);
    EraseWires(canvas, offX, offY, true);
    Place(x + offX, y + offY, true);
    Draw(canvas, offX, offY, true);
    DrawWires(canvas, offX, offY, true, showValues);
}

void LGate::ReleasePins(LCircuit& circuit) {
    for (LConnection* pin : inputs_) {
        circuit.RemoveConnection(pin);
    }
    for (LConnection* pin : outputs_) {
        circuit.RemoveConnection(pin);
    }
    inputs_.clear();
    outputs_.clear();
    pictures_.clear();
    ghostPictures_.clear();
}
