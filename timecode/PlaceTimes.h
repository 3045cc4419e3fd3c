#pragma once

#include "base/FrameMath.h"
#include "config/SettingStruct.h"

#include <cstdint>

// Where a place's count starts and ends, in nanoseconds of the count: its
// start and end codes are labels at the rate (at drop-frame a code that is
// left out is the next label that exists). Records read from the store are
// not range checked.
namespace PlaceTimes {

// Where a place starts; a start code that is no time of day starts at 00:00:00.
inline std::int64_t startOf(const SettingStructItem &item, int type)
{
    const std::int64_t start = FrameMath::timeOfLabel(type, item.StartHour, item.StartMinute, item.StartSeconds, 0);
    return start >= 0 ? start : 0;
}

// The start of the end code's frame 0, or -1 when the end code is no time
// of day.
inline std::int64_t endCodeOf(const SettingStructItem &item, int type)
{
    return FrameMath::timeOfLabel(type, item.EndHour, item.EndMinute, item.EndSeconds, 0);
}

// From where a place has passed its end code: a millisecond into the end
// code's frame, so that frame goes out. -1: never.
inline std::int64_t endOf(const SettingStructItem &item, int type)
{
    const std::int64_t end = endCodeOf(item, type);
    return end < 0 ? -1 : end + FrameMath::NanosPerMSec;
}

inline bool isPastEnd(std::int64_t nanosOfDay, const SettingStructItem &item, int type)
{
    const std::int64_t end = endOf(item, type);
    return end >= 0 && nanosOfDay >= end;
}

} // namespace PlaceTimes
