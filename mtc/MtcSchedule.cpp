#include "mtc/MtcSchedule.h"

#include "mtc/MtcEncoder.h"

MtcSchedule::Batch MtcSchedule::frame(const FrameTick &tick)
{
    Batch batch;
    bRunning = true;
    const bool bAhead = ahead && *ahead == tick.value;
    if (ahead && !bAhead) {
        // A frame that is not the one handed out ahead, without a word of
        // a jump: what went out ahead is wrong, and a receiver needs a
        // sequence from its start.
        restart(batch);
    }
    if (bSequenceStartsNext)
        sequenceValue = tick.value;
    const int iFirstPiece = bSequenceStartsNext ? 0 : 4;
    if (!bAhead)
        addQuarterFrame(batch, iFirstPiece, tick.iDueNanos);

    const FrameTick next = tick.next();
    // Evenly over the frame; the division's remainder is below a nanosecond
    // per piece.
    const std::int64_t iLength = next.iDueNanos - tick.iDueNanos;
    for (int i = 1; i < 4; ++i)
        addQuarterFrame(batch, iFirstPiece + i, tick.iDueNanos + iLength * i / 4);

    bSequenceStartsNext = !bSequenceStartsNext;
    if (bSequenceStartsNext)
        sequenceValue = next.value;
    addQuarterFrame(batch, bSequenceStartsNext ? 0 : 4, next.iDueNanos);
    ahead = next.value;
    return batch;
}

MtcSchedule::Batch MtcSchedule::transport(TimeCodeSink::Transport event, const FrameTick &tick)
{
    using Transport = TimeCodeSink::Transport;
    Batch batch;
    restart(batch);
    switch (event) {
    case Transport::Started:
        bRunning = true;
        break;
    case Transport::Paused:
        bRunning = false;
        addFullFrame(batch, tick.value, tick.iDueNanos);
        break;
    case Transport::Located:
    case Transport::RateChanged:
        addFullFrame(batch, tick.value, tick.iDueNanos);
        break;
    }
    return batch;
}

void MtcSchedule::restart(Batch &batch)
{
    if (ahead)
        batch.bCancelPending = true;
    ahead.reset();
    bSequenceStartsNext = true;
}

void MtcSchedule::addQuarterFrame(Batch &batch, int iPiece, std::int64_t iDueNanos) const
{
    const std::uint8_t bytes[2] = {MtcEncoder::QuarterFrameStatus, MtcEncoder::quarterFrameData(sequenceValue, iPiece)};
    batch.add(MidiEvent::of(iDueNanos, bytes, 2));
}

void MtcSchedule::addFullFrame(Batch &batch, const TimeCode &value, std::int64_t iDueNanos) const
{
    const auto bytes = MtcEncoder::fullFrame(value);
    batch.add(MidiEvent::of(iDueNanos, bytes.data(), int(bytes.size())));
}
