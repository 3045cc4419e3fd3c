/*
 * Passes ticks to the schedule and hands each resulting batch to the output in order.
 */
#include "mtc/MtcSink.h"

#include "mtc/MidiOutput.h"

MtcSink::MtcSink(MidiOutput &output) : output(output) {}

void MtcSink::frame(const FrameTick &tick)
{
    send(schedule.frame(tick));
}

void MtcSink::transport(Transport event, const FrameTick &tick)
{
    send(schedule.transport(event, tick));
}

bool MtcSink::isSwitchedOn() const
{
    return output.isOpen();
}

void MtcSink::send(const MtcSchedule::Batch &batch)
{
    // Cancelling has to come first, or it would void this batch's own messages too.
    if (batch.bCancelPending)
        output.cancelPending();
    for (int i = 0; i < batch.iCount; ++i)
        output.send(batch.events[i]);
}
