// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a circuit with the place of each record, and making it another saved state in place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "Assert.h"
#include "CirObj.h"
#include "CirStream.h"
#include "elements/Kinds.h"

namespace {

// Writes a circuit as bytes while noting where each record lies, and edits a live circuit until it
// equals another such image. SaveImage writes everything; SaveMoved builds the next image from the
// last one, copying runs of bytes and writing anew the positions that differ. Become pairs the
// records of two images, removes, rereads and makes items as needed, then puts the lists in the
// order a load gives through PlaceMade or OrderAsLoaded. Records and items are paired by index, so
// an item vector must hold elements, then junctions, then wires, in record order.
CirReader ReaderOf(const CircuitImage& image, const CircuitImage::Record& record) {
    return CirReader(image.Of(record));
}

// A record's class and stored input count, which decide the kind of element it makes.
struct ElementHead {
    std::string_view ClassName;
    std::int32_t Inputs;
};

// The two reads follow the order in which SaveImage writes them. Afterwards the reader stands at
// the element's identifier, which is where its Read takes over.
ElementHead HeadOf(CirReader& r) {
    ElementHead head;
    head.ClassName = r.ReadStringView();
    head.Inputs = r.ReadInteger();
    return head;
}

}  // namespace

// SaveImage and SavedItems both take their lists from here. With the same leaveOut and an
// unchanged circuit, the items of one line up index for index with the records of the other.
LCircuit::SavedLists LCircuit::ListsToSave(std::initializer_list<const LElement*> leaveOut) const {
    const auto kept = [leaveOut](const LElement* item) {
        return std::find(leaveOut.begin(), leaveOut.end(), item) == leaveOut.end();
    };
    Gathering gates(gates_, kept, true);
    Gathering junctions(
        unowned_, [&kept](const LConnection* c) { return c->IsJunction && kept(c); }, true);
    // A wire is not dropped because one of its ends is in leaveOut. The caller has to name such
    // wires too, or the image holds a wire whose end has no record, which ReadRecords refuses.
    Gathering wires(wires_, kept, true);
    GatherAll(gates, junctions, wires);
    return {std::move(gates).Passed(), std::move(junctions).Passed(), std::move(wires).Passed()};
}

// items and labels may be null when the caller has no use for them. items is emptied first, while
// labels is added to, so entries already there stay.
void LCircuit::SaveImage(CircuitImage& image, std::vector<LElement*>* items,
                         std::vector<std::pair<std::int32_t, std::string>>* labels,
                         std::initializer_list<const LElement*> leaveOut) const {
    const SavedLists saved = ListsToSave(leaveOut);
    for (auto& records : image.Records) {
        records.clear();
    }
    image.Records[CircuitImage::kElements].reserve(saved.Gates.size());
    image.Records[CircuitImage::kJunctions].reserve(saved.Junctions.size());
    image.Records[CircuitImage::kWires].reserve(saved.Wires.size());
    if (items != nullptr) {
        items->clear();
        items->reserve(saved.Gates.size() + saved.Junctions.size() + saved.Wires.size());
    }
    // The buffer goes to the writer here and comes back through Take at the end. In between
    // image.Bytes must not be used; offsets come from w.Size().
    CirWriter w(std::move(image.Bytes));
    // Most records take a few dozen bytes.
    w.Reserve(40 * (saved.Gates.size() + saved.Wires.size()) + 64);
    // Must be called right after the item is written, because the size is whatever the writer has
    // gained since start. With start 120 and a writer now at 158, the record gets offset 120 and
    // size 38.
    const auto record = [&](std::size_t section, const LElement* item, std::size_t start) {
        image.Records[section].push_back({item->ID, static_cast<std::uint32_t>(start),
                                          static_cast<std::uint32_t>(w.Size() - start)});
        if (items != nullptr) {
            items->push_back(const_cast<LElement*>(item));
        }
    };
    w.WriteSignature();
    w.WriteListBegin();
    for (const LGate* g : saved.Gates) {
        const std::size_t start = w.Size();
        w.WriteString(g->ClassName());
        w.WriteInteger(g->InputCount);
        g->Write(w);
        record(CircuitImage::kElements, g, start);
        if (labels != nullptr && g->HasLabel()) {
            labels->emplace_back(g->ID, g->GetLabel());
        }
    }
    w.WriteListEnd();
    w.WriteListBegin();
    for (const LConnection* c : saved.Junctions) {
        const std::size_t start = w.Size();
        w.WriteString("LConnection");
        c->Write(w);
        record(CircuitImage::kJunctions, c, start);
    }
    w.WriteListEnd();
    w.WriteListBegin();
    for (const LWire* wire : saved.Wires) {
        const std::size_t start = w.Size();
        w.WriteString("LWire");
        // The ends' identifiers precede the wire's own data. ReadRecords needs them to find both
        // connections before it can call NewWire, and Become compares them without reading the
        // wire itself.
        w.WriteInteger(wire->First->ID);
        w.WriteInteger(wire->Second->ID);
        wire->Write(w);
        record(CircuitImage::kWires, wire, start);
    }
    w.WriteListEnd();
    image.Bytes = w.Take();
}

