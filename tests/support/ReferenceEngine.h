// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class LCircuit;
class LConnection;
class LGate;

namespace ww::reference {

// Propagation by walking the item graph itself: waves of elements, each output that changed
// followed depth first through the wires in list order. Kept as the yardstick that the
// circuit's own engine is compared with, result for result and for speed. It counts into the
// circuit's WaveCount and EvaluationCount as the circuit's own passes do.
class Engine {
  public:
    explicit Engine(LCircuit& circuit) : circuit_(circuit) {}

    void PropagateFromClocks();
    void PropagateFromSwitches();

  private:
    void Propagate();
    void FollowFrom(LConnection* c);
    void Schedule(LGate* gate);

    LCircuit& circuit_;
    std::vector<LGate*> wave_;
    std::vector<LGate*> nextWave_;
    std::vector<std::uint8_t> snapshot_;
    struct Frame {
        LConnection* c;
        std::size_t next;
    };
    std::vector<Frame> stack_;
    // The wave each element was last scheduled for, by identifier.
    std::vector<std::uint32_t> stamps_;
    std::uint32_t waveStamp_ = 0;
};

}  // namespace ww::reference
