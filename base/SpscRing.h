#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>

// A fixed ring from one writing thread to one reading thread, without a lock
// and without allocation after construction: a real-time reader (an audio
// callback) never waits for the writer, and the writer never waits for a
// reader that stalls; a full ring refuses the value instead.
template <typename T, std::size_t Capacity>
class SpscRing
{
    static_assert(std::is_trivially_copyable_v<T>, "values are copied as they stand");
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two keeps the indices cheap");

public:
    // Writer only. False when the ring is full: the value is not taken.
    bool push(const T &value)
    {
        const std::size_t tail = iTail.load(std::memory_order_relaxed);
        if (tail - iHead.load(std::memory_order_acquire) >= Capacity)
            return false;
        values[tail & (Capacity - 1)] = value;
        iTail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Reader only: the oldest value, or null when the ring is empty. Stays
    // valid until pop().
    const T *front() const
    {
        const std::size_t head = iHead.load(std::memory_order_relaxed);
        if (head == iTail.load(std::memory_order_acquire))
            return nullptr;
        return &values[head & (Capacity - 1)];
    }

    // Reader only, after front() returned a value.
    void pop() { iHead.store(iHead.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Either side; a moment's view.
    std::size_t size() const
    {
        return iTail.load(std::memory_order_acquire) - iHead.load(std::memory_order_acquire);
    }

private:
    T values[Capacity] = {};
    // Apart, so the writer's and the reader's index do not share a cache line.
    alignas(64) std::atomic<std::size_t> iHead{0};
    alignas(64) std::atomic<std::size_t> iTail{0};
};
