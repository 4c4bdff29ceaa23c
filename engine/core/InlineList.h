// A short list of plain values held in its owner, for the many small lists of a hot loop: a
// list of its own on the heap would cost an indirection at every look and a cache miss at every
// copy. A list that ever needs more than `N` moves to the heap and stays there.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T, std::size_t N>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    InlineList() = default;
    InlineList(const InlineList& other) { assign(other.begin(), other.end()); }
    InlineList& operator=(const InlineList& other) {
        if (this == &other) return *this;
        if (other.count <= N && store == items.data()) {
            // The whole room at once: a copy of a known size takes a few moves, where one of
            // however many are held would be a call.
            for (std::size_t i = 0; i < N; ++i) items[i] = other.store[i];
            count = other.count;
        } else {
            assign(other.begin(), other.end());
        }
        return *this;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() { return store; }
    T* end() { return store + count; }
    const T* begin() const { return store; }
    const T* end() const { return store + count; }
    T& operator[](std::size_t i) { return store[i]; }
    const T& operator[](std::size_t i) const { return store[i]; }
    T& back() { return store[count - 1]; }

    void clear() { count = 0; }
    void push_back(const T& value) {
        if (count == room) Grow(count + 1);
        store[count++] = value;
    }
    // Keeps the first `n` (no more than it holds).
    void truncate(std::size_t n) { count = std::min(count, n); }
    template <class It>
    void assign(It first, It last) {
        const auto n = static_cast<std::size_t>(last - first);
        if (n > room) Grow(n);
        std::copy(first, last, store);
        count = n;
    }
    void assign(std::size_t n, const T& value) {
        if (n > room) Grow(n);
        std::fill_n(store, n, value);
        count = n;
    }

private:
    void Grow(std::size_t least) {
        const std::size_t bigger = std::max(least, 2 * room);
        auto moved = std::make_unique<T[]>(bigger);
        std::copy(begin(), end(), moved.get());
        heap = std::move(moved);
        store = heap.get();
        room = bigger;
    }

    std::array<T, N> items{};
    std::unique_ptr<T[]> heap;  // none until more than N were ever held
    T* store = items.data();
    std::size_t count = 0, room = N;
};

}  // namespace engine
