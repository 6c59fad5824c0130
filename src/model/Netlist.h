// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class LCircuit;
class LConnection;
class LGate;

// The circuit compiled for propagation: small element records over one array of pointers to
// the pins' value bytes, evaluation by a switch on a kind code, and each output's walk laid
// out once in its depth-first order. The values themselves stay in the connections (the
// circuit's value pool), so whatever reads or sets them outside a pass sees the same bytes.
// Built from the item graph and then kept in step with local edits: the circuit reports each
// element added or going and each connection whose wires changed, and the next pass patches
// only the walks of the nets those touched.
class Netlist {
  public:
    void Build(const LCircuit& circuit);

    // While built: an element just made (its pins without wires yet, or with them), and one
    // about to go, before its pins do.
    void AddElement(LGate* gate);
    void RemoveElement(const LGate* gate);
    // While built, after a wire between a and b was made or removed: their nets change. False
    // when the edits since the last pass are better left to a full build.
    bool NetsChanged(LConnection* a, LConnection* b);
    // Whether anything was reported since the last build or patch.
    bool Changed() const { return changed_; }
    // Brings the walks of the changed nets up to date before a pass; false when a full build
    // is due instead.
    bool Patch();

    // A pass from these elements (in this order), counting into waveCount (from 0) and
    // evaluations as the circuit's passes do.
    void Run(const std::vector<std::uint32_t>& first, std::int32_t& waveCount,
             std::uint64_t& evaluations);

  private:
    enum class Op : std::uint8_t {
        And,
        Nand,
        Or,
        Nor,
        Xor,
        Xnor,
        Not,
        Source,
        Lamp,
        JK,
        D,
        RS,
        ClockedRS,
        Other,
        Unlinked  // a link's only: no link
    };

    struct Element {
        Op op;
        bool lamp;
        bool early;   // one output, and that one early (below)
        bool direct;  // its outputs but main wired to nothing, main early and its walk compiled
        bool sink;    // a lamp of one input: its evaluation reaches nothing but its state
        std::uint8_t inputs;
        std::uint8_t outputs;
        std::uint8_t main;
        std::uint32_t pins;   // first of its pins in pins_, inputs then outputs
        std::uint32_t walks;  // first of its outputs' walks in walks_
        std::uint8_t* state;  // a source's or a lamp's State
        LGate* gate;          // a flip-flop's stored state; evaluated through it for Other
    };
    static_assert(sizeof(Element) == 32);

    // One step of a compiled walk: the value a wire carries the walk's value into, how many
    // steps beyond this one belong to the part of the net reached through it, and the element
    // to schedule when it is an input pin (index + 1, or 0; kSink set for a sink).
    static constexpr std::uint32_t kSink = 1u << 31;
    struct Step {
        std::uint8_t* value;
        std::uint32_t skip;
        std::uint32_t target;
    };

    // An output's walk: compiled, or, for a net that is no tree from this pin, walked from the
    // pin through the item graph. A pin that no other output's walk can reach holds from its
    // element's evaluation to the follow step what the evaluation left, so whether it changed
    // is known at once (early).
    struct Walk {
        std::uint32_t first;
        std::uint32_t count;
        std::uint8_t* value;
        LConnection* pin;  // null once its element is gone
        bool compiled;
        bool early;
        bool queued;  // in dirty_
    };

    // A direct element whose main output reaches at most two input pins, each through a wire
    // of its own: a wave of such elements alone runs from these records, without the lists.
    // A source, a NOT or a basic gate of at most two inputs is evaluated from here too (op Other
    // for the rest, evaluated through their records). The pins are held as offsets from one base
    // (linkBase_) so that two records share a cache line; an element whose pins lie too far
    // from it is not linked.
    struct alignas(32) Link {
        union {
            std::int32_t in[2];
            std::uint8_t* state;  // a source's State, which lies with its element
        };
        std::int32_t out;
        std::int32_t to[2];       // the input pins reached
        std::uint32_t target[2];  // their elements
        Op op = Op::Unlinked;
        std::uint8_t inputs;
        std::uint8_t steps;
        std::uint8_t sinks;  // bit j set when target j is a sink
    };
    static_assert(sizeof(Link) == 32);

    // An output to follow in this wave's follow step: when not yet decided, only if its value
    // then differs from old, the value before its element's evaluation.
    struct Pending {
        const Walk* walk;
        std::uint8_t old;
        bool decided;
    };