// Works only if nothing but positions has changed since before was taken: X and Y alone are
// compared, so another edit would go unnoticed and the old bytes would be copied. items must be
// the list that belongs to before. before and image must be two objects, since image is emptied
// while before is still read.
void LCircuit::SaveMoved(const CircuitImage& before, const std::vector<LElement*>& items,
                         CircuitImage& image, ImagePatch& back) const {
    WW_ASSERT(items.size() == before.Records[CircuitImage::kElements].size() +
                                  before.Records[CircuitImage::kJunctions].size() +
                                  before.Records[CircuitImage::kWires].size());
    // First the records whose items lie elsewhere now, with where their places are stored and
    // where the items lie; a move changes no wire's record.
    struct Moved {
        std::uint32_t Index;
        std::uint32_t Place;  // where X starts in the record
        std::uint32_t Rest;   // where what follows Y starts
        std::int32_t X;
        std::int32_t Y;
    };
    std::array<std::vector<Moved>, CircuitImage::kSections> moved;
    std::size_t movedBytes = 0;
    std::size_t item = 0;
    for (const std::size_t s : {CircuitImage::kElements, CircuitImage::kJunctions}) {
        const auto& records = before.Records[s];
        for (std::size_t j = 0; j < records.size(); ++j) {
            // The counter runs on from elements to junctions without a reset, as items holds the
            // junctions directly behind the elements.
            const LElement* at = items[item++];
            // An element's head or a junction's class name, then ID, X, Y.
            CirReader r(before.Of(records[j]));
            if (s == CircuitImage::kElements) {
                HeadOf(r);
            } else {
                r.ReadStringView();
            }
            r.ReadInteger();
            // Where X starts and where Y ends are both measured, because the stored length of an
            // integer can change with its value and cannot be assumed.
            const auto place = static_cast<std::uint32_t>(r.Position());
            const std::int32_t x = r.ReadInteger();
            const std::int32_t y = r.ReadInteger();
            if (x != at->X || y != at->Y) {
                moved[s].push_back({static_cast<std::uint32_t>(j), place,
                                    static_cast<std::uint32_t>(r.Position()), at->X, at->Y});
                movedBytes += records[j].Size;
            }
        }
    }
    back.ReserveOwn(movedBytes);

    CirWriter w(std::move(image.Bytes));
    // A place written again may take a few more bytes.
    w.Reserve(before.Bytes.size() + 8 * (moved[0].size() + moved[1].size()) + 64);
    w.WriteSignature();
    for (std::size_t s = 0; s < CircuitImage::kSections; ++s) {
        const auto& from = before.Records[s];
        std::vector<CircuitImage::Record>& records = image.Records[s];
        records.clear();
        records.reserve(from.size());
        w.WriteListBegin();
        // Records that stay as they were are copied a run at a time.
        const auto copy = [&](std::size_t first, std::size_t end) {
            // The run is empty when two moved records are neighbours, when the first record moved,
            // or when the section has no records. In the last case from[first] would lie outside
            // the vector.
            if (first == end) {
                return;
            }
            const std::uint32_t start = from[first].Offset;
            const auto at = static_cast<std::uint32_t>(w.Size());
            for (std::size_t j = first; j < end; ++j) {
                // Each record shifts by the same amount as its run. If the run began at 100 and is
                // now written at 104, a record from 130 lands at 134. No offset in the run is
                // below start, so the subtraction cannot wrap.
                records.push_back({from[j].ID, from[j].Offset - start + at, from[j].Size});
                back.Keep(s, static_cast<std::uint32_t>(j));
            }
            w.WriteRaw(
                {before.Bytes.data() + start, from[end - 1].Offset + from[end - 1].Size - start});
        };
        std::size_t next = 0;
        for (const Moved& m : moved[s]) {
            copy(next, m.Index);
            const CircuitImage::Record& record = from[m.Index];
            const std::uint8_t* bytes = before.Bytes.data() + record.Offset;
            const auto start = static_cast<std::uint32_t>(w.Size());
            // The record is put together from the bytes before X, the new position, and the bytes
            // after Y. With Place 18, Rest 22 and size 50, that copies 18 bytes, writes two
            // integers and copies the last 28.
            w.WriteRaw({bytes, m.Place});
            w.WriteInteger(m.X);
            w.WriteInteger(m.Y);
            w.WriteRaw({bytes + m.Rest, record.Size - m.Rest});
            records.push_back({record.ID, start, static_cast<std::uint32_t>(w.Size() - start)});
            // The patch gets the old record, still holding the old position, where copy hands over
            // a mere index for a record that stayed. Both are called in record order.
            back.Own(s, before, record);
            next = m.Index + 1;
        }
        copy(next, from.size());
        w.WriteListEnd();
    }
    image.Bytes = w.Take();
}

