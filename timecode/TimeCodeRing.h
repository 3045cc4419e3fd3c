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
        values[index % Capacity].store(tagOf(index) | pack(value), std::memory_order_release);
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
            receive(unpack(slot));
        }
        return lost;
    }

private:
    // Five bytes of value below, the low 24 bits of the write count above.
    static constexpr int TagShift = 40;
    static constexpr quint64 TagMask = ~((quint64(1) << TagShift) - 1);

    static quint64 tagOf(quint64 index) { return (index + 1) << TagShift; }
    static quint64 pack(const TimeCode &v)
    {
        return quint64(v.Frame) | quint64(v.Seconds) << 8 | quint64(v.Minute) << 16 | quint64(v.Hour) << 24
               | quint64(v.Type) << 32;
    }
    static TimeCode unpack(quint64 slot)
    {
        return TimeCode{quint8(slot), quint8(slot >> 8), quint8(slot >> 16), quint8(slot >> 24), quint8(slot >> 32)};
    }

    std::atomic<quint64> values[Capacity] = {};
    std::atomic<quint64> written{0};
    quint64 read = 0;
};
