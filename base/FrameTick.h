#pragma once

#include "base/FrameMath.h"
#include "base/TimeCode.h"

#include <cstdint>

// One frame of the calculator's grid, as every output and the display get
// it: the label, where the frame stands on the grid and when it begins. The
// frames after it follow from it alone (next()), so an output that must be
// ahead of time (MIDI time code's first quarter frame, LTC's audio) works
// them out by the same arithmetic as the calculator, not by its own.
//
// The grid's frame n begins at its origin (the start of 00:00:00:00 of the
// day shown) plus n periods. The calculator's grid has the rate's own
// period and an origin of its mode (the clock's midnight, the start of a
// count); a source that is followed may one day set both.
struct FrameTick
{
    // A frame that comes further than this from the instant the grid gave
    // it is on another grid: the computer's clock was set under system
    // time. Less (a clock slewed by the network time service) is the same
    // grid.
    static constexpr std::int64_t GridToleranceNanos = 1000000000 / 120;

    TimeCode value;              // the label; value.Type is the rate
    std::int64_t iIndex = 0;     // frames since the grid's origin: 0 .. FrameMath::framesPerDay - 1
    std::int64_t iDueNanos = 0;  // when the frame begins, on the monotonic clock
    FramePeriod period = framePeriodOf(Fps24);

    // The grid's origin, on the monotonic clock.
    constexpr std::int64_t originNanos() const { return iDueNanos - period.offsetOf(iIndex); }

    // When the frame after this one begins.
    constexpr std::int64_t nextDueNanos() const { return originNanos() + period.offsetOf(iIndex + 1); }

    // The frame after this one on the same grid: through midnight, and
    // across the labels drop-frame leaves out.
    constexpr FrameTick next() const
    {
        const int type = value.Type;
        const std::int64_t index = (iIndex + 1) % FrameMath::framesPerDay(type);
        return FrameTick{FrameMath::labelOf(type, int(index)), index, nextDueNanos(), period};
    }

    // Whether later is the frame after this one, on this grid.
    constexpr bool isFollowedBy(const FrameTick &later) const
    {
        const FrameTick expected = next();
        const std::int64_t offset = later.iDueNanos - expected.iDueNanos;
        return later.value == expected.value && offset <= GridToleranceNanos && offset >= -GridToleranceNanos;
    }
};
