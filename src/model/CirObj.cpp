// SPDX-License-Identifier: GPL-3.0-or-later
#include "CirObj.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Assert.h"
#include "CirStream.h"
#include "CircuitFileError.h"
#include "OutputFile.h"
#include "elements/ClockGate.h"
#include "elements/Kinds.h"

namespace fe = ww::fileerr;

// Owns the items of a circuit: it makes and removes them, finds them by position, draws them, runs
// values through the netlist, and saves, loads and checks them. An edit either tells the netlist
// or sets netlistStale_, and the next propagation patches or rebuilds it accordingly. A load needs
// an empty circuit and reads elements, then junctions, then wires, because a wire names its ends
// by identifier. The lists overlap: connections_ holds pins and junctions, unowned_ the
// connections without an owner, and three role lists some of the elements again.
LCircuit::~LCircuit() {
    // Nothing outside the container refers to its items any more, so no detaching is needed.
    while (!gates_.empty()) {
        LGate* g = gates_.front();
        gates_.erase(g);
        delete g;
    }
    while (!wires_.empty()) {
        LWire* w = wires_.front();
        wires_.erase(w);
        delete w;
    }
    // Pins are in connections_ along with the junctions, so they are freed here and not with their
    // elements.
    while (!connections_.empty()) {
        LConnection* c = connections_.front();
        connections_.erase(c);
        delete c;
    }
}

// loadedIds_ has to be sorted for the binary search; KeepLoadedIds sees to that. If LastID is 41
// and loadedIds_ holds 42 and 43, the result is 44. After 2147483647 comes -2147483648, reached by
// unsigned addition because signed overflow is undefined.
std::int32_t LCircuit::NextID() {
    // Wraps instead of overflowing when a file handed out the largest identifier, and steps
    // over the identifiers a file brought, which may lie anywhere.
    do {
        LastID = static_cast<std::int32_t>(static_cast<std::uint32_t>(LastID) + 1u);
    } while (std::binary_search(loadedIds_.begin(), loadedIds_.end(), LastID));
    return LastID;
}

// The value slot taken here goes back to values_ in RemoveConnection. The connection starts out in
// unowned_; NewPin takes it out again, and a caller that wants a junction sets IsJunction itself.
LConnection* LCircuit::NewConnection() {
    auto* c = new (arena_) LConnection(*this, values_.Take(kUndriven));
    // Without wires it lies in no net the netlist walks.
    connections_.push_back(c);
    unowned_.push_back(c);
    return c;
}

LConnection* LCircuit::NewPin() {
    LConnection* pin = NewConnection();
    unowned_.erase(pin);
    // A load puts every pin before the junctions.
    if (!unowned_.empty()) {
        pinsAfterUnowned_ = true;
    }
    return pin;
}

LWire* LCircuit::NewWire(LConnection* first, LConnection* second) {
    WW_ASSERT(first != nullptr && second != nullptr);
    auto* w = new (arena_) LWire(*this, first, second);
    wires_.push_back(w);
    NetsChanged(first, second);
    return w;
}

// A netlist that is stale already is not told, as the coming build replaces it anyway. Otherwise
// false from the netlist means that it could not take the change, and a full build is asked for.
void LCircuit::NetsChanged(LConnection* a, LConnection* b) {
    if (!netlistStale_ && !netlist_.NetsChanged(a, b)) {
        netlistStale_ = true;
    }
}

// OnRemove runs first, while the wire is still whole and attached. NetsChanged comes after Detach,
// so that it meets the ends without this wire, and delete comes last because First and Second are
// still read after Detach.
void LCircuit::RemoveWire(LWire* wire) {
    if (OnRemove) {
        OnRemove(wire);
    }
    wires_.erase(wire);
    wire->Detach();
    NetsChanged(wire->First, wire->Second);
    delete wire;
}

void LCircuit::RemoveConnection(LConnection* connection) {
    if (OnRemove) {
        OnRemove(connection);
    }
    connections_.erase(connection);
    if (unowned_.contains(connection)) {
        unowned_.erase(connection);
    }
    // Each removal shortens the list, from its front, as the wires were attached.
    while (!connection->wires_.empty()) {
        RemoveWire(connection->wires_.front());
    }
    values_.Give(connection->Value);
    delete connection;
}

LCircuit::RoleList* LCircuit::RoleOf(const LGate* gate) {
    if (gate->IsClock) {
        return &clocks_;
    }
    if (gate->IsSwitch) {
        return &switches_;
    }
    if (gate->IsOutputLamp) {
        return &lamps_;
    }
    return nullptr;
}

