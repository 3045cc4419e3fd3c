#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

// One process cycle as JACK reports it: the period's first frame and the
// times (JACK's microseconds) at which it began and the next one begins,
// and how JACK's clock stands against the monotonic clock.
struct JackCycle
{
    std::uint32_t iFrames = 0;      // frames in this period
    std::uint32_t iFirstFrame = 0;  // frame time of the period's first frame
    std::uint64_t iFirstUsecs = 0;
    std::uint64_t iNextUsecs = 0;
    bool bTimesValid = false;
    std::int64_t iMonotonicMinusJackNanos = 0;

    // Whether an instant can be placed in this period. After its driver woke
    // late, JACK starts the period at the wake, keeps the next one where it
    // was foretold, before it, and still calls the times valid: every
    // instant would then map to the period's first sample.
    bool hasPlaceableTimes() const { return bTimesValid && iNextUsecs > iFirstUsecs; }

    // Offset within this period of the monotonic instant, as JACK's frame
    // time maps it: negative when it lies before the period, iFrames or more
    // when after. Without placeable times, 0.
    double frameOffsetOf(std::int64_t iMonotonicNanos) const
    {
        if (!hasPlaceableTimes())
            return 0;
        const double usecs = double(iMonotonicNanos - iMonotonicMinusJackNanos) / 1000.0 - double(iFirstUsecs);
        return usecs * double(iFrames) / double(iNextUsecs - iFirstUsecs);
    }

    // The monotonic instant of a frame of this period, the inverse of
    // frameOffsetOf.
    std::int64_t monotonicNanosOf(double frameOffset) const
    {
        const double usecs = double(iFirstUsecs) + frameOffset * double(iNextUsecs - iFirstUsecs) / double(iFrames ? iFrames : 1);
        return std::int64_t(usecs * 1000.0) + iMonotonicMinusJackNanos;
    }
};

// A part of the program that owns ports of the shared JACK client (MIDI time
// code, LTC audio). The client registers its ports each time it connects to
// a server, and runs it in every process cycle.
class JackPortUser
{
public:
    virtual ~JackPortUser() = default;

    // The client's supervising thread, before the client is activated:
    // register the ports (jack_port_register) and return the short names of
    // those registered; none when registering failed.
    virtual std::vector<std::string> attach(jack_client_t *pClient) = 0;
    // The supervising thread, after the client was closed: the ports are
    // gone with it.
    virtual void detach() = 0;
    // JACK's real-time thread, between attach and detach: fill the ports'
    // buffers for this cycle. No allocation, no lock, no system call.
    virtual void process(const JackCycle &cycle) = 0;
};
