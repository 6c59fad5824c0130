// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValuePool.h"

#include <algorithm>
#include <utility>

// Reuses the byte freed last, otherwise takes the next of the newest chunk; full chunks are never
// resized, so references stay valid.
std::uint8_t& ValuePool::Take(std::uint8_t initial) {
    std::uint8_t* p;
    if (!free_.empty()) {
        p = free_.back();
        free_.pop_back();
    } else {
        if (used_ == kChunk) {
            chunks_.push_back(std::make_unique<std::uint8_t[]>(kChunk));
            used_ = 0;
        }
        p = chunks_.back().get() + used_++;
    }
    *p = initial;
    return *p;
}

void ValuePool::Reset(std::uint8_t value) {
    // Free bytes take the value too: Take sets a byte before it is handed out again.
    std::vector<std::pair<std::uint8_t*, std::uint8_t>> kept;
    kept.reserve(kept_.size());
    for (std::uint8_t* p : kept_) {
        kept.emplace_back(p, *p);
    }
    for (const auto& chunk : chunks_) {
        std::fill_n(chunk.get(), kChunk, value);
    }
    for (const auto& [p, v] : kept) {
        *p = v;
    }
}
