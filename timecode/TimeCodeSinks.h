#pragma once

#include "base/TimeCodeSink.h"

#include <cstdint>
#include <memory>
#include <vector>

// The calculator's outputs in the order they were added, and what they have
// been told: the transport events come from here, so every sink hears the
// same story. Used in one thread, the calculator's; frames and events
// allocate nothing.
//
// Sinks begin stopped. Before a frame come, in this order and each only
// when it applies:
//   Located      a jump: the sink's first frame, a frame after locate()
//                (place start, goto, reset, system time chosen), or, while
//                running, a frame that is not the last one's next() on its
//                grid (the clock was set, a frame was skipped)
//   RateChanged  the rate differs from the last frame's
//   Started      the sinks were stopped: at first, after a pause or freeze
// and then the frame itself. hold() tells them Paused, with the last frame
// they got, once. A sink that is switched off is passed over and begins
// again, as one just added, once it is back on.
class TimeCodeSinks
{
public:
    // Not while frames flow from another thread: before the calculator's
    // thread runs, or in it. A sink added while the others run begins with
    // Located and Started at the next frame.
    void add(std::shared_ptr<TimeCodeSink> sink);
    void remove(const std::shared_ptr<TimeCodeSink> &sink);
    bool isEmpty() const { return sinks.empty(); }

    // The next frame is a jump.
    void locate() { bLocatePending = true; }
    // Output held (pause or freeze) at iNowNanos on the monotonic clock.
    void hold(std::int64_t iNowNanos);
    bool isHeld() const { return bHeld; }
    // Whether value is one to hand on: another than the last, or the first
    // after a jump or a hold, even when it reads the same.
    bool wants(const TimeCode &value) const { return bHeld || bLocatePending || !bHasLast || value != last.value; }
    // A new frame.
    void frame(const FrameTick &tick);

private:
    struct Entry
    {
        std::shared_ptr<TimeCodeSink> sink;
        bool bFresh = true; // has had no frame yet, or none since it was switched off
    };

    std::vector<Entry> sinks;
    FrameTick last;
    bool bHasLast = false;
    bool bHeld = true;
    bool bLocatePending = false;
};
