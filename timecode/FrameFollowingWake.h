#pragma once

#include <cstdint>

// The instants of a wake that follows the frames: a grid of one wake a
// frame period, anchored a little after a frame's due instant, so that a
// periodic kernel timer can carry it without being armed frame by frame.
// The kernel's period is whole nanoseconds where the frames' is not, and
// the wall clock that system time follows may be slewed against the
// monotonic one; the grid is kept while it lands within a window after each
// due instant and anchored anew when it does not.
class FrameFollowingWake
{
public:
    // A grid point lands this long after the due instant or later, so that
    // the calculator, waking at the instant, has handed its value over ...
    static constexpr std::int64_t EarliestAfterDue = 500000;
    // ... and no later than this.
    static constexpr std::int64_t LatestAfterDue = 3000000;
    // A new grid starts here after a due instant, well inside the window.
    static constexpr std::int64_t AnchorAfterDue = 1500000;

    bool isSet() const { return iPeriod > 0; }
    void clear() { iPeriod = 0; }

    // The grid's first wake is the frame after the one due at iDueNanos.
    void anchor(std::int64_t iDueNanos, std::int64_t iPeriodNanos)
    {
        iFirst = iDueNanos + iPeriodNanos + AnchorAfterDue;
        iPeriod = iPeriodNanos;
    }

    std::int64_t firstWake() const { return iFirst; }
    std::int64_t period() const { return iPeriod; }

    // Whether a grid of this period has a point within the window after the
    // frame due at iDueNanos (the grid runs on backwards for this).
    bool follows(std::int64_t iDueNanos, std::int64_t iPeriodNanos) const
    {
        if (!isSet() || iPeriodNanos != iPeriod)
            return false;
        return pointAtOrAfter(iDueNanos + EarliestAfterDue) - iDueNanos <= LatestAfterDue;
    }

    // The first wake after iNowNanos; 0 when no grid is set. The timer's
    // first expiry is its first wake.
    std::int64_t nextAfter(std::int64_t iNowNanos) const
    {
        if (!isSet())
            return 0;
        return iNowNanos < iFirst ? iFirst : pointAtOrAfter(iNowNanos + 1);
    }

private:
    std::int64_t pointAtOrAfter(std::int64_t at) const
    {
        const std::int64_t offset = at - iFirst;
        const std::int64_t periods = offset >= 0 ? (offset + iPeriod - 1) / iPeriod : -(-offset / iPeriod);
        return iFirst + periods * iPeriod;
    }

    std::int64_t iFirst = 0;
    std::int64_t iPeriod = 0;
};
