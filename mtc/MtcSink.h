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
    explicit MtcSink(MidiOutput &output);

    void frame(const FrameTick &tick) override;
    void transport(Transport event, const FrameTick &tick) override;
    // While MIDI time code is switched off.
    bool isSwitchedOn() const override;

private:
    void send(const MtcSchedule::Batch &batch);

    MidiOutput &output;
    MtcSchedule schedule;
};
