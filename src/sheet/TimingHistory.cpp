// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimingHistory.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

#include "export/Signals.h"
#include "export/Vcd.h"
#include "model/CirObj.h"

namespace ww {
namespace {
// Keeps the last 100000 values of every traced signal in rings of two-bit values and writes them
// out as a dump. Start, Record and Clear end in Sample, which reads one byte through each trace's
// Source. Those pointers go stale when the circuit changes, so Record and Clear first ask Current
// and call Rebuild if it says no. An item's removal only sets stale_; the look-up waits for the
// next use. first_ and end_ serve all traces alike, so one tick number picks the same word and bit
// pair in each.
constexpr std::size_t kValuesPerWord = 32;
constexpr std::size_t kWords = TimingHistory::kTicksKept / kValuesPerWord;
// 100000 / 32 is 3125 exactly. With a remainder the ring's last ticks would index one word past
// Bits.
static_assert(TimingHistory::kTicksKept % kValuesPerWord == 0);
// What a dump shows for a tick a trace has no value of: neither level nor undriven, so 'x'.
constexpr std::uint8_t kNoValue = 254;

// Values up to kHigh are stored unchanged, so they must match Low and High; any unknown byte
// becomes NotRecorded, which keeps the result within two bits.
std::uint64_t LevelOf(std::uint8_t value) {
    if (value <= kHigh) {
        return value;
    }
    return value == kUndriven ? TimingHistory::Undriven : TimingHistory::NotRecorded;
}

// Returns a reference, so the empty case needs a string that outlives the call.
const std::string& LabelOf(const LElement* owner) {
    static const std::string none;
    return owner != nullptr && owner->HasLabel() ? owner->GetLabel() : none;
}
}  // namespace

// Wraps whatever the circuit's removal notice did before, and marks the traces for a look-up.
struct TimingHistory::RemovalWatch {
    std::function<void(const LElement*)> Previous;
    std::weak_ptr<TimingHistory*> History;

