// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class CirReader;
class CirWriter;

namespace ww {
// The State field of switches and clocks in circuit files: 0 or 1, anything else is a damaged
// file (there is no picture for it).
void WriteSourceState(CirWriter& w, std::uint8_t state);
std::uint8_t ReadSourceState(CirReader& r);
}  // namespace ww
