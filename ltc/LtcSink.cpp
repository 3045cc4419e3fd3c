#include "ltc/LtcSink.h"

#include "ltc/LtcFrameQueue.h"

namespace {
// A foretold frame that comes this much off its instant was aimed at
// another frame grid (from before a stall of the calculator).
constexpr std::int64_t PredictionTolerance = 1000000000 / 120;

std::int64_t absolute(std::int64_t value)
{
    return value < 0 ? -value : value;
}
} // namespace

LtcSink::LtcSink(LtcFrameQueue &queue, NextFrameFunction nextFrame)
    : queue(queue), nextFrame(nextFrame ? nextFrame : nominalNextFrame)
{
}

void LtcSink::frame(const TimeCode &value, std::int64_t iDueNanos)
{
    if (iForetold > 0 && foretold[0].value == value
        && absolute(foretold[0].iDueNanos - iDueNanos) <= PredictionTolerance) {
        for (int i = 1; i < iForetold; ++i)
            foretold[i - 1] = foretold[i];
        --iForetold;
    } else {
        // Known only at its own instant, this frame is too late for audio
        // that is already out: the signal goes on with the next one.
        restart();
        last = Foretold{value, iDueNanos};
        bHasLast = true;
    }
    handOutAhead();
}

void LtcSink::transport(Transport event, const TimeCode &, std::int64_t)
{
    if (event != Transport::Started)
        restart();
}

bool LtcSink::isSwitchedOn() const
{
    return queue.isOpen();
}

void LtcSink::restart()
{
    if (iForetold > 0)
        queue.cancelPending();
    iForetold = 0;
    bHasLast = false;
}

void LtcSink::handOutAhead()
{
    while (bHasLast && iForetold < Ahead) {
        std::int64_t iNanos = 0;
        const TimeCode next = nextFrame(last.value, &iNanos);
        if (iNanos <= 0)
            iNanos = nominalFrameNanos(last.value.Type);
        std::int64_t iNextNanos = 0;
        nextFrame(next, &iNextNanos);
        if (iNextNanos <= 0)
            iNextNanos = nominalFrameNanos(next.Type);
        const Foretold slot{next, last.iDueNanos + iNanos};
        // Refused (full, or off): tried again at the next frame.
        if (!queue.push(LtcFrameSlot{slot.value, slot.iDueNanos, slot.iDueNanos + iNextNanos}))
            return;
        foretold[iForetold++] = slot;
        last = slot;
    }
}
