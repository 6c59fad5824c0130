// SPDX-License-Identifier: GPL-3.0-or-later
// Cut, Copy, Paste and Duplicate: the selection goes out as a circuit file of its own and comes
// back in as new items.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "OnSheet.h"
#include "SheetEditor.h"
#include "elements/Kinds.h"
#include "model/CirStream.h"
#include "model/CircuitFileError.h"

namespace {

// Where what is pasted goes when the pointer is not over the sheet: beside what was copied.
constexpr int kPasteOffset = 20;

// Items of one circuit, each list in the circuit's order.
struct Items {
    std::vector<const LGate*> Gates;
    std::vector<const LConnection*> Junctions;
    std::vector<const LWire*> Wires;
};

Items AllItems(const LCircuit& circuit) {
    Items items;
    items.Gates.assign(circuit.Gates().begin(), circuit.Gates().end());
    for (const LConnection* c : circuit.Connections()) {
        if (c->IsJunction) {
            items.Junctions.push_back(c);
        }
    }
    items.Wires.assign(circuit.Wires().begin(), circuit.Wires().end());
    return items;
}

// The element's own state (a switch's position, a clock's phase, a chip's contents) goes over as
// its file record carries it; the copy keeps the identifiers its circuit gave it.
LGate* CopyGate(const LGate& gate, LCircuit& into) {
    LGate* copy = ww::kinds::ForRecord(gate.ClassName(), gate.InputCount)->Create(into);
    std::vector<std::int32_t> ids{copy->ID};
    for (const auto pins : {copy->Inputs(), copy->Outputs()}) {
        for (const LConnection* pin : pins) {
            ids.push_back(pin->ID);
        }
    }
    CirWriter record;
    gate.Write(record);
    CirReader reader(record.Bytes());
    copy->Read(reader);
    auto id = ids.begin();
    copy->ID = *id++;
    for (const auto pins : {copy->Inputs(), copy->Outputs()}) {
        for (LConnection* pin : pins) {
            pin->ID = *id++;
        }
    }
    return copy;
}

// Kept to the positions a file may hold, so that laying out pins stays inside 32 bits; the items
// are kept on the sheet afterwards.
int Moved(int at, int by) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(std::int64_t{at} + by, -kLimit, kLimit));
}

struct Copied {
    std::vector<LGate*> Gates;
    std::vector<LConnection*> Junctions;
};

// Copies of the items into another circuit, moved by (dx, dy): with new identifiers, or with
// those of the items when into holds nothing else. Every wire's ends must be among the items.
Copied CopyItems(const Items& items, LCircuit& into, bool sameIds, int dx, int dy) {
    Copied copied;
    std::unordered_map<const LConnection*, LConnection*> ends;
    for (const LGate* gate : items.Gates) {
        LGate* copy = CopyGate(*gate, into);
        if (sameIds) {
            copy->ID = gate->ID;
        }
        for (const bool inputs : {true, false}) {
            const auto from = inputs ? gate->Inputs() : gate->Outputs();
            const auto to = inputs ? copy->Inputs() : copy->Outputs();
            for (std::size_t i = 0; i < from.size(); ++i) {
                ends[from[i]] = to[i];
                if (sameIds) {
                    to[i]->ID = from[i]->ID;
                }
            }
        }
        copy->SetLabel(gate->GetLabel());
        copy->Place(Moved(gate->X, dx), Moved(gate->Y, dy), false);
        copied.Gates.push_back(copy);
    }
    for (const LConnection* junction : items.Junctions) {
        LConnection* copy = into.NewConnection();
        copy->IsJunction = true;
        if (sameIds) {
            copy->ID = junction->ID;
        }
        copy->SetPosition(Moved(junction->X, dx), Moved(junction->Y, dy));
        ends[junction] = copy;
        copied.Junctions.push_back(copy);
    }
    for (const LWire* wire : items.Wires) {
        LWire* copy = into.NewWire(ends.at(wire->First), ends.at(wire->Second));
        if (sameIds) {
            copy->ID = wire->ID;
        }
        copy->X = wire->X;
        copy->Y = wire->Y;
    }
    return copied;
}

