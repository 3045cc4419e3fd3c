#pragma once

#include <chrono>
#include <cstdint>

#if defined(__unix__) || defined(__APPLE__)
#include <time.h>
#endif

// The system's own clocks, read without Qt and without allocating: the
// monotonic one, on which every frame instant and audio period is placed,
// and the wall clock's instant. Code that may run under a test's clock
// reads the time through Clock (timecode/) instead; these are for what
// always runs on the system's (wake timers, JACK, ALSA).
namespace SystemTime {

constexpr std::int64_t NanosPerSecond = 1000000000;

// Never set, never stepped.
inline std::int64_t monotonicNanos()
{
#if defined(__unix__) || defined(__APPLE__)
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) == 0)
        return std::int64_t(now.tv_sec) * NanosPerSecond + now.tv_nsec;
#endif
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nanoseconds since 1970 (UTC): follows the computer's clock when it is set.
inline std::int64_t realtimeNanos()
{
#if defined(__unix__) || defined(__APPLE__)
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) == 0)
        return std::int64_t(now.tv_sec) * NanosPerSecond + now.tv_nsec;
#endif
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace SystemTime
