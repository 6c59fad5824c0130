// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "Connect.h"
#include "Element.h"
#include "IntrusiveList.h"

// A link between two connections; carries a value from whichever end propagation arrives at.
class LWire : public LElement {
  public:
    LConnection* First;
    LConnection* Second;

    // Detaches the wire from both ends.
    void Detach();
    // Copies from's value to the other end when they differ and returns that end; from is
    // recognised by identifier.
    // Identifiers are unique within a circuit (the loader refuses repeats), so comparing the
    // connections themselves gives the same answer without reading their identifiers.
    LConnection* Transfer(const LConnection& from) const {
        if (&from == First) {
            if (First->Value != Second->Value) {
                Second->Value = First->Value;
                return Second;
            }
            return nullptr;
        }
        if (&from == Second && Second->Value != First->Value) {
            First->Value = Second->Value;
            return First;
        }
        return nullptr;
    }

    void Draw(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const;
    // The route, which keeps within the box of its ends, lies wholly outside.
    bool Unseen(const Sight& sight) const {
        return sight.Hides(std::min(First->X, Second->X), std::min(First->Y, Second->Y),
                           static_cast<long long>(std::max(First->X, Second->X)) + 1,
                           static_cast<long long>(std::max(First->Y, Second->Y)) + 1);
    }
    void Erase(Canvas& canvas, int offX, int offY, bool ghost) const;
    // Within 2 pixels of its route, ends included.
    bool HitTest(std::int32_t x, std::int32_t y) const;

  private:
    LWire(LCircuit& circuit, LConnection* first, LConnection* second);
    ~LWire() override = default;
    // The route's four corners in sheet coordinates, from the start of its drawing: three
    // segments, always horizontal or vertical.
    std::array<std::pair<std::int32_t, std::int32_t>, 4> Corners() const;
    void Route(Canvas& canvas, int offX, int offY) const;

    ListHook<LWire> hook_;

    friend class LCircuit;
};