// How far the items go so that their box is centred on the pointer, or beside where they were,
// and lies on the sheet where it fits.
std::pair<int, int> PasteOffset(const Items& items, std::optional<std::pair<int, int>> at) {
    constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
    std::int64_t left = kFar;
    std::int64_t top = kFar;
    std::int64_t right = -kFar;
    std::int64_t bottom = -kFar;
    const auto add = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    };
    for (const LGate* g : items.Gates) {
        add(g->X, g->Y, std::int64_t{g->X} + g->Width, std::int64_t{g->Y} + g->Height);
    }
    for (const LConnection* j : items.Junctions) {
        add(std::int64_t{j->X} - ww::kDotRadius, std::int64_t{j->Y} - ww::kDotRadius,
            std::int64_t{j->X} + ww::kDotRadius + 1, std::int64_t{j->Y} + ww::kDotRadius + 1);
    }
    const auto along = [](std::int64_t low, std::int64_t high, std::optional<int> pointer) {
        std::int64_t by = pointer ? *pointer - (low + high) / 2 : kPasteOffset;
        if (high - low <= SheetEditor::kSheetSize) {
            by = std::clamp(by, -low, SheetEditor::kSheetSize - high);
        } else {
            by = -low;
        }
        return static_cast<int>(by);
    };
    return {along(left, right, at ? std::optional(at->first) : std::nullopt),
            along(top, bottom, at ? std::optional(at->second) : std::nullopt)};
}

}  // namespace

void SheetEditor::Copy() {
    if (!HasSelection()) {
        return;
    }
    GiveUpDrag();
    host_.PutOnClipboard(SelectionClip());
}

void SheetEditor::Cut() {
    if (!HasSelection()) {
        return;
    }
    GiveUpDrag();
    host_.PutOnClipboard(SelectionClip());
    RemoveSelection("Cut");
}

void SheetEditor::Paste() {
    const std::optional<ClipboardCircuit> clip = host_.ClipboardContents();
    if (!clip) {
        host_.SetStatusText("Paste: the clipboard holds no circuit");
        return;
    }
    PasteClip(*clip, "Paste", host_.PointerOnSheet());
}

void SheetEditor::Duplicate() {
    if (!HasSelection()) {
        return;
    }
    GiveUpDrag();
    PasteClip(SelectionClip(), "Duplicate", std::nullopt);
}

ClipboardCircuit SheetEditor::SelectionClip() const {
    const std::unordered_set<const LElement*> chosen(selection_->begin(), selection_->end());
    const auto selected = [&chosen](const LConnection* end) {
        return chosen.count(end) != 0 || (end->Owner != nullptr && chosen.count(end->Owner) != 0);
    };
    Items items;
    for (const LGate* gate : circuit_->Gates()) {
        if (chosen.count(gate) != 0) {
            items.Gates.push_back(gate);
        }
    }
    for (const LConnection* c : circuit_->Connections()) {
        if (c->IsJunction && chosen.count(c) != 0) {
            items.Junctions.push_back(c);
        }
    }
    for (const LWire* wire : circuit_->Wires()) {
        if (selected(wire->First) && selected(wire->Second)) {
            items.Wires.push_back(wire);
        }
    }
    LCircuit alone;
    CopyItems(items, alone, true, 0, 0);
    ClipboardCircuit clip;
    clip.Bytes = alone.SaveToBytes();
    for (const LGate* gate : items.Gates) {
        if (gate->HasLabel()) {
            clip.Labels.emplace_back(gate->ID, gate->GetLabel());
        }
    }
    return clip;
}

void SheetEditor::PasteClip(const ClipboardCircuit& clip, const char* edit,
                            std::optional<std::pair<int, int>> at) {
    LCircuit source;
    try {
        source.LoadFromBytes(clip.Bytes);
    } catch (const CircuitFileError& error) {
        host_.SetStatusText(std::string("Paste: ") + error.what());
        return;
    }
    const std::unordered_map<std::int32_t, std::string> labels(clip.Labels.begin(),
                                                               clip.Labels.end());
    for (LGate* gate : source.Gates()) {
        if (const auto it = labels.find(gate->ID); it != labels.end()) {
            gate->SetLabel(it->second);
        }
    }
    const Items items = AllItems(source);
    if (items.Gates.empty() && items.Junctions.empty()) {
        return;
    }
    ClearSelection();
    // The waiting item stays out of the edit and of the pasted items' way in the lists.
    const int waiting = PutPlacementAside();
    BeginEdit(edit);
    const auto [dx, dy] = PasteOffset(items, at);
    Copied copied = CopyItems(items, *circuit_, false, dx, dy);
    std::vector<LElement*> pasted;
    for (LGate* gate : copied.Gates) {
        ww::KeepOnSheet(*gate);
        pasted.push_back(gate);
    }
    for (LConnection* junction : copied.Junctions) {
        ww::KeepOnSheet(*junction);
        pasted.push_back(junction);
    }
    host_.MarkModified();
    circuit_->ResetConnectionValues();
    circuit_->PropagateFromSwitches();
    circuit_->PropagateFromClocks();
    CommitEdit();
    StartPlacing(waiting);
    selection_ = std::move(pasted);
    host_.SelectionChanged();
    host_.Repaint();
}