void LCircuit::RemoveGate(LGate* gate) {
    if (OnRemove) {
        OnRemove(gate);
    }
    gates_.erase(gate);
    if (RoleList* role = RoleOf(gate)) {
        role->erase(gate);
        // The cached wave holds the netlist numbers of a role's elements, which may include the
        // removed one. Only the wave of that role is dropped; the other keeps its state.
        clockWaveValid_ = clockWaveValid_ && role != &clocks_;
        switchWaveValid_ = switchWaveValid_ && role != &switches_;
    }
    // The netlist is told while the element still has its pins, as ReleasePins follows.
    if (!netlistStale_) {
        netlist_.RemoveElement(gate);
    }
    gate->ReleasePins(*this);
    delete gate;
}

// Setting netlistStale_ first makes RemoveGate and NetsChanged skip the netlist for every item.
// Connections take their attached wires with them, so the last loop meets just those wires that
// hung on none.
void LCircuit::RemoveAll() {
    ++generation_;
    // Cheaper built again than patched item by item.
    netlistStale_ = true;
    pinsAfterUnowned_ = false;
    // From the back, so that no list is walked to find what goes.
    while (!gates_.empty()) {
        RemoveGate(gates_.back());
    }
    while (!connections_.empty()) {
        RemoveConnection(connections_.back());
    }
    while (!wires_.empty()) {
        RemoveWire(wires_.back());
    }
}

LConnection* LCircuit::ConnectionAt(std::int32_t x, std::int32_t y,
                                    const LConnection* except) const {
    return FirstIn(connections_, [&](const LConnection* c) {
        return (except == nullptr || c->ID != except->ID) && c->HitTest(x, y);
    });
}

LConnection* LCircuit::JunctionAt(std::int32_t x, std::int32_t y) const {
    return FirstIn(unowned_,
                   [x, y](const LConnection* c) { return c->IsJunction && c->HitTest(x, y); });
}

LGate* LCircuit::GateAt(std::int32_t x, std::int32_t y) const {
    return FirstIn(gates_, [x, y](const LGate* g) { return g->HitTest(x, y); });
}

LGate* LCircuit::SwitchAt(std::int32_t x, std::int32_t y) const {
    for (LGate* g : switches_) {
        if (g->HitTest(x, y)) {
            return g;
        }
    }
    return nullptr;
}

LWire* LCircuit::WireAt(std::int32_t x, std::int32_t y) const {
    return FirstIn(wires_, [x, y](const LWire* w) { return w->HitTest(x, y); });
}

std::vector<LElement*> LCircuit::ItemsInRect(const Rect& rect, int offX, int offY) const {
    Gathering gates(gates_, [&](const LGate* g) { return g->InRect(rect, offX, offY); });
    Gathering junctions(unowned_, [&](const LConnection* c) {
        return c->IsJunction && c->InRect(rect, offX, offY);
    });
    GatherAll(gates, junctions);
    std::vector<LElement*> items;
    for (const LGate* g : std::move(gates).Passed()) {
        items.push_back(const_cast<LGate*>(g));
    }
    for (const LConnection* c : std::move(junctions).Passed()) {
        items.push_back(const_cast<LConnection*>(c));
    }
    return items;
}

void LCircuit::DrawAll(Canvas& canvas, int offX, int offY, bool showValues) const {
    // On a large sheet most items lie outside the window. They are passed over here at the cost
    // of a look at their boxes, and the canvas is left as drawing each would have left it.
    canvas.BeginBatch();
    const Sight sight(canvas, offX, offY);
    bool junctions = false;
    Gathering gates(gates_, [&sight](const LGate* g) { return !g->Unseen(sight); });
    Gathering wires(wires_, [&sight](const LWire* w) { return !w->Unseen(sight); });
    // junctions is set for dots out of sight as well, because the canvas state below depends on
    // whether there are junctions and not on whether one is drawn.
    Gathering dots(unowned_, [&sight, &junctions](const LConnection* c) {
        junctions = junctions || c->IsJunction;
        return c->IsJunction && !c->DotUnseen(sight);
    });
    GatherAll(gates, wires, dots);

    if (!gates_.empty()) {
        canvas.SetCopyMode(CopyMode::NotSrcCopy);
    }
    for (const LGate* g : std::move(gates).Passed()) {
        g->Draw(canvas, offX, offY, false);
    }
    if (!wires_.empty()) {
        // Every wire sets these; one drawn sets its colour and starts with a move.
        canvas.SetPenStyle(PenStyle::Solid);
        canvas.SetPenMode(PenMode::Copy);
        for (const LWire* w : std::move(wires).Passed()) {
            w->Draw(canvas, offX, offY, false, showValues);
        }
        // The pen is left at the end of the last wire in the list, drawn or not, which is where
        // drawing them all would have left it.
        const auto end = wires_.back()->Corners().back();
        canvas.MoveTo(end.first - offX, end.second - offY);
        canvas.SetPenColor(rgb::Black);
    }
    if (junctions) {
        // Every dot sets these.
        canvas.SetPenStyle(PenStyle::Solid);
        canvas.SetPenMode(PenMode::Copy);
        for (const LConnection* c : std::move(dots).Passed()) {
            c->DrawDot(canvas, offX, offY, false);
        }
    }
    canvas.EndBatch();
}

