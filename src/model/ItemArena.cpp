// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemArena.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = true;  // let the sanitizer see every item on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPlainHeap = true;
#else
constexpr bool kPlainHeap = false;
#endif
#else
constexpr bool kPlainHeap = false;
#endif
}  // namespace

// Tries, in order, a freed block of the rounded size, the global heap for anything larger than a
// small chunk, and the unused end of the current chunk.
void* ItemArena::Allocate(std::size_t size) {
    inUse_ += size;
    if (kPlainHeap) {
        return ::operator new(size);
    }
    // 40 bytes become 48, bucket 3; whole multiples of 16 keep next_ aligned for the block after.
    size = (size + kAlign - 1) / kAlign * kAlign;
    const std::size_t bucket = size / kAlign;
    if (bucket < kBuckets && !free_[bucket].empty()) {
        void* p = free_[bucket].back();
        free_[bucket].pop_back();
        return p;
    }
    if (size > kChunk) {
        return ::operator new(size);
    }
    // A new chunk abandons the old one's tail, but blocks already handed out stay put.
    if (left_ < size) {
        const bool large = chunks_.size() >= kSmallChunks;
        const std::size_t bytes = large ? kLargeChunk : kChunk;
        // Aligning a large chunk to its own size lets one huge page cover it.
        auto* chunk =
            static_cast<std::byte*>(std::aligned_alloc(large ? kLargeChunk : kAlign, bytes));
        if (chunk == nullptr) {
            throw std::bad_alloc();
        }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (large) {
            madvise(chunk, bytes, MADV_HUGEPAGE);
        }
#endif
        chunks_.emplace_back(chunk);
        next_ = chunk;
        left_ = bytes;
    }
    void* p = next_;
    next_ += size;
    left_ -= size;
    return p;
}

// The size must equal the one passed to Allocate: it selects the bucket and tells heap blocks from
// pieces of a chunk, which cannot be released singly.
void ItemArena::Free(void* p, std::size_t size) {
    inUse_ -= size;
    if (kPlainHeap) {
        ::operator delete(p);
        return;
    }
    size = (size + kAlign - 1) / kAlign * kAlign;
    const std::size_t bucket = size / kAlign;
    if (size > kChunk) {
        ::operator delete(p);
    } else if (bucket < kBuckets) {
        free_[bucket].push_back(p);
    }
}

void ItemArena::FreeChunk::operator()(std::byte* p) const {
    // Memory from aligned_alloc must go back through free, not delete[].
    std::free(p);
}
