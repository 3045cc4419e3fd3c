#include "mtc/MtcSink.h"

#include "mtc/MidiOutput.h"

MtcSink::MtcSink(MidiOutput &output, NextFrameFunction nextFrame) : output(output), schedule(nextFrame) {}

void MtcSink::frame(const TimeCode &value, std::int64_t iDueNanos)
{
    send(schedule.frame(value, iDueNanos));
}

void MtcSink::transport(Transport event, const TimeCode &value, std::int64_t iDueNanos)
{
    send(schedule.transport(event, value, iDueNanos));
}

bool MtcSink::isSwitchedOn() const
{
    return output.isOpen();
}

void MtcSink::send(const MtcSchedule::Batch &batch)
{
    if (batch.bCancelPending)
        output.cancelPending();
    for (int i = 0; i < batch.iCount; ++i)
        output.send(batch.events[i]);
}
