/*
 * Converts between time code values and libltc's LTC frames, in both directions, without keeping
 * any state.
 */
#include "ltc/LtcFrameCode.h"

#include <cstring>

namespace LtcFrameCode {

LTC_TV_STANDARD standardOf(int type)
{
    switch (type) {
    case Fps24: return LTC_TV_FILM_24;
    case Fps25: return LTC_TV_625_50;
    // Fps30Drop and any other type not named above land here.
    default: return LTC_TV_525_60;
    }
}

LTCFrame frameOf(const TimeCode &value)
{
    LTCFrame frame;
    ltc_frame_reset(&frame);
    // Before the digits: the parity counts the flag too.
    frame.dfbit = value.Type == Fps30Drop ? 1 : 0;
    SMPTETimecode time{};
    // Five characters and the terminating null make the six bytes.
    std::memcpy(time.timezone, "+0000", 6);
    time.hours = value.Hour;
    time.mins = value.Minute;
    time.secs = value.Seconds;
    time.frame = value.Frame;
    ltc_time_to_frame(&frame, &time, standardOf(value.Type), 0);
    return frame;
}

TimeCode valueOf(const LTCFrame &frame, int type)
{
    SMPTETimecode time{};
    // libltc takes a non-const pointer, so the caller's frame is read through a copy.
    LTCFrame copy = frame;
    ltc_frame_to_time(&time, &copy, 0);
    TimeCode value;
    value.Hour = time.hours;
    value.Minute = time.mins;
    value.Seconds = time.secs;
    value.Frame = time.frame;
    value.Type = quint8(type);
    return value;
}

} // namespace LtcFrameCode
