// SPDX-License-Identifier: GPL-3.0-or-later
#include "Signals.h"

#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "model/CirObj.h"

namespace ww {
// Built by appending, as GCC 12 misreads "S" + std::to_string(...) at -O3.
std::string SignalName(char prefix, std::int32_t id) {
    std::string name(1, prefix);
    name += std::to_string(id);
    return name;
}

std::vector<Signal> ClockAndLampSignals(const LCircuit& circuit) {
    std::vector<Signal> signals;
    for (const LGate* g : circuit.Gates()) {
        if (g->IsClock) {
            // The downcast is unchecked and rests on IsClock being set only on LClockGate objects.
            // The address taken points into the gate itself, so the list must be dropped or
            // rebuilt once that gate is removed.
            signals.push_back(
                {SignalName('C', g->ID), &static_cast<const LClockGate*>(g)->State, g});
        } else if (g->IsOutputLamp) {
            // Elements that are neither clock nor lamp give no column.
            signals.push_back(
                {SignalName('L', g->ID), &static_cast<const LOutputGate*>(g)->State, g});
        }
    }
    return signals;
}
}  // namespace ww
