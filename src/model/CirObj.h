// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CircuitImage.h"
#include "Connect.h"
#include "Gate.h"
#include "IntrusiveList.h"
#include "ItemArena.h"
#include "Netlist.h"
#include "ValuePool.h"
#include "Wire.h"

class CirReader;

// One circuit: owns every element, connection and wire, hands out identifiers, propagates
// values and reads and writes circuit files. List order is creation order and decides
// evaluation, drawing, hit-test ties and file order.
class LCircuit {
  public:
    using GateList = IntrusiveList<LGate, &LGate::hook_>;
    using RoleList = IntrusiveList<LGate, &LGate::roleHook_>;
    using ConnectionList = IntrusiveList<LConnection, &LConnection::hook_>;
    using WireList = IntrusiveList<LWire, &LWire::hook_>;
    using UnownedList = IntrusiveList<LConnection, &LConnection::unownedHook_>;

    // Waves after which a pass gives up on a circuit that does not settle.
    static constexpr int kWaveLimit = 2500;

    LCircuit() = default;
    LCircuit(const LCircuit&) = delete;
    LCircuit& operator=(const LCircuit&) = delete;
    ~LCircuit();

    std::int32_t LastID = 0;
    std::int32_t WaveCount = 0;
    bool ShowValues = false;
    // Evaluate calls made by every pass so far (for statistics).
    std::uint64_t EvaluationCount = 0;
    // Told of each item a Remove operation is about to destroy, the pins and wires that go
    // along included, so that whoever keeps references can drop them. Not told when the
    // circuit itself is destroyed.
    std::function<void(const LElement*)> OnRemove;

    const GateList& Gates() const { return gates_; }
    const WireList& Wires() const { return wires_; }
    const ConnectionList& Connections() const { return connections_; }
    const RoleList& Clocks() const { return clocks_; }
    const RoleList& Switches() const { return switches_; }
    const RoleList& OutputLamps() const { return lamps_; }

    std::int32_t NextID();
    LConnection* NewConnection();
    LWire* NewWire(LConnection* first, LConnection* second);
    void RemoveWire(LWire* wire);
    void RemoveConnection(LConnection* connection);
    void RemoveGate(LGate* gate);
    // Every item, each told to OnRemove as it goes; the identifier counter stays where it is.
    void RemoveAll();

    // One factory per element kind, each defined in its kind's header: the caller includes the
    // header and gets the kind's own class.
    inline auto NewSwitch();
    inline auto NewClock();
    inline auto NewAndGate(int inputs);
    inline auto NewNandGate(int inputs);
    inline auto NewOrGate(int inputs);
    inline auto NewNorGate(int inputs);
    inline auto NewXorGate(int inputs);
    inline auto NewXnorGate(int inputs);
    inline auto NewNotGate();
    inline auto NewOutputGate();
    inline auto NewRSFlipFlop();
    inline auto NewClockedRSFlipFlop();
    inline auto NewDFlipFlop();
    inline auto NewJKFlipFlop();
    inline auto NewEncoder();
    inline auto NewDecoder();
    inline auto NewMultiplexer();
    inline auto NewDemultiplexer();
    inline auto NewHalfAdder();
    inline auto NewFullAdder();
    inline auto NewParallelAdder();
    inline auto NewCounter();
    inline auto NewShiftRegister();
    inline auto NewRAMChip();
    inline auto NewPROMChip();

    // Makes an element of class T, whose constructor takes this circuit and then args, and adds
    // it to the gates (and to its role's list). A kind without a factory of its own is made so.
    template <class T, class... Args>
    T* NewElement(Args&&... args) {
        T* gate = new (arena_) T(*this, std::forward<Args>(args)...);
        gates_.push_back(gate);
        KeepValuesOf(gate);
        if (!netlistStale_) {
            netlist_.AddElement(gate);
        }
        if (gate->IsClock) {
            clocks_.push_back(gate);
            clockWaveValid_ = false;
        } else if (gate->IsSwitch) {
            switches_.push_back(gate);
            switchWaveValid_ = false;
        } else if (gate->IsOutputLamp) {
            lamps_.push_back(gate);
        }
        return gate;
    }

    // Hit tests in sheet coordinates: the first match in list order, or null.
    LConnection* ConnectionAt(std::int32_t x, std::int32_t y,
                              const LConnection* except = nullptr) const;
    LConnection* JunctionAt(std::int32_t x, std::int32_t y) const;
    LGate* GateAt(std::int32_t x, std::int32_t y) const;
    LGate* SwitchAt(std::int32_t x, std::int32_t y) const;
    LGate* RAMChipAt(std::int32_t x, std::int32_t y) const;
    LGate* PROMChipAt(std::int32_t x, std::int32_t y) const;
    LWire* WireAt(std::int32_t x, std::int32_t y) const;
    // Elements strictly inside the band (client coordinates), then junctions.
    std::vector<LElement*> ItemsInRect(const Rect& rect, int offX, int offY) const;

    void DrawAll(Canvas& canvas, int offX, int offY, bool showValues) const;
    void DrawOutputs(Canvas& canvas, int offX, int offY) const;
    void DrawClocks(Canvas& canvas, int offX, int offY) const;
    void AdvanceClocks();
    // Goes up with every change of what a save writes that is no edit of single items: a clock
    // tick, a load, removing everything. An editor that makes every other change itself knows
    // the circuit as it left it while the count stays.
    std::uint64_t Generation() const { return generation_; }
    // The memory its items take, without the lists and tables kept beside them.
    std::size_t ItemBytes() const { return arena_.InUse(); }