void LCircuit::DrawOutputs(Canvas& canvas, int offX, int offY) const {
    for (const LGate* g : lamps_) {
        g->Draw(canvas, offX, offY, false);
    }
}

void LCircuit::DrawClocks(Canvas& canvas, int offX, int offY) const {
    for (const LGate* g : clocks_) {
        g->Draw(canvas, offX, offY, false);
    }
}

// No propagation starts here; PropagateFromClocks does that as a separate step. The cast relies on
// IsClock being set for no type other than LClockGate.
void LCircuit::AdvanceClocks() {
    ++generation_;
    for (LGate* g : clocks_) {
        static_cast<LClockGate*>(g)->Toggle();
    }
}

// ---- Propagation ----------------------------------------------------------------------------

void LCircuit::UpdateNetlist() {
    // Patch is tried only when the netlist is not stale and has noted changes; if it returns
    // false, the full build follows.
    if (netlistStale_ || (netlist_.Changed() && !netlist_.Patch())) {
        netlist_.Build(*this);
        netlistStale_ = false;
        // A build numbers the elements anew.
        clockWaveValid_ = false;
        switchWaveValid_ = false;
    }
}

// valid refers to clockWaveValid_ or switchWaveValid_, which a build in UpdateNetlist clears. It
// must therefore be tested after that call, or the run could start from the numbers of the former
// build. The wave is kept between calls, so the role list is walked again only after the wave was
// invalidated.
void LCircuit::Propagate(const RoleList& first, std::vector<std::uint32_t>& wave, bool& valid) {
    UpdateNetlist();
    if (!valid) {
        wave.clear();
        for (const LGate* g : first) {
            wave.push_back(g->netIndex_);
        }
        valid = true;
    }
    netlist_.Run(wave, WaveCount, EvaluationCount);
}

void LCircuit::PropagateFromClocks() {
    Propagate(clocks_, clockWave_, clockWaveValid_);
}

void LCircuit::PropagateFromSwitches() {
    Propagate(switches_, switchWave_, switchWaveValid_);
}

void LCircuit::ResetConnectionValues() {
    values_.Reset(kUndriven);
}

void LCircuit::KeepValuesOf(const LGate* gate) {
    for (const LConnection* pin : gate->AllPins()) {
        if (!pin->Resettable) {
            values_.Keep(pin->Value);
        }
    }
}

// ---- Files ----------------------------------------------------------------------------------

std::vector<std::uint8_t> LCircuit::SaveToBytes(
    std::initializer_list<const LElement*> leaveOut) const {
    CircuitImage image;
    SaveImage(image, nullptr, nullptr, leaveOut);
    return std::move(image.Bytes);
}

void LCircuit::SaveToFile(const std::string& name) const {
    // The bytes are finished before the OutputFile is constructed, so an exception while writing
    // the records comes before that.
    const std::vector<std::uint8_t> bytes = SaveToBytes();
    ww::OutputFile file(name);
    file.Stream().write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
    file.Commit();
}

void LCircuit::LoadFromFile(const std::string& name) {
    LoadFromBytes(ReadCircuitFile(name));
}

namespace {
// Stored coordinates beyond this are no sheet position; refusing them keeps every position
// computation (pins, wire routes, drawing) inside 32 bits.
constexpr std::int32_t kCoordinateLimit = 1 << 30;

// Both limits are excluded: 1073741823 passes and 1073741824 does not. The sum of two passing
// values still fits, being at most 2147483646.
bool PlausiblePosition(const LElement& e) {
    return e.X > -kCoordinateLimit && e.X < kCoordinateLimit && e.Y > -kCoordinateLimit &&
           e.Y < kCoordinateLimit;
}
}  // namespace

