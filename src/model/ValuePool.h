// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

// The value bytes of one circuit's connections, packed together so that propagation reads the
// values of thousands of pins from a few cache lines. A byte never moves while its connection
// lives; freed bytes are handed out again.
class ValuePool {
  public:
    ValuePool() = default;
    ValuePool(const ValuePool&) = delete;
    ValuePool& operator=(const ValuePool&) = delete;

    // A byte holding the given value.
    std::uint8_t& Take(std::uint8_t initial);
    void Give(std::uint8_t& value) {
        if (!kept_.empty()) {
            kept_.erase(&value);
        }
        free_.push_back(&value);
    }
    // A byte that Reset leaves as it is, until it is given back.
    void Keep(std::uint8_t& value) { kept_.insert(&value); }
    // Every byte handed out but the kept ones takes value, in one sweep over the chunks.
    void Reset(std::uint8_t value);

  private:
    static constexpr std::size_t kChunk = 16 * 1024;
    std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
    std::size_t used_ = kChunk;  // bytes handed out of the last chunk
    std::vector<std::uint8_t*> free_;
    std::unordered_set<std::uint8_t*> kept_;
};
