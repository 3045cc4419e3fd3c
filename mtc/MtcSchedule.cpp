#include "mtc/MtcSchedule.h"

#include "mtc/MtcEncoder.h"

namespace {
constexpr std::int64_t NanosPerSecond = 1000000000;

// A predicted first piece that comes this much off the frame's real instant
// was aimed at another frame grid; the value decides, this only guards
// against a prediction from before a stall of the calculator.
constexpr std::int64_t PredictionTolerance = NanosPerSecond / 120;

std::int64_t absolute(std::int64_t value)
{
    return value < 0 ? -value : value;
}
} // namespace

MtcSchedule::MtcSchedule(NextFrameFunction nextFrame) : nextFrame(nextFrame ? nextFrame : nominalNextFrame) {}

MtcSchedule::Batch MtcSchedule::frame(const TimeCode &value, std::int64_t iDueNanos)
{
    Batch batch;
    bRunning = true;
    const bool bPredicted = predicted && predicted->value == value
                            && absolute(predicted->iDueNanos - iDueNanos) <= PredictionTolerance;
    if (predicted && !bPredicted) {
        // A skipped frame or a value nobody announced: what was handed out
        // ahead is wrong, and a receiver needs a sequence from its start.
        restart(batch);
    }
    if (bSequenceStartsNext)
        sequenceValue = value;
    const int iFirstPiece = bSequenceStartsNext ? 0 : 4;
    if (!bPredicted)
        addQuarterFrame(batch, iFirstPiece, iDueNanos);

    std::int64_t iNanosToNext = 0;
    const TimeCode next = nextFrame(value, &iNanosToNext);
    if (iNanosToNext <= 0)
        iNanosToNext = nominalFrameNanos(value.Type);
    // Evenly over the frame; the division's remainder is below a nanosecond
    // per piece.
    for (int i = 1; i < 4; ++i)
        addQuarterFrame(batch, iFirstPiece + i, iDueNanos + iNanosToNext * i / 4);

    bSequenceStartsNext = !bSequenceStartsNext;
    const std::int64_t iNextDue = iDueNanos + iNanosToNext;
    if (bSequenceStartsNext)
        sequenceValue = next;
    addQuarterFrame(batch, bSequenceStartsNext ? 0 : 4, iNextDue);
    predicted = Prediction{next, iNextDue};
    return batch;
}

MtcSchedule::Batch MtcSchedule::transport(TimeCodeSink::Transport event, const TimeCode &value,
                                           std::int64_t iDueNanos)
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
        addFullFrame(batch, value, iDueNanos);
        break;
    case Transport::Located:
    case Transport::RateChanged:
        addFullFrame(batch, value, iDueNanos);
        break;
    }
    return batch;
}

void MtcSchedule::restart(Batch &batch)
{
    if (predicted)
        batch.bCancelPending = true;
    predicted.reset();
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
