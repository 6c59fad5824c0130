// SPDX-License-Identifier: GPL-3.0-or-later
#include "Positions.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace ww::cli {
// Sorts a copy of a role list by Y, then X, then ID, and maps each switch and lamp to a name
// numbered by its index in that order.
std::vector<LGate*> InReadingOrder(const LCircuit::RoleList& gates) {
    std::vector<LGate*> v(gates.begin(), gates.end());
    std::sort(v.begin(), v.end(), [](const LGate* a, const LGate* b) {
        return std::tie(a->Y, a->X, a->ID) < std::tie(b->Y, b->X, b->ID);
    });
    return v;
}

std::unordered_map<const LGate*, std::string> PositionNames(const LCircuit& c) {
    std::unordered_map<const LGate*, std::string> names;
    for (const auto& [gates, prefix] :
         {std::pair{&c.Switches(), "IN"}, {&c.OutputLamps(), "OUT"}}) {
        const std::vector<LGate*> order = InReadingOrder(*gates);
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Indexes start at 0 and names at 1, so order[0] of the switches becomes IN1.
            names.emplace(order[i], prefix + std::to_string(i + 1));
        }
    }
    return names;
}
}  // namespace ww::cli
