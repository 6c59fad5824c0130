// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValuePool.h"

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
