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
    FrameTick held = last;
    held.iDueNanos = iNowNanos;
    for (Entry &entry : sinks) {
        if (!entry.sink->isSwitchedOn())
            entry.bFresh = true;
        else if (!entry.bFresh)
            entry.sink->transport(TimeCodeSink::Transport::Paused, held);
    }
}

void TimeCodeSinks::frame(const FrameTick &tick)
{
    using Transport = TimeCodeSink::Transport;
    const bool bRateChanged = bHasLast && last.value.Type != tick.value.Type;
    // A resume carries its frame with Started; a new rate with RateChanged.
    const bool bJump = bLocatePending || !bHasLast || (!bHeld && !bRateChanged && !last.isFollowedBy(tick));
    // Each sink has its whole frame before the next one hears of it: the
    // first sink's output is never held up by a later sink's.
    for (Entry &entry : sinks) {
        TimeCodeSink &sink = *entry.sink;
        if (!sink.isSwitchedOn()) {
            entry.bFresh = true;
            continue;
        }
        if (bJump || entry.bFresh)
            sink.transport(Transport::Located, tick);
        if (bRateChanged && !entry.bFresh)
            sink.transport(Transport::RateChanged, tick);
        if (bHeld || entry.bFresh)
            sink.transport(Transport::Started, tick);
        sink.frame(tick);
        entry.bFresh = false;
    }
    last = tick;
    bHasLast = true;
    bHeld = false;
    bLocatePending = false;
}
