#include "app/core/FramePrediction.h"

#include "mtc/MtcSchedule.h"
#include "timecode/FrameMath.h"

TimeCode nextFrameOfCalculator(const TimeCode &value, std::int64_t *pNanosToNext)
{
    const int second = FrameMath::msecsOfDay(value.Hour, value.Minute, value.Seconds);
    if (second < 0 || value.Frame >= framesPerSecond(value.Type) || !isValidTimeCodeFormat(value.Type))
        return nominalNextFrame(value, pNanosToNext);
    const int start = second + FrameMath::frameStartMillisecond(value.Type, value.Frame);
    const int next = FrameMath::nextFrameStart(value.Type, start);
    if (pNanosToNext)
        *pNanosToNext = std::int64_t(next - start) * FrameMath::NanosPerMSec;
    return FrameMath::timeCodeAt(next % FrameMath::MSecsPerDay, value.Type);
}
