#pragma once

#include <cstdint>

// One reading of JACK's clock (microseconds, cut) between two of the
// monotonic clock (nanoseconds).
struct JackClockReading
{
    std::int64_t iBeforeNanos = 0;
    std::uint64_t iJackUsecs = 0;
    std::int64_t iAfterNanos = 0;

    std::int64_t spreadNanos() const { return iAfterNanos - iBeforeNanos; }
    // The monotonic clock minus JACK's, in nanoseconds. JACK's microseconds
    // are cut, not rounded: its instant lies half a microsecond later.
    std::int64_t monotonicMinusJackNanos() const
    {
        return iBeforeNanos + spreadNanos() / 2 - (std::int64_t(iJackUsecs) * 1000 + 500);
    }

    // One reading: monotonicNanos() on both sides of jackUsecs().
    template <typename Monotonic, typename Jack> static JackClockReading around(Monotonic monotonicNanos, Jack jackUsecs)
    {
        JackClockReading one;
        one.iBeforeNanos = monotonicNanos();
        one.iJackUsecs = jackUsecs();
        one.iAfterNanos = monotonicNanos();
        return one;
    }

    // The tightest of iCount readings: a thread stopped between the two
    // reads of one moves its offset by up to half the stop.
    static const JackClockReading &tightest(const JackClockReading *pReadings, int iCount)
    {
        const JackClockReading *pBest = pReadings;
        for (int i = 1; i < iCount; ++i) {
            if (pReadings[i].spreadNanos() < pBest->spreadNanos())
                pBest = &pReadings[i];
        }
        return *pBest;
    }

    // Reads readClocks() iCount times (at most 8) and gives the tightest.
    template <typename ReadClocks> static JackClockReading best(ReadClocks readClocks, int iCount = 4)
    {
        JackClockReading readings[8];
        const int n = iCount < 1 ? 1 : iCount > 8 ? 8 : iCount;
        for (int i = 0; i < n; ++i)
            readings[i] = readClocks();
        return tightest(readings, n);
    }
};
