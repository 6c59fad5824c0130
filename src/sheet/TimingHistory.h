// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class LCircuit;
class LConnection;
class LElement;

namespace ww {
// The values a sheet's signals had at its last ticks, two bits a value: the clocks and lamps in
// the order a run prints them, then the connections the user added. Recording starts with the
// first use; each tick or step then adds one value to every trace. Qt-free, and cheap per tick:
// the traces read bytes the circuit keeps in place, and are looked up again only after the
// circuit changed (an item removed, a clock or lamp added, the circuit replaced).
class TimingHistory {
  public:
    static constexpr std::uint64_t kTicksKept = 100000;
    enum Level : std::uint8_t { Low = 0, High = 1, Undriven = 2, NotRecorded = 3 };

    TimingHistory();
    TimingHistory(const TimingHistory&) = delete;
    TimingHistory& operator=(const TimingHistory&) = delete;
    ~TimingHistory();

    bool Recording() const { return recording_; }
    // Tick 0: the values now. Nothing when already recording.
    void Start(LCircuit& circuit);
    // The values after a tick or a step, as the next tick. Nothing until started.
    void Record(LCircuit& circuit);
    // Forgets every tick; the values now become tick 0.
    void Clear(LCircuit& circuit);
    // Traces a connection as N<ID> from now on (starting the recording); false when it already
    // is traced.
    bool AddConnection(LCircuit& circuit, const LConnection& connection);
    // Brings the traces and their labels up to date with the circuit.
    void Refresh(LCircuit& circuit);

    std::size_t TraceCount() const { return traces_.size(); }
    const std::string& TraceName(std::size_t trace) const { return traces_[trace].Name; }
    // The label of the element the trace belongs to, empty when it has none.
    const std::string& TraceLabel(std::size_t trace) const { return traces_[trace].Label; }
    // Kept ticks are FirstTick() up to, not including, EndTick().
    std::uint64_t FirstTick() const { return first_; }
    std::uint64_t EndTick() const { return end_; }
    Level At(std::size_t trace, std::uint64_t tick) const;
    // Counts every change of what the history holds, so that a view knows when to repaint.
    std::uint64_t Revision() const { return revision_; }

    // The kept ticks as a Value Change Dump, as `wirewright-cli run --vcd` writes one.
    void WriteVcd(std::ostream& out, const std::string& version) const;

    // The sheet's diagram is open: only then does the element pop-up menu offer to add traces.
    bool DiagramOpen = false;

  private:
    struct Trace {
        std::string Name;
        std::string Label;
        const std::uint8_t* Source = nullptr;
        const LElement* Owner = nullptr;
        std::vector<std::uint64_t> Bits;  // kTicksKept values, 32 a word, by tick modulo
    };
    struct RemovalWatch;

    bool Current(const LCircuit& circuit) const;
    void Rebuild(LCircuit& circuit);
    void Sample();

    bool recording_ = false;
    std::uint64_t first_ = 0;
    std::uint64_t end_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<Trace> traces_;
    // Connection IDs the user added, in that order.
    std::vector<std::int32_t> added_;
    // What the traces were looked up in; their sources are valid only while Current holds.
    const LCircuit* circuit_ = nullptr;
    std::size_t clocksAndLamps_ = 0;
    bool stale_ = true;
    // The circuit's removal notice reaches this history only while it lives.
    std::shared_ptr<TimingHistory*> self_;
};
}  // namespace ww
