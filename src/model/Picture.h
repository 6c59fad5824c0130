// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A plain pixel bitmap, 0x00RRGGBB per pixel, row by row. Element pictures are negatives: a light
// figure on black, shown on the sheet by an inverting copy.
struct Picture {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    Picture() = default;
    Picture(std::string name, int width, int height)
        : Name(std::move(name)),
          Width(width),
          Height(height),
          Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
    void Set(int x, int y, std::uint32_t rgb) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) {
            Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                   static_cast<std::size_t>(x)] = rgb;
        }
    }
};
