/*
 * Predicts the frame after a given one by turning its label into a frame number of the day, adding
 * one and turning the result back into a label.
 */
#include "app/core/FramePrediction.h"

#include "base/NextFrame.h"
#include "timecode/FrameMath.h"

TimeCode nextFrameOfCalculator(const TimeCode &value, std::int64_t *pNanosToNext)
{
    const int type = value.Type;
    const int frame = isValidTimeCodeFormat(type)
                          ? FrameMath::frameOfLabel(type, value.Hour, value.Minute, value.Seconds, value.Frame)
                          : -1;
    if (frame < 0 || FrameMath::isLeftOut(type, value.Minute, value.Seconds, value.Frame))
        return nominalNextFrame(value, pNanosToNext);
    // Frames start on whole milliseconds, as the calculator counts them.
    const int next = frame + 1;
    // next is not wrapped yet, so the distance stays positive at midnight. Only the label below
    // wraps, at 25 fps from 2160000 to 0.
    if (pNanosToNext)
        *pNanosToNext = qint64(FrameMath::frameStart(type, next) - FrameMath::frameStart(type, frame))
                        * FrameMath::NanosPerMSec;
    return FrameMath::labelOf(type, next % FrameMath::framesPerDay(type));
}
