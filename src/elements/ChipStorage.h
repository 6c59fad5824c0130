// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The contents of the RAM and PROM chips: 16 words of 4 cells, column 0 the most significant
// bit. A cell holds 0 or 1, or -1 where a write took an undriven input; as a pin value it gives
// its low byte.
namespace ww {
inline constexpr int kChipWords = 16;
inline constexpr int kChipBits = 4;
using ChipStorage = std::array<std::array<std::int16_t, kChipBits>, kChipWords>;

// The word that address bits A0 .. A3 (read signed, so undriven counts as -1) name, or -1 when
// they name none.
inline int ChipWord(int a0, int a1, int a2, int a3) {
    const int a = a0 + 2 * a1 + 4 * a2 + 8 * a3;
    return a >= 0 && a < kChipWords ? a : -1;
}
}  // namespace ww
