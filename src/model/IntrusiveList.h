// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <iterator>

// Links embedded in an item, so that a list keeps creation order and drops any item in O(1).
template <class T>
struct ListHook {
    T* Prev = nullptr;
    T* Next = nullptr;
};

template <class T, ListHook<T> T::*Hook>
class IntrusiveList {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        explicit Iterator(T* p) : p_(p) {}
        T* operator*() const { return p_; }
        Iterator& operator++() {
            p_ = (p_->*Hook).Next;
            return *this;
        }
        bool operator==(const Iterator& o) const { return p_ == o.p_; }
        bool operator!=(const Iterator& o) const { return p_ != o.p_; }

      private:
        T* p_ = nullptr;
    };

    IntrusiveList() = default;
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(nullptr); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    T* front() const { return head_; }
    T* back() const { return tail_; }
    // The item's neighbours in the list; null at the ends.
    static T* Next(const T* item) { return (item->*Hook).Next; }
    static T* Prev(const T* item) { return (item->*Hook).Prev; }

    void push_back(T* item) {
        ListHook<T>& h = item->*Hook;
        h.Prev = tail_;
        h.Next = nullptr;
        if (tail_ != nullptr) {
            (tail_->*Hook).Next = item;
        } else {
            head_ = item;
        }
        tail_ = item;
        ++size_;
    }

    bool contains(const T* item) const { return (item->*Hook).Prev != nullptr || head_ == item; }

    // Before next, or last when next is null.
    void insert_before(T* next, T* item) {
        if (next == nullptr) {
            push_back(item);
            return;
        }
        ListHook<T>& h = item->*Hook;
        ListHook<T>& n = next->*Hook;
        h.Prev = n.Prev;
        h.Next = next;
        if (n.Prev != nullptr) {
            (n.Prev->*Hook).Next = item;
        } else {
            head_ = item;
        }
        n.Prev = item;
        ++size_;
    }

    void erase(T* item) {
        ListHook<T>& h = item->*Hook;
        if (h.Prev != nullptr) {
            (h.Prev->*Hook).Next = h.Next;
        } else {
            head_ = h.Next;
        }
        if (h.Next != nullptr) {
            (h.Next->*Hook).Prev = h.Prev;
        } else {
            tail_ = h.Prev;
        }
        h.Prev = nullptr;
        h.Next = nullptr;
        --size_;
    }

  private:
    T* head_ = nullptr;
    T* tail_ = nullptr;
    std::size_t size_ = 0;
};
