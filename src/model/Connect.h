// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

#include "Element.h"
#include "IntrusiveList.h"
#include "WireRefs.h"

class LGate;
class LWire;

// Logic values carried by a connection.
inline constexpr std::uint8_t kLow = 0;
inline constexpr std::uint8_t kHigh = 1;
inline constexpr std::uint8_t kUndriven = 255;

// A point carrying one logic value: an element's pin, a junction, or a wire's loose end.
class LConnection : public LElement {
  public:
    // Kept in the circuit's value pool beside the values of the other connections.
    std::uint8_t& Value;
    LGate* Owner = nullptr;
    bool IsInput = false;
    bool IsJunction = false;
    // When set, a reset of connection values makes the value undriven again. Only an element's
    // constructor clears it: the circuit takes note as the element joins it.
    bool Resettable = true;

    LConnection* AsConnection() final { return this; }
    const LConnection* AsConnection() const final { return this; }

    std::span<LWire* const> Wires() const { return wires_.View(); }
    void AddWire(LWire* wire) { wires_.push_back(wire); }
    // Removes the first occurrence.
    void DetachWire(LWire* wire);

    void SetValue(std::uint8_t v) { Value = v; }
    void SetPosition(std::int32_t x, std::int32_t y) {
        X = x;
        Y = y;
    }
    void SetDragOrigin(std::int32_t x, std::int32_t y) {
        DragX = x;
        DragY = y;
    }
    // Within 3 pixels in both axes.
    bool HitTest(std::int32_t x, std::int32_t y) const;

    void DrawDot(Canvas& canvas, int offX, int offY, bool ghost) const;
    // The dot lies wholly outside.
    bool DotUnseen(const Sight& sight) const {
        return sight.Hides(static_cast<long long>(X) - 2, static_cast<long long>(Y) - 2,
                           static_cast<long long>(X) + 2, static_cast<long long>(Y) + 2);
    }
    void EraseDot(Canvas& canvas, int offX, int offY, bool ghost) const;
    void DrawWires(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const;
    void EraseWires(Canvas& canvas, int offX, int offY, bool ghost) const;
    // One step of dragging a junction; (x, y) is the pointer in client coordinates.
    void MoveGhost(Canvas& canvas, int x, int y, int offX, int offY, bool showValues);

  private:
    LConnection(LCircuit& circuit, std::uint8_t& value);
    ~LConnection() override = default;
    void Dot(Canvas& canvas, int offX, int offY, bool ghost, PenMode solidMode) const;

    std::uint32_t mark_ = 0;  // the walk or net of a netlist build that last reached it
    WireRefs wires_;
    ListHook<LConnection> hook_;
    ListHook<LConnection> unownedHook_;  // junctions and loose wire ends

    friend class LCircuit;
    friend class Netlist;
};