    // Where a wave's scheduling stands. Kept in locals while a wave runs: every value written
    // is a byte store, which the compiler must assume could change any member.
    //
    // A sink reached while a wave follows is evaluated at once instead of in the next wave: it
    // would read the last value written to its pin, and it passes nothing on. It still counts
    // in the next wave (absorbed), which then runs even with no element listed. The last wave
    // the limit lets run lists its sinks, which are then never evaluated.
    struct Scheduler {
        std::uint32_t* stamps;
        std::uint32_t stamp;
        std::uint32_t* end;  // of the next wave
        const Element* elements;
        std::uint32_t absorbed;  // sinks evaluated for the next wave
        bool absorb;
        void Add(std::uint32_t index) {
            if (stamps[index] != stamp) {
                stamps[index] = stamp;
                *end++ = index;
            }
        }
        void Absorb(std::uint32_t index, std::uint8_t v) {
            *elements[index].state = v;
            if (stamps[index] != stamp) {
                stamps[index] = stamp;
                ++absorbed;
            }
        }
        // A step's target, its pin just set to v.
        void Reach(std::uint32_t target, std::uint8_t v) {
            if ((target & kSink) != 0 && absorb) {
                Absorb((target & ~kSink) - 1, v);
            } else {
                Add((target & ~kSink) - 1);
            }
        }
    };

    static bool IsSink(const LGate* g);
    Element Record(LGate* g);
    // Walks the net from c (connections but input pins) with mark, adding its live outputs'
    // walks to outputs; returns the connections and wires looked at.
    std::size_t VisitNet(LConnection* c, std::uint32_t mark, std::vector<std::uint32_t>& outputs);
    bool MarksLeft(std::size_t n) const { return marks_ <= UINT32_MAX - n; }
    void CompactSteps();
    void FindEarlyPins();
    void Classify(Element& e);
    void Relink(std::uint32_t element);
    void SinksAlone(std::int32_t& waves, std::uint32_t& stamp);
    // Where a pass stands between two waves.
    struct PassState {
        std::uint32_t* wave;
        std::uint32_t* next;
        std::size_t size;
        std::int32_t waves;
        std::uint32_t stamp;
        std::uint64_t evaluated;
    };
    void LinkedWaves(PassState& pass);
    static bool AllLinked(const Link* links, const std::uint32_t* wave, std::size_t size);
    Scheduler FollowThroughItems(LConnection* c, Scheduler sched);
    // Lays out the walk from pin if the net it reaches is a tree; false otherwise.
    bool Compile(LConnection* pin, std::uint32_t mark, std::size_t budget);

    std::vector<Element> elements_;
    std::vector<Link> links_;
    std::uintptr_t linkBase_ = 0;        // set by the first link after a build
    std::vector<std::uint32_t> stamps_;  // the wave each element was last scheduled for
    std::vector<std::uint8_t*> pins_;
    std::vector<Walk> walks_;
    std::vector<Step> steps_;
    std::uint32_t marks_ = 0;

    // Patching: the walks whose nets changed since the last pass, the work that took (wires
    // looked at, and for a patch the walks laid out times their nets' size), and what the
    // patches left behind.
    std::vector<std::uint32_t> dirty_;
    bool changed_ = false;
    std::size_t patchWork_ = 0;
    std::size_t patchBudget_ = 0;
    std::size_t deadElements_ = 0;
    std::size_t deadSteps_ = 0;
    struct NetGroup {
        std::uint32_t first;  // in netWalks_
        std::uint32_t count;
    };
    std::vector<NetGroup> netGroups_;
    std::vector<std::uint32_t> netWalks_;
    std::vector<Step> compactSteps_;

    // Reused by every pass, so a warm pass allocates nothing. Each holds room for every
    // element (or output) once, which is the most a wave can have.
    std::vector<std::uint32_t> wave_;
    std::vector<std::uint32_t> nextWave_;
    std::vector<Pending> pending_;
    std::vector<std::uint8_t> olds_;  // a linked wave's outputs before its evaluations
    struct Frame {
        LConnection* c;
        std::size_t next;
    };
    std::vector<Frame> stack_;
    struct BuildFrame {
        LConnection* c;
        const void* via;  // the wire it was reached through
        std::size_t next;
        std::uint32_t step;
    };
    std::vector<BuildFrame> buildStack_;
    std::vector<LConnection*> netStack_;
    std::vector<std::uint32_t> netOutputs_;
    std::uint32_t waveStamp_ = 0;
};
