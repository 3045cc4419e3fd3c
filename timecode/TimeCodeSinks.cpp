#include "timecode/TimeCodeSinks.h"

#include <algorithm>

void TimeCodeSinks::add(std::shared_ptr<TimeCodeSink> sink)
{
    if (sink)
        sinks.push_back({std::move(sink), true});
}

void TimeCodeSinks::remove(const std::shared_ptr<TimeCodeSink> &sink)
{
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [&sink](const Entry &entry) { return entry.sink == sink; }),
                sinks.end());
}

void TimeCodeSinks::hold(std::int64_t iNowNanos)
{
    if (bHeld)
        return;
    bHeld = true;
    for (Entry &entry : sinks) {
        if (!entry.sink->isSwitchedOn())
            entry.bFresh = true;
        else if (!entry.bFresh)
            entry.sink->transport(TimeCodeSink::Transport::Paused, last, iNowNanos);
    }
}

void TimeCodeSinks::frame(const TimeCode &value, std::int64_t iDueNanos)
{
    using Transport = TimeCodeSink::Transport;
    const bool bRateChanged = bHasLast && last.Type != value.Type;
    // A resume carries its value with Started; a new rate with RateChanged.
    const bool bJump = bLocatePending || !bHasLast || (!bHeld && !bRateChanged && !isNextFrame(last, value));
    // Each sink has its whole frame before the next one hears of it: the
    // first sink's output is never held up by a later sink's.
    for (Entry &entry : sinks) {
        TimeCodeSink &sink = *entry.sink;
        if (!sink.isSwitchedOn()) {
            entry.bFresh = true;
            continue;
        }
        if (bJump || entry.bFresh)
            sink.transport(Transport::Located, value, iDueNanos);
        if (bRateChanged && !entry.bFresh)
            sink.transport(Transport::RateChanged, value, iDueNanos);
        if (bHeld || entry.bFresh)
            sink.transport(Transport::Started, value, iDueNanos);
        sink.frame(value, iDueNanos);
        entry.bFresh = false;
    }
    last = value;
    bHasLast = true;
    bHeld = false;
    bLocatePending = false;
}

bool TimeCodeSinks::isNextFrame(const TimeCode &previous, const TimeCode &next)
{
    if (previous.Type != next.Type)
        return false;
    const qint64 fps = framesPerSecond(next.Type);
    const qint64 perDay = 86400 * fps;
    const auto index = [fps](const TimeCode &value) {
        return (qint64(value.Hour) * 3600 + value.Minute * 60 + value.Seconds) * fps + value.Frame;
    };
    const qint64 step = ((index(next) - index(previous)) % perDay + perDay) % perDay;
    if (step == 1)
        return true;
    // Drop-frame counting leaves out frames 0 and 1 at the start of every
    // minute but every tenth.
    return next.Type == Fps30Drop && step == 3 && next.Seconds == 0 && next.Frame == 2 && next.Minute % 10 != 0;
}
