#pragma once

#include "base/SpscRing.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// A lock-free ring from one writing thread to one reading thread whose
// writer can void, at once, everything it handed in that the reader has not
// taken yet: what was prepared ahead for a run of frames that a locate or a
// pause ended. Each value carries the number of the writer's run; a cancel
// starts a new run and tells the reader the first run that still counts.
template <typename T, std::size_t Capacity>
class CancellableRing
{
public:
    // Writer. False when the ring is full: the value is not taken.
    bool push(const T &value) { return ring.push(Entry{value, iRun}); }
    // Writer: values handed in before this are void.
    void cancelPending() { iFirstValidRun.store(++iRun, std::memory_order_release); }

    // Reader: the oldest value that is not void, or null; onVoid() is
    // called for each void one it takes out on the way. Stays valid until
    // pop().
    template <typename OnVoid>
    const T *front(OnVoid onVoid)
    {
        while (const Entry *pEntry = ring.front()) {
            // After the ring's value: a cancel that came before it is seen.
            if (pEntry->iRun >= iFirstValidRun.load(std::memory_order_acquire))
                return &pEntry->value;
            onVoid();
            ring.pop();
        }
        return nullptr;
    }
    // Reader, after front() returned a value.
    void pop() { ring.pop(); }

private:
    struct Entry
    {
        T value;
        std::uint32_t iRun = 0;
    };

    SpscRing<Entry, Capacity> ring;
    std::atomic<std::uint32_t> iFirstValidRun{0};
    std::uint32_t iRun = 0; // the writer's
};
