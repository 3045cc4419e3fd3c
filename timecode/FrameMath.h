#pragma once

#include "config/SettingStruct.h"
#include "base/TimeCode.h"

#include <QtGlobal>

// The calculator's arithmetic on times of day, kept as plain milliseconds
// since midnight so every step can be checked without a clock or a thread.
// It wraps exactly like QTime::addMSecs and QTime::msecsTo.
namespace FrameMath {

constexpr int MSecsPerDay = 86400000;

// Frame within the second for the millisecond m (0 .. 999) at a whole
// rate. Integer division truncates, so a frame starts at the first
// millisecond that reaches it.
constexpr int frameFromMillisecond(int type, int ms)
{
    switch (type) {
    case Fps24: return ms * 24 / 1000;
    case Fps25: return ms / 40;
    default: return ms * 30 / 1000;
    }
}

// The first millisecond of its second that gives this frame, at a whole rate.
constexpr int frameStartMillisecond(int type, int frame)
{
    const int fps = framesPerSecond(type);
    return (frame * 1000 + fps - 1) / fps;
}

// Drop-frame runs at 30000/1001 frames a second and keeps its labels near
// the clock by leaving out labels 0 and 1 at the start of every minute but
// every tenth: ten minutes hold 17982 frames, a day 2589408.
constexpr int DropFramesPerMinute = 1798;
constexpr int DropFramesPerTenMinutes = 17982;
constexpr int DropFramesPerDay = 144 * DropFramesPerTenMinutes;

// Frames in a day of labels, 00:00:00:00 up to 23:59:59 and its last frame.
constexpr int framesPerDay(int type)
{
    return type == Fps30Drop ? DropFramesPerDay : 86400 * framesPerSecond(type);
}

// Frames counted from 00:00:00:00 at the time t (t = 0 is the first
// millisecond of frame 0). Not limited to a day: at drop-frame the clock's
// last 86.4 ms of a day lie beyond the day's last label.
constexpr int frameAt(int type, int ms)
{
    if (type == Fps30Drop)
        return int(qint64(ms) * 30 / 1001);
    return ms / 1000 * framesPerSecond(type) + frameFromMillisecond(type, ms % 1000);
}

// The first millisecond that gives this frame (frame 0 .. framesPerDay):
// frames start on whole milliseconds, the drop-frame ones on the first
// millisecond at or after their exact instant, so no error adds up.
constexpr int frameStart(int type, int frame)
{
    if (type == Fps30Drop)
        return int((qint64(frame) * 1001 + 29) / 30);
    const int fps = framesPerSecond(type);
    return frame / fps * 1000 + frameStartMillisecond(type, frame % fps);
}

// The label of frame 0 .. framesPerDay - 1.
constexpr TimeCode labelOf(int type, int frame)
{
    const int fps = framesPerSecond(type);
    int counted = frame; // frame number as if no label were left out
    if (type == Fps30Drop) {
        const int inTen = frame % DropFramesPerTenMinutes;
        counted += 18 * (frame / DropFramesPerTenMinutes);
        if (inTen >= 1800)
            counted += 2 * ((inTen - 1800) / DropFramesPerMinute + 1);
    }
    const int seconds = counted / fps;
    TimeCode value;
    value.Frame = quint8(counted % fps);
    value.Seconds = quint8(seconds % 60);
    value.Minute = quint8(seconds / 60 % 60);
    value.Hour = quint8(seconds / 3600);
    value.Type = quint8(type);
    return value;
}

// Whether drop-frame leaves this label out: frames 0 and 1 of second 0 of
// every minute but every tenth. Every label exists at the other rates.
constexpr bool isLeftOut(int type, int minute, int second, int frame)
{
    return type == Fps30Drop && second == 0 && frame < 2 && minute % 10 != 0;
}

// The frame whose label this is, or of the next label that exists when
// drop-frame leaves it out (00:01:00;00 and ;01 are frame 1800, that of
// 00:01:00;02). -1 when the fields are no label at this rate.
constexpr int frameOfLabel(int type, int hour, int minute, int second, int frame)
{
    const int fps = framesPerSecond(type);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || frame < 0
        || frame >= fps)
        return -1;
    if (isLeftOut(type, minute, second, frame))
        frame = 2;
    const int minutes = hour * 60 + minute;
    const int counted = (minutes * 60 + second) * fps + frame;
    return type == Fps30Drop ? counted - 2 * (minutes - minutes / 10) : counted;
}

