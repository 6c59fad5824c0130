#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Connect.h"
#include "Element.h"
#include "IntrusiveList.h"

struct Picture;

// Base of every element that can be placed: its pins, its pictures, its evaluation rule.
class LGate : public LElement {
  public:
    bool IsClock = false;
    bool IsOutputLamp = false;
    bool IsSwitch = false;
    std::int8_t InputCount;
    std::int8_t OutputCount;

    const std::vector<LConnection*>& Inputs() const { return inputs_; }
    const std::vector<LConnection*>& Outputs() const { return outputs_; }
    const std::vector<const Picture*>& Pictures() const { return pictures_; }
    const std::vector<const Picture*>& GhostPictures() const { return ghostPictures_; }

    // Pin i; an index outside the list throws std::out_of_range.
    LConnection* Input(int i) const { return inputs_.at(static_cast<std::size_t>(i)); }
    LConnection* Output(int i) const { return outputs_.at(static_cast<std::size_t>(i)); }
    const Picture& GetPicture(int i) const { return *pictures_.at(static_cast<std::size_t>(i)); }
    const Picture& GetGhostPicture(int i) const {
        return *ghostPictures_.at(static_cast<std::size_t>(i));
    }

    // The class name stored in circuit files.
    virtual const char* ClassName() const = 0;
    // ID, X, Y, then the identifiers of the input pins and of the output pins.
    void Write(CirWriter& w) const override;
    void Read(CirReader& r) override;

    // Computes the outputs from the inputs (and the element's own state); follows no wire.
    virtual void Evaluate() = 0;
    virtual void Draw(Canvas& canvas, int offX, int offY, bool ghost) const;
    virtual void Erase(Canvas& canvas, int offX, int offY, bool ghost) const;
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
    ~LGate() override = default;

    // Which picture of the lists shows the element now.
    virtual int PictureIndex() const { return 0; }
    // Appends the named picture and its ghost twin; the first pair sets Width and Height.
    void AddPictures(std::string_view name);

    std::uint8_t In(int i) const { return inputs_[static_cast<std::size_t>(i)]->Value; }
    // An input read for arithmetic: undriven counts as -1.
    int InSigned(int i) const { return static_cast<std::int8_t>(In(i)); }
    std::uint8_t Out(int i) const { return outputs_[static_cast<std::size_t>(i)]->Value; }
    void SetOut(int i, std::uint8_t v) { outputs_[static_cast<std::size_t>(i)]->Value = v; }
    void PlaceInput(int i, std::int32_t dx, std::int32_t dy) {
        inputs_[static_cast<std::size_t>(i)]->SetPosition(X + dx, Y + dy);
    }
    void PlaceOutput(int i, std::int32_t dx, std::int32_t dy) {
        outputs_[static_cast<std::size_t>(i)]->SetPosition(X + dx, Y + dy);
    }
    // The pin rows of the basic gates: inputs spread down the left edge, the output on the
    // right edge at row 7.
    void PlaceGatePins();

  private:
    void ReleasePins(LCircuit& circuit);

    std::vector<LConnection*> inputs_;
    std::vector<LConnection*> outputs_;
    std::vector<const Picture*> pictures_;
    std::vector<const Picture*> ghostPictures_;
    ListHook<LGate> hook_;
    ListHook<LGate> roleHook_;     // clocks, switches or lamps
    std::uint32_t waveStamp_ = 0;  // the wave this element was last scheduled for

    friend class LCircuit;
};