void LCircuit::SavedItems(std::vector<LElement*>& items,
                          std::initializer_list<const LElement*> leaveOut) const {
    const SavedLists saved = ListsToSave(leaveOut);
    items.clear();
    items.reserve(saved.Gates.size() + saved.Junctions.size() + saved.Wires.size());
    const auto add = [&items](const auto& list) {
        for (const LElement* item : list) {
            items.push_back(const_cast<LElement*>(item));
        }
    };
    add(saved.Gates);
    add(saved.Junctions);
    add(saved.Wires);
}

// Needs now to describe the circuit as it stands, and items to be its items in record order. True
// means that items were made or removed, or the whole was loaded, so pointers in items may be
// gone. False means that the same items are still there. after may be null, but must not be the
// vector passed as items, since it can be cleared before items is read for the last time.
bool LCircuit::Become(const CircuitImage& now, const std::vector<LElement*>& items,
                      const CircuitImage& target, std::vector<LElement*>* after) {
    constexpr std::uint32_t kNo = CircuitImage::kNoMatch;
    constexpr std::size_t kSections = CircuitImage::kSections;
    // The pins of the elements made below come after the junctions at first.
    const bool pinsInPlace = !pinsAfterUnowned_;
    // No items must mean an empty circuit, because LoadFromBytes asserts that there are no
    // elements, connections or wires. target.Bytes is copied into the call, so target stays whole.
    if (items.empty()) {
        // Everything is to be made: as a load makes it.
        pinsAfterUnowned_ = false;
        LoadFromBytes(target.Bytes);
        if (after != nullptr) {
            SavedItems(*after);
        }
        return true;
    }
    // match[s][j] is the index in now of the item that target's record j describes, or kNo when
    // one has to be made. stays[s][i] looks the other way and tells whether item i of now is still
    // wanted.
    std::array<std::vector<std::uint32_t>, kSections> match;
    std::array<std::vector<bool>, kSections> stays;
    std::array<std::size_t, kSections> first{};
    // Whether any item is made or removed.
    bool remade = false;
    for (std::size_t s = 0; s < kSections; ++s) {
        match[s] = CircuitImage::Match(now, target, s);
        stays[s].assign(now.Records[s].size(), false);
        std::size_t matched = 0;
        for (const std::uint32_t i : match[s]) {
            if (i != kNo) {
                stays[s][i] = true;
                ++matched;
            }
        }
        // Fewer matches than records in now means that something goes, and fewer than records in
        // target that something is made. With 5 in now, 6 in target and 5 matched, one item is
        // made and none removed.
        remade = remade || matched != now.Records[s].size() || matched != match[s].size();
        first[s] = s == 0 ? 0 : first[s - 1] + now.Records[s - 1].size();
    }
    WW_ASSERT(items.size() == first[kSections - 1] + now.Records[kSections - 1].size());
    const auto item = [&](std::size_t s, std::uint32_t i) { return items[first[s] + i]; };
    // The records of items that stay but are stored differently now.
    std::array<std::vector<std::uint32_t>, kSections> changed;
    for (std::size_t s = 0; s < kSections; ++s) {
        const std::vector<bool> alike = CircuitImage::Alike(now, target, s, match[s]);
        for (std::size_t j = 0; j < match[s].size(); ++j) {
            if (match[s][j] != kNo && !alike[j]) {
                changed[s].push_back(static_cast<std::uint32_t>(j));
            }
        }
    }
    // An element of another kind, or a wire between other ends, is not read again in place; no
    // edit makes one, and a load gives the same result.
    bool inPlace = true;
    // These checks run before the first change, so the choice between editing and loading is made
    // once, for the whole circuit.
    for (const std::uint32_t j : changed[CircuitImage::kElements]) {
        CirReader r = ReaderOf(target, target.Records[CircuitImage::kElements][j]);
        const ElementHead head = HeadOf(r);
        const auto* g = static_cast<const LGate*>(item(0, match[0][j]));
        inPlace = inPlace && head.ClassName == g->ClassName() && head.Inputs == g->InputCount;
    }
    for (const std::uint32_t j : changed[CircuitImage::kWires]) {
        CirReader r = ReaderOf(target, target.Records[CircuitImage::kWires][j]);
        r.ReadStringView();
        const std::int32_t a = r.ReadInteger();
        const std::int32_t b = r.ReadInteger();
        const auto* w =
            static_cast<const LWire*>(item(CircuitImage::kWires, match[CircuitImage::kWires][j]));
        inPlace = inPlace && w->First->ID == a && w->Second->ID == b;
    }
    if (!inPlace) {
        RemoveAll();
        LoadFromBytes(target.Bytes);
        if (after != nullptr) {
            SavedItems(*after);
        }
        return true;
    }

    // What target does not hold goes, wires first, so that nothing goes twice.
    for (std::size_t s = kSections; s-- > 0;) {
        for (std::size_t i = 0; i < stays[s].size(); ++i) {
            if (stays[s][i]) {
                continue;
            }
            // RemoveConnection also removes the wires still attached to the connection. Were a
            // wire left until after its end, the pointer held for it here would already be deleted
            // when its turn came.
            LElement* gone = item(s, static_cast<std::uint32_t>(i));
            if (s == CircuitImage::kWires) {
                RemoveWire(static_cast<LWire*>(gone));
            } else if (s == CircuitImage::kJunctions) {
                RemoveConnection(static_cast<LConnection*>(gone));
            } else {
                RemoveGate(static_cast<LGate*>(gone));
            }
        }
    }
    for (const std::uint32_t j : changed[CircuitImage::kElements]) {
        CirReader r = ReaderOf(target, target.Records[CircuitImage::kElements][j]);
        HeadOf(r);
        auto* g = static_cast<LGate*>(item(CircuitImage::kElements, match[0][j]));
        g->Read(r);
        g->Place(g->X, g->Y, false);
    }
    for (const std::uint32_t j : changed[CircuitImage::kJunctions]) {
        CirReader r = ReaderOf(target, target.Records[CircuitImage::kJunctions][j]);
        r.ReadStringView();
        auto* c = static_cast<LConnection*>(
            item(CircuitImage::kJunctions, match[CircuitImage::kJunctions][j]));
        c->Read(r);
        c->SetPosition(c->X, c->Y);
    }
    for (const std::uint32_t j : changed[CircuitImage::kWires]) {
        CirReader r = ReaderOf(target, target.Records[CircuitImage::kWires][j]);
        r.ReadStringView();
        r.ReadInteger();
        r.ReadInteger();
        static_cast<LWire*>(item(CircuitImage::kWires, match[CircuitImage::kWires][j]))->Read(r);
    }
    // pinsInPlace was taken before anything was made. When it is false, connections_ may still
    // have pins behind junctions from an earlier edit, so the method goes on to the ordering step
    // even though no item was made or removed.
    if (!remade && pinsInPlace) {
        if (after != nullptr) {
            after->clear();
            after->reserve(items.size());
            for (std::size_t s = 0; s < kSections; ++s) {
                for (const std::uint32_t i : match[s]) {
                    after->push_back(item(s, i));
                }
            }
        }
        return false;
    }

    // What target holds and the circuit does not is made as a load makes it.
    std::unordered_set<std::int32_t> made;
    // gates, and likewise junctions and wires below, hold kept and made items alike, so that entry
    // j belongs to target's record j. The search for wire ends and both ordering methods count on
    // that.
    std::vector<LGate*> gates;
    gates.reserve(target.Records[CircuitImage::kElements].size());
    for (std::size_t j = 0; j < target.Records[CircuitImage::kElements].size(); ++j) {
        if (const std::uint32_t i = match[CircuitImage::kElements][j]; i != kNo) {
            gates.push_back(static_cast<LGate*>(item(CircuitImage::kElements, i)));
            continue;
        }
        CirReader r = ReaderOf(target, target.Records[CircuitImage::kElements][j]);
        const ElementHead head = HeadOf(r);
        const ElementKind* kind = ww::kinds::ForRecord(head.ClassName, head.Inputs);
        WW_ASSERT(kind != nullptr);
        LGate* g = kind->Create(*this);
        g->Read(r);
        g->Place(g->X, g->Y, false);
        made.insert(g->ID);
        for (const auto pins : {g->Inputs(), g->Outputs()}) {
            for (const LConnection* pin : pins) {
                made.insert(pin->ID);
            }
        }
        gates.push_back(g);
    }
    std::vector<LConnection*> junctions;
    junctions.reserve(target.Records[CircuitImage::kJunctions].size());
    for (std::size_t j = 0; j < target.Records[CircuitImage::kJunctions].size(); ++j) {
        if (const std::uint32_t i = match[CircuitImage::kJunctions][j]; i != kNo) {
            junctions.push_back(static_cast<LConnection*>(item(CircuitImage::kJunctions, i)));
            continue;
        }
        CirReader r = ReaderOf(target, target.Records[CircuitImage::kJunctions][j]);
        r.ReadStringView();
        LConnection* c = NewConnection();
        c->IsJunction = true;
        c->Read(r);
        c->SetPosition(c->X, c->Y);
        made.insert(c->ID);
        junctions.push_back(c);
    }
    // The ends of the wires to make.
    const auto& wireRecords = target.Records[CircuitImage::kWires];
    std::unordered_map<std::int32_t, LConnection*> ends;
    for (std::size_t j = 0; j < wireRecords.size(); ++j) {
        if (match[CircuitImage::kWires][j] == kNo) {
            CirReader r = ReaderOf(target, wireRecords[j]);
            r.ReadStringView();
            ends.emplace(r.ReadInteger(), nullptr);
            ends.emplace(r.ReadInteger(), nullptr);
        }
    }
    // Each end is a pin of one of target's elements or one of its junctions. Where their
    // identifiers ascend through the records, as the editor and the file leave them, each is
    // found by a search; only those that are not are looked for through every connection.
    const auto ascending = [](const std::vector<CircuitImage::Record>& records) {
        return std::adjacent_find(records.begin(), records.end(), [](const auto& a, const auto& b) {
                   return a.ID >= b.ID;
               }) == records.end();
    };
    const auto& elementRecords = target.Records[CircuitImage::kElements];
    const auto& junctionRecords = target.Records[CircuitImage::kJunctions];
    const bool elementsAscend = ascending(elementRecords);
    const bool junctionsAscend = ascending(junctionRecords);
    const auto before = [](std::int32_t id, const CircuitImage::Record& r) { return id < r.ID; };
    std::size_t unfound = 0;
    for (auto& [id, end] : ends) {
        if (junctionsAscend) {
            const auto after =
                std::upper_bound(junctionRecords.begin(), junctionRecords.end(), id, before);
            // upper_bound gives the first record with a larger identifier, so the one before it is
            // the sole candidate. Among 4, 9, 12 the search for 9 stops at 12, and the record
            // before it has index 1, which is the junction's index too.
            if (after != junctionRecords.begin() && std::prev(after)->ID == id) {
                end = junctions[static_cast<std::size_t>(after - junctionRecords.begin()) - 1];
                continue;
            }
        }
        if (elementsAscend) {
            // The pins follow their element's own identifier.
            const auto after =
                std::upper_bound(elementRecords.begin(), elementRecords.end(), id, before);
            if (after != elementRecords.begin()) {
                // With elements 10, 20 and 30, identifier 22 falls to element 20, and its pins are
                // compared one by one. If none fits, end stays null and the wide search below
                // takes over.
                const LGate* owner =
                    gates[static_cast<std::size_t>(after - elementRecords.begin()) - 1];
                for (LConnection* pin : owner->AllPins()) {
                    if (pin->ID == id) {
                        end = pin;
                    }
                }
            }
        }
        unfound += end == nullptr ? 1 : 0;
    }
    if (unfound > 0) {
        // Most connections lie outside the span of the identifiers looked for.
        std::int32_t low = INT32_MAX;
        std::int32_t high = INT32_MIN;
        for (const auto& [id, end] : ends) {
            if (end == nullptr) {
                low = std::min(low, id);
                high = std::max(high, id);
            }
        }
        Gathering found(connections_, [&](const LConnection* c) {
            if (c->ID < low || c->ID > high) {
                return false;
            }
            const auto it = ends.find(c->ID);
            return it != ends.end() && it->second == nullptr;
        });
        GatherAll(found);
        for (const LConnection* c : std::move(found).Passed()) {
            ends[c->ID] = const_cast<LConnection*>(c);
        }
    }
    std::vector<LWire*> wires;
    wires.reserve(wireRecords.size());
    std::unordered_set<LConnection*> rewired;
    for (std::size_t j = 0; j < wireRecords.size(); ++j) {
        if (const std::uint32_t i = match[CircuitImage::kWires][j]; i != kNo) {
            wires.push_back(static_cast<LWire*>(item(CircuitImage::kWires, i)));
            continue;
        }
        CirReader r = ReaderOf(target, wireRecords[j]);
        r.ReadStringView();
        // Two statements fix the order of the reads. As arguments of one call they could be
        // evaluated in either order, and the ends might change places.
        LConnection* a = ends.at(r.ReadInteger());
        LConnection* b = ends.at(r.ReadInteger());
        WW_ASSERT(a != nullptr && b != nullptr);
        LWire* w = NewWire(a, b);
        w->Read(r);
        made.insert(w->ID);
        rewired.insert(a);
        rewired.insert(b);
        wires.push_back(w);
    }
    if (!made.empty()) {
        KeepLoadedIds(made);
    }
    // The items that stay keep their order unless something else put them in another.
    std::array<std::vector<bool>, kSections> isMade;
    bool inOrder = true;
    for (std::size_t s = 0; s < kSections; ++s) {
        isMade[s].resize(match[s].size());
        // last starts at 0, a valid index, so any tells whether it has been set. Matches 0, 1,
        // kNo, 3 count as in order, while 0, 3, 2 do not.
        std::uint32_t last = 0;
        bool any = false;
        for (std::size_t j = 0; j < match[s].size(); ++j) {
            const std::uint32_t i = match[s][j];
            isMade[s][j] = i == kNo;
            if (i != kNo) {
                inOrder = inOrder && (!any || i > last);
                last = i;
                any = true;
            }
        }
    }
    // PlaceMade moves the made items alone and so relies on the kept ones being in order and on
    // pins standing before junctions. If either fails, OrderAsLoaded compares and relinks the
    // lists in full.
    if (inOrder && pinsInPlace) {
        PlaceMade(gates, junctions, wires, isMade);
        pinsAfterUnowned_ = false;
    } else {
        OrderAsLoaded(gates, junctions, wires);
    }
    // A load attaches the wires to their ends in list order.
    if (!rewired.empty()) {
        std::unordered_map<const LWire*, std::size_t> rank;
        for (const LConnection* c : rewired) {
            for (const LWire* w : c->Wires()) {
                rank.emplace(w, 0);
            }
        }
        // One walk over target's wires gives each wire at a rewired end its place. A connection
        // listing wires of rank 2 and 9 and a made one of rank 5 is sorted to 2, 5, 9.
        for (std::size_t j = 0; j < wires.size(); ++j) {
            if (const auto it = rank.find(wires[j]); it != rank.end()) {
                it->second = j;
            }
        }
        for (LConnection* c : rewired) {
            c->wires_.SortBy([&rank](const LWire* w) { return rank.at(w); });
        }
    }
    if (after != nullptr) {
        after->clear();
        after->reserve(gates.size() + junctions.size() + wires.size());
        after->insert(after->end(), gates.begin(), gates.end());
        after->insert(after->end(), junctions.begin(), junctions.end());
        after->insert(after->end(), wires.begin(), wires.end());
    }
    return remade;
}