    void operator()(const LElement* item) const {
        if (Previous) {
            Previous(item);
        }
        // The circuit may outlive the history; lock then yields null and the notice does nothing
        // more.
        if (const std::shared_ptr<TimingHistory*> h = History.lock()) {
            (*h)->stale_ = true;
        }
    }
};

TimingHistory::TimingHistory() : self_(std::make_shared<TimingHistory*>(this)) {}

TimingHistory::~TimingHistory() = default;

bool TimingHistory::Current(const LCircuit& circuit) const {
    if (stale_ || circuit_ != &circuit ||
        clocksAndLamps_ != circuit.Clocks().size() + circuit.OutputLamps().size()) {
        return false;
    }
    // A circuit made in the old one's place, or a notice set anew, lacks the watch.
    const RemovalWatch* watch = circuit.OnRemove.target<RemovalWatch>();
    // Neither owner ordered before the other means both share one control block: the watch is this
    // history's own, not another's.
    return watch != nullptr && !watch->History.owner_before(self_) &&
           !self_.owner_before(watch->History);
}

void TimingHistory::Rebuild(LCircuit& circuit) {
    std::vector<Trace> traces;
    const auto take = [&](std::string name, const std::uint8_t* source, const LElement* owner) {
        Trace t;
        // Values carry over by name, as pointers may have changed. A trace whose name is gone
        // loses its values.
        const auto old = std::find_if(traces_.begin(), traces_.end(),
                                      [&name](const Trace& o) { return o.Name == name; });
        if (old != traces_.end()) {
            t.Bits = std::move(old->Bits);
        } else {
            // All ones reads as NotRecorded in each pair, so ticks before the trace existed show
            // no value.
            t.Bits.assign(kWords, ~std::uint64_t{0});
        }
        t.Name = std::move(name);
        t.Source = source;
        t.Owner = owner;
        t.Label = LabelOf(owner);
        traces.push_back(std::move(t));
    };
    for (Signal& s : ClockAndLampSignals(circuit)) {
        take(std::move(s.Name), s.Value, s.Item);
    }
    if (!added_.empty()) {
        std::unordered_map<std::int32_t, const LConnection*> byId;
        for (const LConnection* c : circuit.Connections()) {
            byId.emplace(c->ID, c);
        }
        // A connection that went takes its trace with it.
        std::erase_if(added_, [&byId](std::int32_t id) { return !byId.contains(id); });
        for (std::int32_t id : added_) {
            // Cannot throw: IDs without a connection were erased just above.
            const LConnection* c = byId.at(id);
            take(SignalName('N', id), &c->Value, c->Owner);
        }
    }
    traces_ = std::move(traces);

    if (const RemovalWatch* watch = circuit.OnRemove.target<RemovalWatch>();
        watch == nullptr || watch->History.owner_before(self_) ||
        self_.owner_before(watch->History)) {
        // Wraps the present notice only when it is not already ours; otherwise each Rebuild would
        // nest one more watch.
        circuit.OnRemove = RemovalWatch{circuit.OnRemove, self_};
    }
    circuit_ = &circuit;
    clocksAndLamps_ = circuit.Clocks().size() + circuit.OutputLamps().size();
    stale_ = false;
    ++revision_;
}

void TimingHistory::Sample() {
    const std::uint64_t tick = end_++;
    // After tick 100000 end_ is 100001 and first_ becomes 1, as slot 0 has been reused.
    if (end_ - first_ > kTicksKept) {
        first_ = end_ - kTicksKept;
    }
    const std::uint64_t at = tick % kTicksKept;
    const std::size_t word = at / kValuesPerWord;
    // Tick 100037 gives slot 37: word 1, shift 10, so bits 10 and 11 are cleared and then set.
    const unsigned shift = static_cast<unsigned>(at % kValuesPerWord) * 2;
    const std::uint64_t keep = ~(std::uint64_t{3} << shift);
    for (Trace& t : traces_) {
        std::uint64_t& bits = t.Bits[word];
        bits = (bits & keep) | LevelOf(*t.Source) << shift;
    }
    ++revision_;
}

void TimingHistory::Start(LCircuit& circuit) {
    if (recording_) {
        return;
    }
    recording_ = true;
    first_ = end_ = 0;
    Rebuild(circuit);
    Sample();
}

void TimingHistory::Record(LCircuit& circuit) {
    if (!recording_) {
        return;
    }
    if (!Current(circuit)) {
        Rebuild(circuit);
    }
    Sample();
}

void TimingHistory::Clear(LCircuit& circuit) {
    if (!recording_) {
        Start(circuit);
        return;
    }
    // Old bits stay in the rings; At hides them by its range check until Sample overwrites them.
    first_ = end_ = 0;
    if (!Current(circuit)) {
        Rebuild(circuit);
    }
    Sample();
}

bool TimingHistory::AddConnection(LCircuit& circuit, const LConnection& connection) {
    if (std::find(added_.begin(), added_.end(), connection.ID) != added_.end()) {
        return false;
    }
    // Must come before Rebuild or Start, which look up the IDs in added_. While already recording
    // no value is sampled here, so the new trace stays NotRecorded until the next tick.
    added_.push_back(connection.ID);
    if (recording_) {
        Rebuild(circuit);
    } else {
        Start(circuit);
    }
    return true;
}

void TimingHistory::Refresh(LCircuit& circuit) {
    if (!recording_) {
        return;
    }
    // Owner may be followed only while Current holds; Rebuild reads the labels itself.
    if (!Current(circuit)) {
        Rebuild(circuit);
        return;
    }
    for (Trace& t : traces_) {
        if (const std::string& label = LabelOf(t.Owner); label != t.Label) {
            t.Label = label;
            ++revision_;
        }
    }
}

TimingHistory::Level TimingHistory::At(std::size_t trace, std::uint64_t tick) const {
    if (tick < first_ || tick >= end_) {
        return NotRecorded;
    }
    const std::uint64_t at = tick % kTicksKept;
    const std::uint64_t bits = traces_[trace].Bits[at / kValuesPerWord];
    return static_cast<Level>(bits >> (at % kValuesPerWord * 2) & 3u);
}

void TimingHistory::WriteVcd(std::ostream& out, const std::string& version) const {
    std::vector<std::string> names;
    for (const Trace& t : traces_) {
        names.push_back(t.Name);
    }
    VcdWriter vcd(out, version, names);
    std::vector<std::uint8_t> values(traces_.size());
    // Times in the dump start at first_, which is above 0 once the ring has wrapped.
    for (std::uint64_t tick = first_; tick < end_; ++tick) {
        for (std::size_t i = 0; i < traces_.size(); ++i) {
            switch (At(i, tick)) {
                case Low:
                    values[i] = kLow;
                    break;
                case High:
                    values[i] = kHigh;
                    break;
                case Undriven:
                    values[i] = kUndriven;
                    break;
                case NotRecorded:
                    values[i] = kNoValue;
                    break;
            }
        }
        vcd.Sample(tick, values);
    }
}
}  // namespace ww
