#pragma once

#include "base/TimeCodeSink.h"

#include <cstdint>

class LtcFrameQueue;

// LTC from the calculator's frames, never from a count of its own: each
// frame hands the output the next few frames ahead (their values and
// instants from the frame's grid), because audio leaves a period ahead of
// the clock. A frame that comes as handed out adds one more; one that does
// not (a locate, a skip, a new rate) voids what was handed ahead and starts
// over from it, and the signal goes on at the next frame boundary. A pause
// voids the frames ahead: the one playing ends and the signal stops.
// Runs in the calculator's thread; allocates nothing and never waits.
class LtcSink : public TimeCodeSink
{
public:
    // Frames handed out ahead: covers JACK periods of up to about 100 ms.
    static constexpr int Ahead = 4;

    // The queue is not owned and must outlive the sink.
    explicit LtcSink(LtcFrameQueue &queue);

    void frame(const FrameTick &tick) override;
    void transport(Transport event, const FrameTick &tick) override;
    // While the queue takes no frames (LTC off).
    bool isSwitchedOn() const override;

private:
    void restart();
    void handOutAhead();

    LtcFrameQueue &queue;
    // Handed to the queue and not yet come from the calculator, oldest first.
    TimeCode foretold[Ahead];
    int iForetold = 0;
    // The last frame known: handed out, or come from the calculator.
    FrameTick last;
    bool bHasLast = false;
};