// Brings the lists into the order a load leaves, whatever their order was. The three vectors have
// to name all elements, junctions and wires of the circuit. Since unowned_ is set to the
// junctions, no other unowned connection may exist, or the size assertion in relink fails.
void LCircuit::OrderAsLoaded(const std::vector<LGate*>& gates,
                             const std::vector<LConnection*>& junctions,
                             const std::vector<LWire*>& wires) {
    bool changed = false;
    const auto relink = [&changed](auto& list, const auto& order) {
        WW_ASSERT(list.size() == order.size());
        auto at = list.begin();
        for (auto* x : order) {
            // A list already in order is left untouched. At the first difference the whole list is
            // emptied and filled again. erase takes an item out without deleting it, so the
            // pointers in order stay good.
            if (*at != x) {
                while (!list.empty()) {
                    list.erase(list.front());
                }
                for (auto* y : order) {
                    list.push_back(y);
                }
                changed = true;
                return;
            }
            ++at;
        }
    };
    relink(gates_, gates);
    std::vector<LGate*> clocks;
    std::vector<LGate*> switches;
    std::vector<LGate*> lamps;
    std::vector<LConnection*> connections;
    connections.reserve(connections_.size());
    for (LGate* g : gates) {
        if (g->IsClock) {
            clocks.push_back(g);
        } else if (g->IsSwitch) {
            switches.push_back(g);
        } else if (g->IsOutputLamp) {
            lamps.push_back(g);
        }
        for (LConnection* pin : g->AllPins()) {
            connections.push_back(pin);
        }
    }
    connections.insert(connections.end(), junctions.begin(), junctions.end());
    relink(clocks_, clocks);
    relink(switches_, switches);
    relink(lamps_, lamps);
    relink(connections_, connections);
    relink(unowned_, junctions);
    pinsAfterUnowned_ = false;
    relink(wires_, wires);
    if (changed) {
        netlistStale_ = true;
    }
}

