// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ww::cli {
// CRC-32 of PNG chunks (reflected polynomial 0xEDB88320), continuing from crc.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
// Adler-32 of a zlib stream, continuing from adler.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

// An 8-bit RGB PNG of pixels given as 0x??RRGGBB (the top byte is ignored), row by row, stride in
// pixels. The image data is deflated with stored blocks only.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint32_t* pixels,
                                    std::ptrdiff_t stride);
}  // namespace ww::cli
