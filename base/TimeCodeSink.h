#pragma once

#include "base/FrameTick.h"

#include <cstdint>

// An output that follows the calculator frame by frame: the Art-Net sender,
// the display's hand-over, MIDI time code, LTC. Each takes its frames and
// their instants from the calculator's ticks; one that works ahead takes
// the frames after a tick from the tick (FrameTick::next()).
//
// The calculator calls every sink in its own thread, at each frame boundary,
// in the order the sinks were added. A sink returns at once: it allocates
// nothing, takes no lock that another thread may hold for long and never
// waits on a peer. A sink whose output has failed (a closed socket, a server
// that went away) drops the frame and says so elsewhere; it never delays the
// sinks after it.
class TimeCodeSink
{
public:
    // Why the next frame does not simply follow the last one. Before a
    // frame, each only when it applies: Located, RateChanged, Started.
    enum class Transport {
        Started,     // running from the tick: the first frame, or after a pause or a freeze
        Paused,      // held at the tick, the last frame sent (pause or freeze); no frames follow
        Located,     // a jump to the tick: the first frame, place start, goto, reset,
                     // system time chosen, or a frame that is not the last one's next()
        RateChanged  // the tick carries the new rate in its value's Type
    };

    virtual ~TimeCodeSink() = default;

    // A new frame, due at tick.iDueNanos on the monotonic clock (the
    // instant at which it begins, which the calculator woke for). Without a
    // transport event before it, it is the last frame's next().
    virtual void frame(const FrameTick &tick) = 0;

    // Comes before the frame it concerns, with that frame. Paused comes with
    // the last frame sent, its iDueNanos the instant of the hold.
    virtual void transport(Transport event, const FrameTick &tick)
    {
        (void)event;
        (void)tick;
    }

    // Whether the output is switched on. One that is off is told nothing
    // (its work would go nowhere, and the calculator's frame is shorter
    // without it); switched on again, it begins as a new sink does, with
    // Located and Started. Asked at every frame from the calculator's
    // thread, so it is one atomic load at most.
    virtual bool isSwitchedOn() const { return true; }
};
