#pragma once

#include "Element.h"
#include "IntrusiveList.h"

class LConnection;

// A link between two connections; carries a value from whichever end propagation arrives at.
class LWire : public LElement {
  public:
    LConnection* First;
    LConnection* Second;

    // Detaches the wire from both ends.
    void Detach();
    // Copies from's value to the other end when they differ and returns that end; from is
    // recognised by identifier.
    LConnection* Transfer(const LConnection& from) const;

    void Draw(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const;
    void Erase(Canvas& canvas, int offX, int offY, bool ghost) const;

  private:
    LWire(LCircuit& circuit, LConnection* first, LConnection* second);
    ~LWire() override = default;
    void Route(Canvas& canvas, int offX, int offY) const;

    ListHook<LWire> hook_;

    friend class LCircuit;
};
