// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements/AndGate.h"
#include "elements/NotGate.h"
#include "model/CirObj.h"

namespace {

// Records the identifiers of the items the circuit says it removes, checking on the way that
// each is still whole when it is named.
struct Notices {
    // IDs in the order the notices arrive, so a test can check the sequence as well as the set.
    std::vector<std::int32_t> Ids;

    void Watch(LCircuit& c) {
        // The handler keeps this and the circuit by reference, so nothing may be removed through
        // it once either is gone.
        c.OnRemove = [this, &c](const LElement* item) {
            Ids.push_back(item->ID);
            if (const auto* wire = dynamic_cast<const LWire*>(item)) {
                // Finding the pointer in the list shows that the notice comes before the wire is
                // taken out.
                EXPECT_NE(std::find(c.Wires().begin(), c.Wires().end(), wire), c.Wires().end());
            }
        };
    }
};

}  // namespace

TEST(RemovalNotice, NamesEveryItemThatGoesAlong) {
    LCircuit c;
    Notices seen;
    seen.Watch(c);
    LNotGate* n = c.NewNotGate();        // 1, pins 2 and 3
    LAndGate* a = c.NewAndGate(2);       // 4, pins 5, 6, 7
    LConnection* j = c.NewConnection();  // 8
    j->IsJunction = true;
    c.NewWire(j, n->Input(0));             // 9
    c.NewWire(n->Output(0), a->Input(1));  // 10
    c.NewWire(j, a->Input(0));             // 11

    // Each pin is followed by the wire on it: 2 then 9, 3 then 10. Junction 8 and gate 4 stay.
    c.RemoveGate(n);
    EXPECT_EQ(seen.Ids, (std::vector<std::int32_t>{1, 2, 9, 3, 10}));

    seen.Ids.clear();
    // Wire 9 already went with the gate, so only 11 is left to go along.
    c.RemoveConnection(j);
    EXPECT_EQ(seen.Ids, (std::vector<std::int32_t>{8, 11}));

    seen.Ids.clear();
    LWire* w = c.NewWire(a->Output(0), a->Input(0));
    // Read the ID now, because the pointer is no longer valid after the removal.
    const std::int32_t id = w->ID;
    c.RemoveWire(w);
    EXPECT_EQ(seen.Ids, (std::vector<std::int32_t>{id}));
    EXPECT_EQ(c.CheckInvariants(), "");
}

TEST(RemovalNotice, SilentWithoutListenerAndWhenTheCircuitGoes) {
    std::vector<std::int32_t> ids;
    {
        LCircuit c;
        LNotGate* n = c.NewNotGate();
        c.RemoveGate(n);  // nobody listens: nothing to call
        c.NewWire(c.NewAndGate(2)->Output(0), c.NewConnection());
        // Attached last, with a gate, a junction end and a wire still present, so the destructor
        // has items it could report.
        c.OnRemove = [&ids](const LElement* item) { ids.push_back(item->ID); };
    }
    EXPECT_EQ(ids, std::vector<std::int32_t>{});
}
