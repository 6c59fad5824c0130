// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceEngine.h"

#include <algorithm>

#include "model/Assert.h"
#include "model/CirObj.h"

namespace ww::reference {

// Propagates changes through a circuit in waves, starting from its clocks or its switches.
// Propagate evaluates the whole current wave, then compares each output with its saved value and
// passes the changed ones to FollowFrom. That walks the wires until it meets inputs, and Schedule
// puts their owners into the next wave. The buffers are members shared by these methods and reused
// between runs, so a run must finish before another starts.
void Engine::PropagateFromClocks() {
    wave_.assign(circuit_.Clocks().begin(), circuit_.Clocks().end());
    Propagate();
}

void Engine::PropagateFromSwitches() {
    wave_.assign(circuit_.Switches().begin(), circuit_.Switches().end());
    Propagate();
}

// Queues an element at most once per wave: if two of its inputs change, the second call finds the
// current stamp and does nothing. The ID must lie within stamps_, which Propagate sizes
// beforehand.
void Engine::Schedule(LGate* gate) {
    std::uint32_t& stamp = stamps_[static_cast<std::size_t>(gate->ID)];
    if (stamp != waveStamp_) {
        stamp = waveStamp_;
        nextWave_.push_back(gate);
    }
}

void Engine::Propagate() {
    // Identifiers of the circuits this runs on are small and positive: they index the stamps.
    WW_ASSERT(circuit_.LastID >= 0);
    if (stamps_.size() <= static_cast<std::size_t>(circuit_.LastID)) {
        stamps_.resize(static_cast<std::size_t>(circuit_.LastID) + 1, 0);
    }
    circuit_.WaveCount = 0;
    while (!wave_.empty()) {
        ++circuit_.WaveCount;
        // Stops a circuit that never settles. WaveCount is then kWaveLimit + 1, and the wave still
        // waiting is dropped.
        if (circuit_.WaveCount > LCircuit::kWaveLimit) {
            break;
        }
        ++waveStamp_;
        // When the counter wraps to 0, old stamps could match again and keep elements out of a
        // wave. Zero is reserved for "not scheduled yet", so counting restarts at 1.
        if (waveStamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            waveStamp_ = 1;
        }
        nextWave_.clear();
        snapshot_.clear();
        const std::size_t n = wave_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 16 < n) {
                __builtin_prefetch(wave_[i + 16]);
            }
            if (i + 8 < n) {
                for (const LConnection* pin : wave_[i + 8]->Inputs()) {
                    __builtin_prefetch(pin);
                }
                for (const LConnection* pin : wave_[i + 8]->Outputs()) {
                    __builtin_prefetch(pin);
                }
            }
            LGate* g = wave_[i];
            // Old output values are saved in wave order before Evaluate can change them; the
            // second loop reads them back in the same order.
            for (const LConnection* pin : g->Outputs()) {
                snapshot_.push_back(pin->Value);
            }
            g->Evaluate();
        }
        circuit_.EvaluationCount += n;
        std::size_t at = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 4 < n) {
                for (const LConnection* pin : wave_[i + 4]->Outputs()) {
                    for (const LWire* w : pin->Wires()) {
                        __builtin_prefetch(w);
                    }
                }
            }
            if (i + 2 < n) {
                for (const LConnection* pin : wave_[i + 2]->Outputs()) {
                    for (const LWire* w : pin->Wires()) {
                        __builtin_prefetch(w->First == pin ? w->Second : w->First);
                    }
                }
            }
            LGate* g = wave_[i];
            if (g->IsOutputLamp) {
                // The outputs of a lamp are not followed, but their saved values must still be
                // skipped, or later elements would be compared with the wrong entries.
                at += g->Outputs().size();
                continue;
            }
            for (LConnection* pin : g->Outputs()) {
                if (pin->Value != snapshot_[at++]) {
                    FollowFrom(pin);
                }
            }
        }
        wave_.swap(nextWave_);
    }
    wave_.clear();
    nextWave_.clear();
}

void Engine::FollowFrom(LConnection* c) {
    if (c->IsInput) {
        Schedule(c->Owner);
        return;
    }
    stack_.clear();
    LConnection* from = c;
    std::size_t next = 0;
    for (;;) {
        const auto wires = from->Wires();
        const std::size_t count = wires.size();
        if (next < count) {
            if (next + 8 < count) {
                __builtin_prefetch(wires[next + 8]);
            }
            if (next + 4 < count) {
                const LWire* w = wires[next + 4];
                __builtin_prefetch(w->First == from ? w->Second : w->First);
            }
            // The index moves on before the descent, so the frame saved below resumes at the
            // following wire: going down wire 0 saves 1. A null result ends this branch.
            LConnection* d = wires[next++]->Transfer(*from);
            if (d == nullptr) {
                continue;
            }
            if (d->IsInput) {
                Schedule(d->Owner);
                continue;
            }
            stack_.push_back({from, next});
            from = d;
            next = 0;
            continue;
        }
        if (stack_.empty()) {
            return;
        }
        from = stack_.back().c;
        next = stack_.back().next;
        stack_.pop_back();
    }
}

}  // namespace ww::reference
