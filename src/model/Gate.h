// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Connect.h"
#include "Element.h"
#include "IntrusiveList.h"
#include "ItemArena.h"

struct Picture;

// Base of every element that can be placed: its pins, its pictures, its evaluation rule.
class LGate : public LElement {
  public:
    bool IsClock = false;
    bool IsOutputLamp = false;
    bool IsSwitch = false;
    std::int8_t InputCount;
    std::int8_t OutputCount;

    std::span<LConnection* const> Inputs() const { return {pins_, inputCount_}; }
    std::span<LConnection* const> Outputs() const {
        return {pins_ + inputCount_, static_cast<std::size_t>(pinCount_ - inputCount_)};
    }
    std::span<const Picture* const> Pictures() const { return {pictures_.data(), looks_}; }
    std::span<const Picture* const> GhostPictures() const { return {ghosts_.data(), looks_}; }

    // Pin i; an index outside the list throws std::out_of_range.
    LConnection* Input(int i) const { return Pin(i, 0, inputCount_); }
    LConnection* Output(int i) const { return Pin(i, inputCount_, pinCount_); }
    const Picture& GetPicture(int i) const { return *Look(pictures_, i); }
    const Picture& GetGhostPicture(int i) const { return *Look(ghosts_, i); }

    // The class name stored in circuit files.
    virtual const char* ClassName() const = 0;
    // ID, X, Y, then the identifiers of the input pins and of the output pins.
    LGate* AsGate() final { return this; }
    const LGate* AsGate() const final { return this; }
    void Write(CirWriter& w) const override;
    void Read(CirReader& r) override;

    // Computes the outputs from the inputs (and the element's own state); follows no wire.
    virtual void Evaluate() = 0;
    virtual void Draw(Canvas& canvas, int offX, int offY, bool ghost) const;
    // Drawing it (not as a ghost) would draw nothing there: it has no label and each of its
    // pictures lies wholly outside, so no picture need be looked up.
    bool Unseen(const Sight& sight) const {
        return !HasLabel() && sight.Hides(X, Y, static_cast<long long>(X) + lookWidth_,
                                          static_cast<long long>(Y) + lookHeight_);
    }
    virtual void Erase(Canvas& canvas, int offX, int offY, bool ghost) const;
    // What Erase, then Draw as a ghost, do, in one inverting copy: the normal look turned to
    // the ghost, as a selection shows it.
    void TurnToGhost(Canvas& canvas, int offX, int offY) const;
    // Sets the position (centred on (x, y) or with its top-left corner there) and lays out the
    // pins; every kind calls this first and then places its pins.
    virtual void Place(std::int32_t x, std::int32_t y, bool centred);

    // Edges included.
    bool HitTest(std::int32_t x, std::int32_t y) const;
    void SetDragOrigin(std::int32_t x, std::int32_t y, bool centred);
    void DrawWires(Canvas& canvas, int offX, int offY, bool ghost, bool showValues) const;
    void EraseWires(Canvas& canvas, int offX, int offY, bool ghost) const;
    // One step of dragging; (x, y) is the pointer in client coordinates.
    void MoveGhost(Canvas& canvas, int x, int y, int offX, int offY, bool showValues);

  protected:
    LGate(LCircuit& circuit, int inputs, int outputs);
    ~LGate() override;

    // Which picture of the lists shows the element now.
    virtual int PictureIndex() const { return 0; }
    // Appends the named picture and its ghost twin; the first pair sets Width and Height.
    void AddPictures(std::string_view name);

    std::uint8_t In(int i) const { return pins_[static_cast<std::size_t>(i)]->Value; }
    // Pin i's value byte, inputs then outputs.
    std::uint8_t& PinValue(int i) { return pins_[static_cast<std::size_t>(i)]->Value; }
    // An input read for arithmetic: undriven counts as -1.
    int InSigned(int i) const { return static_cast<std::int8_t>(In(i)); }
    std::uint8_t Out(int i) const {
        return pins_[inputCount_ + static_cast<std::size_t>(i)]->Value;
    }
    void SetOut(int i, std::uint8_t v) {
        pins_[inputCount_ + static_cast<std::size_t>(i)]->Value = v;
    }
    void PlaceInput(int i, std::int32_t dx, std::int32_t dy) {
        pins_[static_cast<std::size_t>(i)]->SetPosition(X + dx, Y + dy);
    }
    void PlaceOutput(int i, std::int32_t dx, std::int32_t dy) {
        pins_[inputCount_ + static_cast<std::size_t>(i)]->SetPosition(X + dx, Y + dy);
    }
    // The pin rows of the basic gates: inputs spread down the left edge, the output on the
    // right edge at row 7.
    void PlaceGatePins();

  private:
    static constexpr std::size_t kMaxLooks = 3;

    void ReleasePins(LCircuit& circuit);
    std::span<LConnection* const> AllPins() const { return {pins_, pinCount_}; }
    LConnection* Pin(int i, std::size_t first, std::size_t end) const {
        if (i < 0 || first + static_cast<std::size_t>(i) >= end) {
            throw std::out_of_range("pin index");
        }
        return pins_[first + static_cast<std::size_t>(i)];
    }
    const Picture* Look(const std::array<const Picture*, kMaxLooks>& list, int i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= looks_) {
            throw std::out_of_range("picture index");
        }
        return list[static_cast<std::size_t>(i)];
    }

    // The pins, inputs then outputs, in one block of the circuit's arena.
    LConnection** pins_ = nullptr;
    std::uint16_t pinCount_ = 0;
    std::uint16_t inputCount_ = 0;
    std::uint32_t netIndex_ = 0;  // its record in the circuit's netlist
    std::array<const Picture*, kMaxLooks> pictures_{};
    std::array<const Picture*, kMaxLooks> ghosts_{};
    std::size_t looks_ = 0;
    // The largest width and height among the pictures.
    std::int32_t lookWidth_ = 0;
    std::int32_t lookHeight_ = 0;
    ListHook<LGate> hook_;
    ListHook<LGate> roleHook_;  // clocks, switches or lamps
    ItemArena* arena_;

    friend class LCircuit;
    friend class Netlist;
};
