#include "ltc/LtcSink.h"

#include "ltc/LtcFrameQueue.h"

LtcSink::LtcSink(LtcFrameQueue &queue) : queue(queue) {}

void LtcSink::frame(const FrameTick &tick)
{
    if (iForetold > 0 && foretold[0] == tick.value) {
        for (int i = 1; i < iForetold; ++i)
            foretold[i - 1] = foretold[i];
        --iForetold;
    } else {
        // Known only at its own instant, this frame is too late for audio
        // that is already out: the signal goes on with the next one.
        restart();
        last = tick;
        bHasLast = true;
    }
    handOutAhead();
}

void LtcSink::transport(Transport event, const FrameTick &)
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
        const FrameTick next = last.next();
        // Refused (full, or off): tried again at the next frame.
        if (!queue.push(LtcFrameSlot{next.value, next.iDueNanos, next.nextDueNanos()}))
            return;
        foretold[iForetold++] = next.value;
        last = next;
    }
}
