#pragma once

#include <cstdint>
#include <cstring>

// One MIDI message due at an instant of the monotonic clock. Small and
// trivially copyable, so it travels through lock-free rings by value.
struct MidiEvent
{
    static constexpr int MaxSize = 10; // a full-frame message

    std::int64_t iDueNanos = 0;
    std::uint8_t iSize = 0;
    std::uint8_t bytes[MaxSize] = {};

    static MidiEvent of(std::int64_t iDueNanos, const std::uint8_t *pBytes, int iSize)
    {
        MidiEvent event;
        event.iDueNanos = iDueNanos;
        event.iSize = std::uint8_t(iSize < MaxSize ? iSize : MaxSize);
        std::memcpy(event.bytes, pBytes, event.iSize);
        return event;
    }

    bool operator==(const MidiEvent &other) const
    {
        return iDueNanos == other.iDueNanos && iSize == other.iSize
               && std::memcmp(bytes, other.bytes, iSize) == 0;
    }
};
