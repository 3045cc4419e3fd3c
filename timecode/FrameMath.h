#pragma once

#include "config/SettingStruct.h"
#include "base/TimeCode.h"

#include <QtGlobal>

// The calculator's arithmetic on times of day, kept as plain milliseconds
// since midnight so every step can be checked without a clock or a thread.
// It wraps exactly like QTime::addMSecs and QTime::msecsTo.
namespace FrameMath {

constexpr int MSecsPerDay = 86400000;

// Frame within the second for the millisecond m (0 .. 999). Integer division
// truncates, so a frame starts at the first millisecond that reaches it.
// "30 Drop" is a label only and counts like 30 FPS.
constexpr int frameFromMillisecond(int type, int ms)
{
    switch (type) {
    case Fps24: return ms * 24 / 1000;
    case Fps25: return ms / 40;
    default: return ms * 30 / 1000;
    }
}

// The first millisecond of its second that gives this frame.
constexpr int frameStartMillisecond(int type, int frame)
{
    const int fps = framesPerSecond(type);
    return (frame * 1000 + fps - 1) / fps;
}

// The millisecond of the day (up to MSecsPerDay) at which the value shown
// at msOfDay next changes: where the next frame starts.
constexpr int nextFrameStart(int type, int msOfDay)
{
    const int second = msOfDay / 1000 * 1000;
    const int frame = frameFromMillisecond(type, msOfDay % 1000) + 1;
    return second + (frame < framesPerSecond(type) ? frameStartMillisecond(type, frame) : 1000);
}

constexpr qint64 NanosPerMSec = 1000000;
constexpr qint64 NanosPerDay = qint64(86400000) * NanosPerMSec;

// Nanoseconds from the time of day t (in nanoseconds) until the value next
// changes: the next frame start or, when endMs is 0 or more, the first
// millisecond past that end code, whichever comes first.
constexpr qint64 nanosToNextChange(int type, qint64 nanosOfDay, int endMs)
{
    const int ms = int(nanosOfDay / NanosPerMSec);
    int next = nextFrameStart(type, ms);
    if (endMs >= ms && endMs + 1 < next)
        next = endMs + 1;
    return qint64(next) * NanosPerMSec - nanosOfDay;
}

// Nanoseconds from start to now wrapped into one day, as elapsedSince.
constexpr qint64 elapsedNanosSince(qint64 start, qint64 now)
{
    const qint64 wrapped = (now - start) % NanosPerDay;
    return wrapped < 0 ? wrapped + NanosPerDay : wrapped;
}

// a + n wrapped into one day, as QTime::addMSecs.
constexpr int addMSecs(int msOfDay, qint64 n)
{
    const qint64 wrapped = (qint64(msOfDay) + n) % MSecsPerDay;
    return int(wrapped < 0 ? wrapped + MSecsPerDay : wrapped);
}

// b - a without wrapping (negative when b is earlier), as QTime::msecsTo.
constexpr int msecsTo(int a, int b)
{
    return b - a;
}

// Time since start, wrapped into one day, so a count that runs through
// midnight keeps going instead of turning negative.
constexpr int elapsedSince(int start, int now)
{
    return addMSecs(0, msecsTo(start, now));
}

// Milliseconds since midnight, or -1 when the fields are no time of day
// (records read from the store are not range checked).
constexpr int msecsOfDay(int hour, int minute, int second)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return -1;
    return ((hour * 60 + minute) * 60 + second) * 1000;
}

// The value shown and sent for the time t of type `type`.
constexpr TimeCode timeCodeAt(int msOfDay, int type)
{
    const int seconds = msOfDay / 1000;
    TimeCode value;
    value.Frame = quint8(frameFromMillisecond(type, msOfDay % 1000));
    value.Seconds = quint8(seconds % 60);
    value.Minute = quint8(seconds / 60 % 60);
    value.Hour = quint8(seconds / 3600);
    value.Type = quint8(type);
    return value;
}

// Whether a place running at t has passed its end code: later by at least one
// millisecond. An end code that is no time of day is never reached.
inline bool isPastEndCode(int msOfDay, const SettingStructItem &item)
{
    const int end = msecsOfDay(item.EndHour, item.EndMinute, item.EndSeconds);
    return end >= 0 && msOfDay > end;
}

// Where a place starts; a start code that is no time of day starts at 00:00:00.
inline int startCodeOf(const SettingStructItem &item)
{
    const int start = msecsOfDay(item.StartHour, item.StartMinute, item.StartSeconds);
    return start >= 0 ? start : 0;
}

} // namespace FrameMath
