// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ww {
// CRC-32 of PNG chunks (reflected polynomial 0xEDB88320), continuing from crc.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// An 8-bit RGB PNG of pixels given as 0x??RRGGBB (the top byte is ignored), row by row, stride in
// pixels. The image data is compressed through zlib.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint32_t* pixels,
                                    std::ptrdiff_t stride);
}  // namespace ww
