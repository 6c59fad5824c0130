// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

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
            // The step reads the current item's own link, which erase() clears: erasing that item
            // first would end the walk early, so advance before erasing.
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

    // The item must not be linked through this hook already, since its old links are overwritten
    // without mending its neighbours.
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

    // The item must be in this list. With A, B, C, erasing B sets A's Next to C and C's Prev to A.
    // An unlinked item has two null links, so it would pass for the sole member and clear head_
    // and tail_.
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

// The items of a list that pass a test, in list order, gathered by two walks in from its ends.
// One walk through a long list waits on each item's link before it can load the next; several
// gatherings stepped in turn overlap the cache misses of all their walks.
template <class T, ListHook<T> T::*Hook, class Test>
class Gathering {
  public:
    // Where most items pass, as in a save, room for them all is made at once: growing a long
    // list of them step by step would copy it and fault in fresh pages each time.
    Gathering(const IntrusiveList<T, Hook>& list, Test test, bool mostPass = false)
        : front_(list.front()), back_(list.back()), left_(list.size()), test_(test) {
        if (mostPass) {
            passed_.reserve(list.size());
            passedFromBack_.reserve(list.size() / 2 + 1);
        }
    }

    // Looks at the next item from each end; false once every item has been looked at.
    bool Step() {
        if (left_ > 0) {
            if (test_(front_)) {
                passed_.push_back(front_);
            }
            front_ = IntrusiveList<T, Hook>::Next(front_);
            --left_;
        }
        if (left_ > 0) {
            if (test_(back_)) {
                passedFromBack_.push_back(back_);
            }
            back_ = IntrusiveList<T, Hook>::Prev(back_);
            --left_;
        }
        return left_ > 0;
    }
    // After the last step.
    std::vector<const T*> Passed() && {
        passed_.insert(passed_.end(), passedFromBack_.rbegin(), passedFromBack_.rend());
        return std::move(passed_);
    }

  private:
    const T* front_;
    const T* back_;
    std::size_t left_;
    Test test_;
    std::vector<const T*> passed_;
    std::vector<const T*> passedFromBack_;
};

// Steps the gatherings together until every one has looked at all its items.
template <class... Gatherings>
void GatherAll(Gatherings&... gatherings) {
    for (bool more = true; more;) {
        more = (static_cast<int>(gatherings.Step()) | ...) != 0;
    }
}

// The first item of a list that passes a test, looked for from both ends at once for the same
// reason; null when none does.
template <class T, ListHook<T> T::*Hook, class Test>
T* FirstIn(const IntrusiveList<T, Hook>& list, Test test) {
    T* front = list.front();
    T* back = list.back();
    T* fromBack = nullptr;
    for (std::size_t left = list.size(); left > 0;) {
        if (test(front)) {
            return front;
        }
        front = IntrusiveList<T, Hook>::Next(front);
        if (--left == 0) {
            break;
        }
        // The walk from the back meets ever earlier items.
        if (test(back)) {
            fromBack = back;
        }
        back = IntrusiveList<T, Hook>::Prev(back);
        --left;
    }
    return fromBack;
}
