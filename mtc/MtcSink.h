#pragma once

#include "base/TimeCodeSink.h"
#include "mtc/MtcSchedule.h"

class MidiOutput;

// MIDI time code from the calculator's frames: the schedule decides what
// goes out when, the output (JACK or ALSA) places it. Runs in the
// calculator's thread and never waits: an output that cannot take a
// message drops it.
class MtcSink : public TimeCodeSink
{
public:
    // The output is not owned and must outlive the sink.
    explicit MtcSink(MidiOutput &output, NextFrameFunction nextFrame = nominalNextFrame);

    void frame(const TimeCode &value, std::int64_t iDueNanos) override;
    void transport(Transport event, const TimeCode &value, std::int64_t iDueNanos) override;
    // While MIDI time code is switched off.
    bool isSwitchedOn() const override;

private:
    void send(const MtcSchedule::Batch &batch);

    MidiOutput &output;
    MtcSchedule schedule;
};
