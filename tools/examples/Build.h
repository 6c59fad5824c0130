// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CirObj.h"

// Small steps for building circuits in code: the examples and the golden test circuits.
namespace ww::build {

inline LConnection* Junction(LCircuit& c, int x, int y) {
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(x, y);
    return j;
}

// The element with its top-left corner at (x, y).
template <class T>
T* At(T* element, int x, int y) {
    element->Place(x, y, false);
    return element;
}

}  // namespace ww::build