constexpr qint64 NanosPerMSec = 1000000;
constexpr qint64 NanosPerDay = qint64(86400000) * NanosPerMSec;

// How long a count (a place, the free counter) takes through all the labels
// of a day before it wraps to 00:00:00:00: a day, at drop-frame 86.4 ms less.
constexpr qint64 countedDayNanos(int type)
{
    return type == Fps30Drop ? qint64(DropFramesPerDay) * 1001 * NanosPerMSec / 30 : NanosPerDay;
}

// The value shown and sent at the time t. At drop-frame the clock's day
// outlasts its labels by 86.4 ms; they hold the day's last label.
constexpr TimeCode timeCodeAt(int msOfDay, int type)
{
    const int frame = frameAt(type, msOfDay);
    return labelOf(type, frame < framesPerDay(type) ? frame : framesPerDay(type) - 1);
}

// The millisecond at which the value shown at msOfDay next changes: where
// the next frame starts, or MSecsPerDay after the day's last label.
constexpr int nextFrameStart(int type, int msOfDay)
{
    const int next = frameAt(type, msOfDay) + 1;
    return next < framesPerDay(type) ? frameStart(type, next) : MSecsPerDay;
}

// Nanoseconds from the time t (in nanoseconds, less than dayNanos) until
// the value next changes: the next frame start, the end of the day of
// dayNanos (where the count wraps) or, when endMs is 0 or more, the first
// millisecond past that end code, whichever comes first.
constexpr qint64 nanosToNextChange(int type, qint64 nanosOfDay, int endMs, qint64 dayNanos = NanosPerDay)
{
    const int ms = int(nanosOfDay / NanosPerMSec);
    qint64 next = qint64(nextFrameStart(type, ms)) * NanosPerMSec;
    if (next > dayNanos)
        next = dayNanos;
    if (endMs >= ms && qint64(endMs + 1) * NanosPerMSec < next)
        next = qint64(endMs + 1) * NanosPerMSec;
    return next - nanosOfDay;
}

// Nanoseconds from start to now wrapped into one day (of dayNanos), as
// elapsedSince.
constexpr qint64 elapsedNanosSince(qint64 start, qint64 now, qint64 dayNanos = NanosPerDay)
{
    const qint64 wrapped = (now - start) % dayNanos;
    return wrapped < 0 ? wrapped + dayNanos : wrapped;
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

// Where a count that reads this label (or, at drop-frame, the next label
// that exists) begins: the first millisecond of its frame. -1 when the
// fields are no label at this rate.
constexpr int timeOfLabel(int type, int hour, int minute, int second, int frame)
{
    const int number = frameOfLabel(type, hour, minute, second, frame);
    return number < 0 ? -1 : frameStart(type, number);
}

// Where a place ends: the first millisecond of the end code's frame 0 (at
// drop-frame of the next label when that one is left out). The place runs
// until a millisecond past it. -1 when the end code is no time of day.
inline int endCodeOf(const SettingStructItem &item, int type)
{
    return timeOfLabel(type, item.EndHour, item.EndMinute, item.EndSeconds, 0);
}

// Whether a place running at t has passed its end code: later by at least one
// millisecond. An end code that is no time of day is never reached.
inline bool isPastEndCode(int msOfDay, const SettingStructItem &item, int type)
{
    const int end = endCodeOf(item, type);
    return end >= 0 && msOfDay > end;
}

// Where a place starts; a start code that is no time of day starts at 00:00:00.
inline int startCodeOf(const SettingStructItem &item, int type)
{
    const int start = timeOfLabel(type, item.StartHour, item.StartMinute, item.StartSeconds, 0);
    return start >= 0 ? start : 0;
}

} // namespace FrameMath