// On an error the circuit keeps the items read so far and the exception goes on to the caller, who
// has to clear the circuit before loading again, since the assertion demands an empty one.
void LCircuit::LoadFromBytes(std::vector<std::uint8_t> bytes) {
    WW_ASSERT(gates_.empty() && connections_.empty() && wires_.empty());
    ++generation_;
    // A whole circuit arrives: built in full on the next pass rather than patched item by item.
    netlistStale_ = true;
    // Records take a few bytes per identifier; the tables grow at most once or twice.
    const std::size_t guess = bytes.size() / 8;
    CirReader r(std::move(bytes));
    std::unordered_set<std::int32_t> ids;
    ids.reserve(guess);
    // The items read before an error stay, and their identifiers must stay taken as well.
    try {
        ReadRecords(r, ids);
    } catch (...) {
        KeepLoadedIds(ids);
        throw;
    }
    KeepLoadedIds(ids);
}

// Positive sets just raise the counter: with LastID 5, loading 3 and 8 makes it 8, and NextID
// gives 9. With -4 and 8 both go into loadedIds_, for NextID to step over. An empty set changes
// nothing.
void LCircuit::KeepLoadedIds(const std::unordered_set<std::int32_t>& ids) {
    // With the counter at the largest of only positive identifiers, more than 2^31 new ones
    // come before it could meet a loaded one again. Zero or negative ones (a file made after
    // the counter wrapped, or by hand) may lie just ahead of it and must be stepped over.
    if (!ids.empty() &&
        std::none_of(ids.begin(), ids.end(), [](std::int32_t id) { return id <= 0; })) {
        LastID = std::max(LastID, *std::max_element(ids.begin(), ids.end()));
        return;
    }
    loadedIds_.insert(loadedIds_.end(), ids.begin(), ids.end());
    std::sort(loadedIds_.begin(), loadedIds_.end());
    loadedIds_.erase(std::unique(loadedIds_.begin(), loadedIds_.end()), loadedIds_.end());
}

void LCircuit::ReadRecords(CirReader& r, std::unordered_set<std::int32_t>& ids) {
    std::unordered_map<std::int32_t, LConnection*> connectionById;
    connectionById.reserve(ids.bucket_count());
    // Takes a read item's identifier; a repeated one is a damaged file.
    auto claim = [&](std::int32_t id) {
        if (!ids.insert(id).second) {
            throw CircuitFileError(fe::kProperty);
        }
        if (id > LastID) {
            LastID = id;
        }
    };
    auto bad = [] { throw CircuitFileError(fe::kProperty); };

    r.ReadSignature();
    r.ReadListBegin();
    // An element's identifier and its pins', one element at a time.
    std::vector<std::int32_t> own;
    while (!r.NextIsListEnd()) {
        const std::string_view className = r.ReadStringView();
        const std::int32_t storedInputs = r.ReadInteger();
        const ElementKind* kind = ww::kinds::ForRecord(className, storedInputs);
        // Nothing has been made for this record yet, so there is nothing to undo. From Create on,
        // a file error has to pass through RemoveGate.
        if (kind == nullptr) {
            bad();
        }
        LGate* g = kind->Create(*this);
        try {
            g->Read(r);
            if (!PlausiblePosition(*g)) {
                bad();
            }
            own.assign(1, g->ID);
            for (const LConnection* pin : g->Inputs()) {
                own.push_back(pin->ID);
            }
            for (const LConnection* pin : g->Outputs()) {
                own.push_back(pin->ID);
            }
            // Claims made for a failed element are taken back, since it is removed. For element 10
            // with pins 11, 12 and 13, where 12 belongs to an earlier item, 10 and 11 are erased
            // again and 12 stays claimed.
            std::size_t claimed = 0;
            try {
                for (std::int32_t id : own) {
                    claim(id);
                    ++claimed;
                }
            } catch (const CircuitFileError&) {
                for (std::size_t i = 0; i < claimed; ++i) {
                    ids.erase(own[i]);
                }
                throw;
            }
        } catch (const CircuitFileError&) {
            RemoveGate(g);
            throw;
        }
        // Entered after the claims have succeeded, so the map holds no pin of an element that was
        // removed. The wires read later look up their ends here.
        for (LConnection* pin : g->Inputs()) {
            connectionById[pin->ID] = pin;
        }
        for (LConnection* pin : g->Outputs()) {
            connectionById[pin->ID] = pin;
        }
        g->Place(g->X, g->Y, false);
    }
    r.ReadListEnd();

    r.ReadListBegin();
    while (!r.NextIsListEnd()) {
        if (r.ReadStringView() != "LConnection") {
            bad();
        }
        LConnection* c = NewConnection();
        c->IsJunction = true;
        try {
            c->Read(r);
            if (!PlausiblePosition(*c)) {
                bad();
            }
            claim(c->ID);
        } catch (const CircuitFileError&) {
            RemoveConnection(c);
            throw;
        }
        c->SetPosition(c->X, c->Y);
        connectionById[c->ID] = c;
    }
    r.ReadListEnd();

    r.ReadListBegin();
    while (!r.NextIsListEnd()) {
        if (r.ReadStringView() != "LWire") {
            bad();
        }
        const std::int32_t a = r.ReadInteger();
        const std::int32_t b = r.ReadInteger();
        // The ends are checked before NewWire, which asserts both pointers. An end may be a pin or
        // a junction; the map does not tell them apart.
        const auto first = connectionById.find(a);
        const auto second = connectionById.find(b);
        // A wire must join two different loaded connections.
        if (first == connectionById.end() || second == connectionById.end() || a == b) {
            bad();
        }
        LWire* w = NewWire(first->second, second->second);
        try {
            w->Read(r);
            // Wires share one set of identifiers with elements, pins and junctions, so a wire
            // numbered like a pin is refused.
            claim(w->ID);
        } catch (const CircuitFileError&) {
            RemoveWire(w);
            throw;
        }
    }
    r.ReadListEnd();
}

