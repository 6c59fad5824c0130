// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

// Memory for the items of one circuit. Items made one after another lie next to one another,
// which keeps a propagation walk through neighbouring items in cache; freed blocks are reused
// for items of the same size.
class ItemArena {
  public:
    ItemArena() = default;
    ItemArena(const ItemArena&) = delete;
    ItemArena& operator=(const ItemArena&) = delete;

    void* Allocate(std::size_t size);
    void Free(void* p, std::size_t size);
    // The bytes of the items that live now.
    std::size_t InUse() const { return inUse_; }

  private:
    static constexpr std::size_t kAlign = 16;
    static constexpr std::size_t kChunk = 256 * 1024;
    // A large circuit's items take chunks of this size, each in one page where the system
    // offers pages so large: a walk over many items then misses the address cache far less.
    static constexpr std::size_t kLargeChunk = 2 * 1024 * 1024;
    static constexpr std::size_t kSmallChunks = 8;
    static constexpr std::size_t kBuckets = 64;  // blocks up to 1 KiB are pooled by size

    struct FreeChunk {
        void operator()(std::byte* p) const;
    };
    std::vector<std::unique_ptr<std::byte[], FreeChunk>> chunks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t inUse_ = 0;
    std::array<std::vector<void*>, kBuckets> free_{};
};
