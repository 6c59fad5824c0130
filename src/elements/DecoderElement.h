// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "model/CirObj.h"
#include "model/Gate.h"

// BCD-to-decimal decoder: inputs A, B, C, D (0 .. 3) of weights 1, 2, 4, 8; outputs "9" .. "0"
// (0 .. 9), so output j is 1 for the digit 9 - j. Codes 10 .. 15 set no output. Undriven inputs
// count as -1, and a negative sum acts as code 0.
class LDecoderElement : public LGate {
  public:
    // Row e (0 .. 9) has its 1 in column 9 - e; row 10, for codes above 9, is all 0.
    static constexpr std::array<std::array<std::int16_t, 10>, 11> CodeTable = [] {
        std::array<std::array<std::int16_t, 10>, 11> t{};
        for (std::size_t e = 0; e < 10; ++e) {
            t[e][9 - e] = 1;
        }
        return t;
    }();

    const char* ClassName() const override { return "LDecoderElement"; }
    void Evaluate() override;
    void Place(std::int32_t x, std::int32_t y, bool centred) override;

  private:
    explicit LDecoderElement(LCircuit& circuit);
    friend class LCircuit;
};

inline auto LCircuit::NewDecoder() {
    return NewElement<LDecoderElement>();
}
