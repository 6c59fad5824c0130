// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

class LWire;

// The wires attached to one connection, in attachment order. Most pins carry a single wire,
// which is kept inline, so a propagation walk reaches it without another memory access.
class WireRefs {
  public:
    WireRefs() = default;
    WireRefs(const WireRefs&) = delete;
    WireRefs& operator=(const WireRefs&) = delete;
    ~WireRefs() {
        if (capacity_ > 1) {
            delete[] heap_;
        }
    }

    std::span<LWire* const> View() const { return {Data(), size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    LWire* operator[](std::size_t i) const { return Data()[i]; }
    LWire* front() const { return Data()[0]; }

    void push_back(LWire* w) {
        if (size_ == capacity_) {
            Grow();
        }
        Data()[size_++] = w;
    }

    // Removes the first occurrence, keeping the order of the rest.
    void erase_first(LWire* w) {
        LWire** d = Data();
        LWire** end = d + size_;
        LWire** at = std::find(d, end, w);
        if (at == end) {
            return;
        }
        std::move(at + 1, end, at);
        --size_;
    }

    // Puts the wires in the order of their ranks, rank(wire) each.
    template <class Rank>
    void SortBy(Rank rank) {
        std::stable_sort(Data(), Data() + size_,
                         [&rank](LWire* a, LWire* b) { return rank(a) < rank(b); });
    }

  private:
    LWire** Data() { return capacity_ > 1 ? heap_ : &one_; }
    LWire* const* Data() const { return capacity_ > 1 ? heap_ : &one_; }
    void Grow() {
        const std::uint32_t capacity = capacity_ * 2;
        auto* heap = new LWire*[capacity];
        std::copy(Data(), Data() + size_, heap);
        if (capacity_ > 1) {
            delete[] heap_;
        }
        heap_ = heap;
        capacity_ = capacity;
    }

    union {
        LWire* one_ = nullptr;
        LWire** heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
};
