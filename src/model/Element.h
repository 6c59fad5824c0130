// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Canvas.h"

class ItemArena;
class LCircuit;
class LConnection;
class LGate;
class CirReader;
class CirWriter;

// Where an item that has not been placed yet sits.
inline constexpr std::int32_t kUnplaced = -5000;

// Root of every item of a circuit. Only LCircuit makes and destroys items.
class LElement {
  public:
    LElement(const LElement&) = delete;
    LElement& operator=(const LElement&) = delete;

    std::int32_t ID;
    std::int32_t X = kUnplaced;
    std::int32_t Y = kUnplaced;
    std::int32_t DragX = 0;
    std::int32_t DragY = 0;
    std::int32_t Width = 2;
    std::int32_t Height = 2;

    // What the item is, without a cast's lookup: a selection mixes elements and junctions.
    virtual LGate* AsGate() { return nullptr; }
    virtual const LGate* AsGate() const { return nullptr; }
    virtual LConnection* AsConnection() { return nullptr; }
    virtual const LConnection* AsConnection() const { return nullptr; }

    // ID, X, Y as three integers; the label is never stored.
    virtual void Write(CirWriter& w) const;
    virtual void Read(CirReader& r);

    // An empty text removes the label.
    void SetLabel(std::string text);
    const std::string& GetLabel() const;
    bool HasLabel() const { return labelText_ != nullptr; }

    // Band selection: rect is in client coordinates; the item's box must lie strictly inside.
    bool InRect(const Rect& rect, int offX, int offY) const;

  protected:
    explicit LElement(LCircuit& circuit);
    virtual ~LElement() = default;

    // Items live in their circuit's arena; a small header before each remembers where.
    static void* operator new(std::size_t size, ItemArena& arena);
    static void operator delete(void* p, ItemArena& arena);
    static void operator delete(void* p);

  private:
    // Few items carry a label; keeping it out of line keeps every item small.
    std::unique_ptr<std::string> labelText_;

    friend class LCircuit;
};