    void PropagateFromClocks();
    void PropagateFromSwitches();
    void ResetConnectionValues();
    // Drops the compiled form of the circuit: the next pass builds it in full from the items.
    void DropNetlist() { netlistStale_ = true; }

    // Replaces the file only once it is complete, keeping its permissions, links and other
    // names (ww::OutputFile): if anything fails the old file stays as it was.
    void SaveToFile(const std::string& name) const;
    // Into an empty circuit. On an error the items read completely before it stay. Identifiers
    // handed out afterwards never repeat one the file held.
    void LoadFromFile(const std::string& name);
    // The items in leaveOut (a placement not dropped yet, the wire being drawn) are not written.
    std::vector<std::uint8_t> SaveToBytes(
        std::initializer_list<const LElement*> leaveOut = {}) const;
    void LoadFromBytes(std::vector<std::uint8_t> bytes);
    // The file's bytes with where each record lies; when items is given, the item of each
    // record (the elements', then the junctions', then the wires'), and when labels is, the
    // elements' labels, which the file does not hold, by identifier.
    void SaveImage(CircuitImage& image, std::vector<LElement*>* items,
                   std::vector<std::pair<std::int32_t, std::string>>* labels,
                   std::initializer_list<const LElement*> leaveOut = {}) const;
    // What SaveImage gives, where the circuit changed since before was saved only in where its
    // elements and junctions lie; items are before's, record by record. Each record is copied
    // but for the places that changed. Back gets the patch that makes before from image.
    void SaveMoved(const CircuitImage& before, const std::vector<LElement*>& items,
                   CircuitImage& image, ImagePatch& back) const;
    // The items SaveImage gives, without writing anything.
    void SavedItems(std::vector<LElement*>& items,
                    std::initializer_list<const LElement*> leaveOut = {}) const;
    // Makes the circuit the one target holds, as a load of its bytes would, where now and items
    // are what SaveImage gives for the circuit as it is: only the items whose records differ are
    // made, read again or removed, and the lists end in the order a load gives them. The result
    // tells whether any item was made or removed. With after, also the items SaveImage would
    // give for target, found on the way.
    bool Become(const CircuitImage& now, const std::vector<LElement*>& items,
                const CircuitImage& target, std::vector<LElement*>* after = nullptr);
    // Whether the lists are in the order a load gives them, as Become leaves them.
    bool InLoadOrder() const { return !pinsAfterUnowned_; }

    // Empty when every invariant holds, otherwise what is broken.
    std::string CheckInvariants() const;

  private:
    // The values of the pins a reset of connection values leaves alone stay as they are.
    void KeepValuesOf(const LGate* gate);
    // The items a save writes, section by section in file order.
    struct SavedLists {
        std::vector<const LGate*> Gates;
        std::vector<const LConnection*> Junctions;
        std::vector<const LWire*> Wires;
    };
    SavedLists ListsToSave(std::initializer_list<const LElement*> leaveOut) const;
    RoleList* RoleOf(const LGate* gate);
    void ReadRecords(CirReader& r, std::unordered_set<std::int32_t>& ids);
    void KeepLoadedIds(const std::unordered_set<std::int32_t>& ids);
    // Puts the lists in the order a load gives: the elements', junctions' and wires' as given,
    // the pins in their elements' order before the junctions.
    // A pin of an element being made, which no list of unowned connections takes.
    LConnection* NewPin();
    void OrderAsLoaded(const std::vector<LGate*>& gates, const std::vector<LConnection*>& junctions,
                       const std::vector<LWire*>& wires);
    // The same where only the items marked made are out of place, last in their lists.
    void PlaceMade(const std::vector<LGate*>& gates, const std::vector<LConnection*>& junctions,
                   const std::vector<LWire*>& wires,
                   const std::array<std::vector<bool>, CircuitImage::kSections>& made);
    // A pass from these elements, through the netlist patched or built anew if the items
    // changed; wave keeps their numbers while valid.
    void Propagate(const RoleList& first, std::vector<std::uint32_t>& wave, bool& valid);
    // Builds the netlist in full or patches it, as the edits since the last pass need.
    void UpdateNetlist();
    // After a wire between a and b was made or removed.
    void NetsChanged(LConnection* a, LConnection* b);

    // Declared first, so it outlives every item.
    ItemArena arena_;
    GateList gates_;
    WireList wires_;
    ConnectionList connections_;
    RoleList clocks_;
    RoleList switches_;
    RoleList lamps_;
    // The connections no element owns, in the order of connections_: saves, hit tests and
    // drawing find the junctions there without walking every pin.
    UnownedList unowned_;
    // A pin came after an unowned connection, where a load would not put it.
    bool pinsAfterUnowned_ = false;
    std::uint64_t generation_ = 0;

    ValuePool values_;
    Netlist netlist_;
    // The netlist is to be built in full on the next pass; until then edits are not patched in.
    bool netlistStale_ = true;
    // The clocks' and the switches' first waves, each kept between passes while none of its
    // elements comes or goes and the elements keep their numbers.
    std::vector<std::uint32_t> clockWave_;
    bool clockWaveValid_ = false;
    std::vector<std::uint32_t> switchWave_;
    bool switchWaveValid_ = false;
    // The identifiers a file brought that lie ahead of the counter, sorted: NextID steps over them.
    std::vector<std::int32_t> loadedIds_;

    friend class LGate;  // takes its pin block from the arena
};
