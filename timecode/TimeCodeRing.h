#pragma once

#include "base/TimeCode.h"

#include <atomic>

// The last values of one writing thread for one reading thread, in order,
// without a lock: the writer never waits for the reader. A reader that falls
// more than Capacity values behind loses the oldest ones, never the newest.
class TimeCodeRing
{
public:
    static constexpr quint64 Capacity = 64;

    // Writer only.
    void push(const TimeCode &value)
    {
        const quint64 index = written.load(std::memory_order_relaxed);
        values[index % Capacity].store(tagOf(index) | value.packed(), std::memory_order_release);
        written.store(index + 1);
    }

    // Reader only: calls receive(value) for every value not read yet, oldest
    // first. Returns how many were lost to a writer that went round.
    template <typename Receive>
    quint64 drain(Receive receive)
    {
        quint64 lost = 0;
        const quint64 end = written.load();
        if (end - read > Capacity) {
            lost += end - Capacity - read;
            read = end - Capacity;
        }
        for (; read < end; ++read) {
            const quint64 slot = values[read % Capacity].load(std::memory_order_acquire);
            // The writer went round while we read: that value is gone.
            if ((slot & TagMask) != tagOf(read)) {
                ++lost;
                continue;
            }
            receive(TimeCode::unpacked(slot));
        }
        return lost;
    }

private:
    // Five bytes of value below, the low 24 bits of the write count above.
    static constexpr int TagShift = TimeCode::PackedBits;
    static constexpr quint64 TagMask = ~((quint64(1) << TagShift) - 1);

    static quint64 tagOf(quint64 index) { return (index + 1) << TagShift; }

    std::atomic<quint64> values[Capacity] = {};
    std::atomic<quint64> written{0};
    quint64 read = 0;
};
