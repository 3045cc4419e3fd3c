#pragma once

#include "base/NextFrame.h"
#include "base/TimeCode.h"
#include "base/TimeCodeSink.h"
#include "mtc/MidiEvent.h"

#include <cstdint>
#include <optional>

// Turns the calculator's frames and transport events into timed MIDI time
// code messages: four quarter frames per frame, evenly spaced from the
// frame's instant, a sequence of eight pieces every two frames carrying the
// value of the frame it began with, and a full-frame message at a locate, a
// rate change and a pause or freeze. Nothing runs while the code holds.
// Plain arithmetic, called in the calculator's thread; allocates nothing.
class MtcSchedule
{
public:
    // Messages of one call, in the order they go out.
    struct Batch
    {
        static constexpr int Capacity = 6;
        // Messages handed out earlier and not yet due are void: the code
        // jumped or stopped before them.
        bool bCancelPending = false;
        int iCount = 0;
        MidiEvent events[Capacity];

        void add(const MidiEvent &event)
        {
            if (iCount < Capacity)
                events[iCount++] = event;
        }
    };

    explicit MtcSchedule(NextFrameFunction nextFrame = nominalNextFrame);

    Batch frame(const TimeCode &value, std::int64_t iDueNanos);
    Batch transport(TimeCodeSink::Transport event, const TimeCode &value, std::int64_t iDueNanos);

    bool isRunning() const { return bRunning; }

private:
    struct Prediction
    {
        TimeCode value;
        std::int64_t iDueNanos = 0;
    };

    void addQuarterFrame(Batch &batch, int iPiece, std::int64_t iDueNanos) const;
    void addFullFrame(Batch &batch, const TimeCode &value, std::int64_t iDueNanos) const;
    void restart(Batch &batch);

    const NextFrameFunction nextFrame;
    bool bRunning = false;
    // Whether the next frame begins a sequence (else it carries pieces 4 .. 7).
    bool bSequenceStartsNext = true;
    TimeCode sequenceValue;
    // The next frame whose first piece is already handed out.
    std::optional<Prediction> predicted;
};
