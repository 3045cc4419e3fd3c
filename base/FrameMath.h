#pragma once

#include "base/TimeCode.h"

#include <cstdint>

// The frame grid in exact time and the labels on it, as plain arithmetic
// that can be checked without a clock or a thread. Frame n of a rate begins
// n periods after 00:00:00:00 (the period 1/24, 1/25, 1001/30000 or 1/30
// of a second), rounded down to the nanosecond: every frame of a rate lasts
// its period to within a nanosecond, and no error adds up.
namespace FrameMath {

constexpr std::int64_t NanosPerMSec = 1000000;
constexpr std::int64_t NanosPerDay = std::int64_t(86400) * 1000 * NanosPerMSec;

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

// Nanoseconds from the start of frame 0 to the start of frame n (n >= 0).
constexpr std::int64_t frameStart(int type, std::int64_t frame)
{
    return framePeriodOf(type).offsetOf(frame);
}

// The frame running at t nanoseconds after the start of frame 0 (t >= 0).
// Not limited to a day: at drop-frame the clock's last 86.4 ms of a day lie
// beyond the day's last label.
constexpr std::int64_t frameAt(int type, std::int64_t nanos)
{
    return framePeriodOf(type).frameAt(nanos);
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

// Where a count that reads this label (or, at drop-frame, the next label
// that exists) begins: the start of its frame. -1 when the fields are no
// label at this rate.
constexpr std::int64_t timeOfLabel(int type, int hour, int minute, int second, int frame)
{
    const int number = frameOfLabel(type, hour, minute, second, frame);
    return number < 0 ? -1 : frameStart(type, number);
}

// How long a count (a place, the free counter) takes through all the labels
// of a day before it wraps to 00:00:00:00: a day, at drop-frame 86.4 ms less.
constexpr std::int64_t countedDayNanos(int type)
{
    return frameStart(type, framesPerDay(type));
}

// The frame shown at t nanoseconds into the day (of the clock or of a
// count). At drop-frame the clock's day outlasts its labels by 86.4 ms; they
// hold the day's last label.
constexpr int frameShownAt(int type, std::int64_t nanosOfDay)
{
    const std::int64_t frame = frameAt(type, nanosOfDay);
    return int(frame < framesPerDay(type) ? frame : framesPerDay(type) - 1);
}

// The value shown and sent at t nanoseconds into the day.
constexpr TimeCode timeCodeAt(std::int64_t nanosOfDay, int type)
{
    return labelOf(type, frameShownAt(type, nanosOfDay));
}

// Nanoseconds from t (less than dayNanos) until the value next changes:
// the next frame start, the end of the day of dayNanos (where the count
// wraps) or endNanos, when that is later than t, whichever comes first.
constexpr std::int64_t nanosToNextChange(int type, std::int64_t nanosOfDay, std::int64_t endNanos,
                                         std::int64_t dayNanos = NanosPerDay)
{
    const std::int64_t nextFrame = frameAt(type, nanosOfDay) + 1;
    std::int64_t next = nextFrame < framesPerDay(type) ? frameStart(type, nextFrame) : NanosPerDay;
    if (next > dayNanos)
        next = dayNanos;
    if (endNanos > nanosOfDay && endNanos < next)
        next = endNanos;
    return next - nanosOfDay;
}

// Nanoseconds from start to now wrapped into one day (of dayNanos), so a
// count that runs through midnight keeps going instead of turning negative.
constexpr std::int64_t elapsedNanosSince(std::int64_t start, std::int64_t now, std::int64_t dayNanos = NanosPerDay)
{
    const std::int64_t wrapped = (now - start) % dayNanos;
    return wrapped < 0 ? wrapped + dayNanos : wrapped;
}

} // namespace FrameMath