// Returns a text for the first broken rule found, or an empty string when the rules hold. The
// connections are gathered first, because the checks of wires and pins look them up.
std::string LCircuit::CheckInvariants() const {
    std::unordered_set<std::int32_t> ids;
    std::unordered_set<const LConnection*> connections;
    std::unordered_set<const LWire*> wires;
    for (const LConnection* c : connections_) {
        if (!connections.insert(c).second) {
            return "connection listed twice";
        }
        if (!ids.insert(c->ID).second) {
            return "identifier " + std::to_string(c->ID) + " repeats";
        }
    }
    for (const LWire* w : wires_) {
        wires.insert(w);
        if (!ids.insert(w->ID).second) {
            return "identifier " + std::to_string(w->ID) + " repeats";
        }
        if (connections.count(w->First) == 0 || connections.count(w->Second) == 0) {
            return "wire " + std::to_string(w->ID) + " has an end outside the circuit";
        }
    }
    std::size_t lamps = 0;
    std::size_t clocks = 0;
    std::size_t switches = 0;
    for (const LGate* g : gates_) {
        if (!ids.insert(g->ID).second) {
            return "identifier " + std::to_string(g->ID) + " repeats";
        }
        if (g->InputCount != static_cast<int>(g->Inputs().size()) ||
            g->OutputCount != static_cast<int>(g->Outputs().size())) {
            return "element " + std::to_string(g->ID) + " has the wrong number of pins";
        }
        for (const auto list : {g->Inputs(), g->Outputs()}) {
            for (const LConnection* pin : list) {
                if (connections.count(pin) == 0 || pin->Owner != g) {
                    return "pin of element " + std::to_string(g->ID) + " not in the circuit";
                }
            }
        }
        // An element with two of these flags is counted twice, while RoleOf gives it one list, so
        // it shows up as role lists out of step.
        lamps += g->IsOutputLamp ? 1 : 0;
        clocks += g->IsClock ? 1 : 0;
        switches += g->IsSwitch ? 1 : 0;
    }
    if (lamps != lamps_.size() || clocks != clocks_.size() || switches != switches_.size()) {
        return "role lists out of step";
    }
    for (const LConnection* c : connections_) {
        for (const LWire* w : c->Wires()) {
            if (wires.count(w) == 0) {
                return "connection " + std::to_string(c->ID) + " lists a removed wire";
            }
            if (w->First != c && w->Second != c) {
                return "connection " + std::to_string(c->ID) + " lists a foreign wire";
            }
        }
    }
    for (const LWire* w : wires_) {
        const auto& a = w->First->Wires();
        const auto& b = w->Second->Wires();
        // A wire listed once at each of its two ends gives 1 + 1 = 2; with one entry missing the
        // sum is 1.
        if (std::count(a.begin(), a.end(), w) + std::count(b.begin(), b.end(), w) != 2) {
            return "wire " + std::to_string(w->ID) + " not attached to both ends";
        }
    }
    // unowned_ must hold exactly the connections without an owner, in the order they have in
    // connections_. For pin, J1, pin, J2 the second list has to read J1, J2; anything left over
    // afterwards is reported as well.
    auto unowned = unowned_.begin();
    for (const LConnection* c : connections_) {
        if (c->Owner == nullptr) {
            if (unowned == unowned_.end() || *unowned != c) {
                return "unowned connections out of step";
            }
            ++unowned;
        }
    }
    if (unowned != unowned_.end()) {
        return "unowned connections out of step";
    }
    return {};
}
