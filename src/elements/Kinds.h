// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

class LCircuit;
class LGate;

// The one table of element kinds: codes, classes, pins, factories, menu items, palette
// buttons and status texts. Files depend on the codes and class names; never renumber.
struct ElementKind {
    int Code;
    const char* ClassName;
    int Inputs;
    int Outputs;
    // Makes the element through the container's factory; null for the junction and the wire.
    LGate* (*Create)(LCircuit& circuit);
    // Basic gates whose input count comes from the file.
    bool VariableInputs;
    const char* MenuItem;
    const char* MenuCaption;
    const char* PaletteButton;
    const char* Tooltip;
    const char* StatusText;
};

inline constexpr int kJunctionKind = 23;
inline constexpr int kWireKind = 24;

namespace ww::kinds {
// Every kind, in code order 1 to 39.
std::span<const ElementKind> All();
// The kind with this code, or null.
const ElementKind* Find(int code);
// The kind a file record names: its class and, for the basic gates, its stored input count
// (taken as a signed byte). Null when no element kind fits.
const ElementKind* ForRecord(std::string_view className, int storedInputs);
}  // namespace ww::kinds
