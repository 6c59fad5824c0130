// SPDX-License-Identifier: GPL-3.0-or-later
#include "Element.h"

#include "CirObj.h"
#include "CirStream.h"
#include "ItemArena.h"

namespace {
// Gives circuit items their storage, label, stored position and band-selection test. Each item is
// allocated behind a 16-byte header that holds its arena and the full block size, header included,
// so delete can return the block from the item's pointer alone.
struct alignas(16) ItemHeader {
    ItemArena* arena;
    std::size_t size;
};
static_assert(sizeof(ItemHeader) == 16);

ItemHeader* HeaderOf(void* p) {
    return static_cast<ItemHeader*>(p) - 1;
}
}  // namespace

void* LElement::operator new(std::size_t size, ItemArena& arena) {
    auto* h = static_cast<ItemHeader*>(arena.Allocate(size + sizeof(ItemHeader)));
    h->arena = &arena;
    h->size = size + sizeof(ItemHeader);
    return h + 1;
}

// The form the language calls when a constructor throws after the arena allocation.
void LElement::operator delete(void* p, ItemArena&) {
    LElement::operator delete(p);
}

void LElement::operator delete(void* p) {
    if (p != nullptr) {
        ItemHeader* h = HeaderOf(p);
        h->arena->Free(h, h->size);
    }
}

LElement::LElement(LCircuit& circuit) : ID(circuit.NextID()) {}

void LElement::SetLabel(std::string text) {
    if (text.empty()) {
        labelText_.reset();
    } else {
        labelText_ = std::make_unique<std::string>(std::move(text));
    }
}

// The shared empty string gives callers a valid reference when there is no label; a reference to a
// real label must not be kept across SetLabel.
const std::string& LElement::GetLabel() const {
    static const std::string kNone;
    return labelText_ != nullptr ? *labelText_ : kNone;
}

void LElement::Write(CirWriter& w) const {
    w.WriteInteger(ID);
    w.WriteInteger(X);
    w.WriteInteger(Y);
}

void LElement::Read(CirReader& r) {
    ID = r.ReadInteger();
    X = r.ReadInteger();
    Y = r.ReadInteger();
}

bool LElement::InRect(const Rect& rect, int offX, int offY) const {
    const long long l = static_cast<long long>(rect.Left) + offX;
    const long long t = static_cast<long long>(rect.Top) + offY;
    const long long r = static_cast<long long>(rect.Right) + offX;
    const long long b = static_cast<long long>(rect.Bottom) + offY;
    const long long x = X;
    const long long y = Y;
    // The sums are 64-bit so that they cannot overflow. With l = 10, r = 20 and Width = 2, X may
    // be 11 to 17.
    return l < x && x + Width < r && t < y && y + Height < b;
}
