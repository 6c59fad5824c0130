// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

class LCircuit;
class LGate;

// A sheet's Logic and Elements menus, and the palette's pages of the same names.
enum class KindGroup { Logic, Elements };

// Where a kind's item stands in its menu: the items follow in code order, those of a submenu
// gathered in it where its first item comes.
struct MenuPlace {
    KindGroup Menu;
    // The submenu's name and caption, or null for an item straight in the menu.
    const char* Submenu = nullptr;
    const char* SubmenuCaption = nullptr;
    // The name of a separator before the item, or null for none.
    const char* SeparatorBefore = nullptr;
};

// A palette button's page and its rectangle there, in pixels.
struct PaletteCell {
    KindGroup Page;
    int X;
    int Y;
    int Width;
    int Height;
};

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
    MenuPlace InMenu;
    // In the platform's portable text ("Ctrl+D"), or null.
    const char* MenuShortcut;
    const char* PaletteButton;
    const char* Tooltip;
    PaletteCell OnPalette;
    const char* StatusText;
};

inline constexpr int kJunctionKind = 23;
inline constexpr int kWireKind = 24;

namespace ww::kinds {
// Every kind, in code order from 1.
std::span<const ElementKind> All();
// The kind with this code, or null.
const ElementKind* Find(int code);
// The kind a file record names: its class and, for the basic gates, its stored input count
// (taken as a signed byte). Null when no element kind fits.
const ElementKind* ForRecord(std::string_view className, int storedInputs);
}  // namespace ww::kinds