void LCircuit::PlaceMade(const std::vector<LGate*>& gates,
                         const std::vector<LConnection*>& junctions,
                         const std::vector<LWire*>& wires,
                         const std::array<std::vector<bool>, CircuitImage::kSections>& made) {
    // From the back, so that what each made item goes before is in place already.
    const auto place = [](auto& list, const auto& order, const std::vector<bool>& isMade) {
        // For A, B, C, D with B and C made, C is put before D and then B before C. Going forwards,
        // B would be put before a C that still stands at the back.
        for (std::size_t j = order.size(); j-- > 0;) {
            if (isMade[j]) {
                list.erase(order[j]);
                list.insert_before(j + 1 < order.size() ? order[j + 1] : nullptr, order[j]);
            }
        }
    };
    const std::vector<bool>& madeGates = made[CircuitImage::kElements];
    place(gates_, gates, madeGates);
    place(wires_, wires, made[CircuitImage::kWires]);
    place(connections_, junctions, made[CircuitImage::kJunctions]);
    place(unowned_, junctions, made[CircuitImage::kJunctions]);
    // A made element's pins go before those of the next element that has any, or before the
    // junctions; its role list takes it before the next element of its role. A few made
    // elements find these by looking ahead; once that would take more steps than there are
    // elements, one walk from the back finds them for all.
    LConnection* const firstJunction = junctions.empty() ? nullptr : junctions.front();
    struct Target {
        std::size_t Index;
        LConnection* NextPin;
        LGate* NextOfRole;
    };
    std::vector<Target> targets;
    std::size_t steps = gates.size();
    bool ahead = true;
    for (std::size_t j = 0; j < gates.size() && ahead; ++j) {
        if (!madeGates[j]) {
            continue;
        }
        const RoleList* role = RoleOf(gates[j]);
        Target target{j, firstJunction, nullptr};
        bool pinFound = false;
        bool roleFound = role == nullptr;
        for (std::size_t k = j + 1; k < gates.size() && !(pinFound && roleFound); ++k) {
            // The budget is shared by the made elements. Among 1000 elements, a made lamp at index
            // 100 whose next lamp is at 160 uses 60 steps and leaves 940. Once the budget is gone,
            // targets is incomplete and goes unused, as the walk from the back does the work.
            if (steps-- == 0) {
                ahead = false;
                break;
            }
            const LGate* next = gates[k];
            if (!pinFound && next->pinCount_ > 0) {
                target.NextPin = next->pins_[0];
                pinFound = true;
            }
            if (!roleFound && RoleOf(next) == role) {
                target.NextOfRole = gates[k];
                roleFound = true;
            }
        }
        targets.push_back(target);
    }
    const auto move = [this](LGate* g, LConnection* nextPin, LGate* nextOfRole) {
        if (RoleList* role = RoleOf(g)) {
            role->erase(g);
            role->insert_before(nextOfRole, g);
        }
        // The pins go in one after another before the same nextPin, which keeps their order: p
        // before N gives p, N, and then q before N gives p, q, N.
        for (LConnection* pin : g->AllPins()) {
            connections_.erase(pin);
            connections_.insert_before(nextPin, pin);
        }
    };
    if (ahead) {
        // Backwards, because NextPin or NextOfRole may belong to another made element. That one
        // must have reached its place before something is put in front of it.
        for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
            move(gates[t->Index], t->NextPin, t->NextOfRole);
        }
    } else {
        LConnection* nextPin = firstJunction;
        std::array<LGate*, 3> nextOfRole{};
        for (std::size_t j = gates.size(); j-- > 0;) {
            LGate* g = gates[j];
            const bool hasRole = RoleOf(g) != nullptr;
            // An element without a role gets 2 as well. That has no effect, as move ignores
            // nextOfRole for it and hasRole keeps it out of the array.
            const std::size_t r = g->IsClock ? 0 : g->IsSwitch ? 1 : 2;
            if (madeGates[j]) {
                move(g, nextPin, nextOfRole[r]);
            }
            if (hasRole) {
                nextOfRole[r] = g;
            }
            if (g->pinCount_ > 0) {
                nextPin = g->pins_[0];
            }
        }
    }
    // No full build of the netlist: it was told of every item made or removed, and lays out the
    // nets at the made wires' ends again at the next pass, once their wires are sorted.
}
