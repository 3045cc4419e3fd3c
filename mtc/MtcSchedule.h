#pragma once

#include "base/FrameTick.h"
#include "base/TimeCodeSink.h"
#include "mtc/MidiEvent.h"

#include <cstdint>
#include <optional>

// Turns the calculator's frames and transport events into timed MIDI time
// code messages: four quarter frames per frame, evenly spaced from the
// frame's instant, a sequence of eight pieces every two frames carrying the
// value of the frame it began with, and a full-frame message at a locate, a
// rate change and a pause or freeze. Nothing runs while the code holds.
// The next frame's first piece goes out ahead, at the instant the tick's
// grid gives that frame. Plain arithmetic, called in the calculator's
// thread; allocates nothing.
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

    Batch frame(const FrameTick &tick);
    Batch transport(TimeCodeSink::Transport event, const FrameTick &tick);

    bool isRunning() const { return bRunning; }

private:
    void addQuarterFrame(Batch &batch, int iPiece, std::int64_t iDueNanos) const;
    void addFullFrame(Batch &batch, const TimeCode &value, std::int64_t iDueNanos) const;
    void restart(Batch &batch);

    bool bRunning = false;
    // Whether the next frame begins a sequence (else it carries pieces 4 .. 7).
    bool bSequenceStartsNext = true;
    TimeCode sequenceValue;
    // The next frame, whose first piece is already handed out.
    std::optional<TimeCode> ahead;
};
