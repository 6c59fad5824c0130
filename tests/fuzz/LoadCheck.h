// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ww::fuzz {
// Loads the bytes as a circuit file and checks what every input must give: either a complete
// load or one of the loader's error texts, a consistent container either way, and for a complete
// load a saved copy that loads back to the same bytes. Then propagates and draws the result.
// Returns an empty string when all holds, otherwise what broke.
std::string CheckLoad(const std::uint8_t* data, std::size_t size);
}  // namespace ww::fuzz
