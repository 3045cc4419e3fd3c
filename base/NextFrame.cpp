/*
 * Steps a label on by carrying frames into seconds, minutes and hours, with 23 hours wrapping to
 * 0, and gives the frame's length cut down to whole nanoseconds.
 */
#include "base/NextFrame.h"

namespace {
constexpr std::int64_t NanosPerSecond = 1000000000;
} // namespace

std::int64_t nominalFrameNanos(int type)
{
    switch (type) {
    case Fps24: return NanosPerSecond / 24;
    case Fps25: return NanosPerSecond / 25;
    // Multiplied before dividing, so the fraction is not lost early: 33366666 ns.
    case Fps30Drop: return NanosPerSecond * 1001 / 30000;
    default: return NanosPerSecond / 30;
    }
}

TimeCode nominalNextFrame(const TimeCode &value, std::int64_t *pNanosToNext)
{
    if (pNanosToNext)
        *pNanosToNext = nominalFrameNanos(value.Type);
    TimeCode next = value;
    if (++next.Frame < framesPerSecond(value.Type))
        return next;
    next.Frame = 0;
    // At drop-frame 00:00:59;29 goes to 00:01:00;02, but 00:09:59;29 to 00:10:00;00.
    if (++next.Seconds == 60) {
        next.Seconds = 0;
        if (++next.Minute == 60) {
            next.Minute = 0;
            if (++next.Hour == 24)
                next.Hour = 0;
        }
        // Drop-frame labels skip frames 0 and 1 at each minute but every tenth.
        if (value.Type == Fps30Drop && next.Minute % 10 != 0)
            next.Frame = 2;
    }
    return next;
}
