#pragma once

#include "base/TimeCode.h"

#include <cstdint>

// An output that follows the calculator frame by frame: the Art-Net sender,
// the display's hand-over, MIDI time code, LTC.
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
        Started,     // running from value: the first frame, or after a pause or a freeze
        Paused,      // held at value, the last frame sent (pause or freeze); no frames follow
        Located,     // a jump to value: the first frame, place start, goto, reset,
                     // system time chosen, or a value that is not the next frame
        RateChanged  // value carries the new rate in its Type
    };

    virtual ~TimeCodeSink() = default;

    // A new value, due at iDueNanos on the monotonic clock (the instant at
    // which the frame begins, which the calculator woke for).
    virtual void frame(const TimeCode &value, std::int64_t iDueNanos) = 0;

    // Comes before the frame it concerns; Paused comes with the held value.
    virtual void transport(Transport event, const TimeCode &value, std::int64_t iDueNanos)
    {
        (void)event;
        (void)value;
        (void)iDueNanos;
    }

    // Whether the output is switched on. One that is off is told nothing
    // (its work would go nowhere, and the calculator's frame is shorter
    // without it); switched on again, it begins as a new sink does, with
    // Located and Started. Asked at every frame from the calculator's
    // thread, so it is one atomic load at most.
    virtual bool isSwitchedOn() const { return true; }
};
