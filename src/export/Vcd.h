// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ww {
// Writes a run as a Value Change Dump (IEEE 1364): the tick number as an integer variable, then
// one single-bit wire per signal, one time unit per tick.
class VcdWriter {
  public:
    VcdWriter(std::ostream& out, const std::string& version, std::span<const std::string> names);

    // The values of every signal at this tick (0, 1, 255 for undriven); only changes are
    // written after the first sample.
    void Sample(std::uint64_t tick, std::span<const std::uint8_t> values);

  private:
    std::ostream& out_;
    std::vector<std::string> codes_;  // codes_[0] is the tick's
    std::vector<std::uint8_t> last_;
    bool first_ = true;
};
}  // namespace ww
