#pragma once

#include "base/CancellableRing.h"
#include "base/TimeCode.h"

#include <atomic>
#include <cstdint>

// One LTC frame to play: its value, the instant its first bit begins and
// the instant the next frame's does (which sets its length), both on the
// monotonic clock.
struct LtcFrameSlot
{
    TimeCode value;
    std::int64_t iDueNanos = 0;
    std::int64_t iNextDueNanos = 0;
};

// What the LTC output did with the frames, counted where it happens. Any
// thread reads them.
struct LtcCounters
{
    std::atomic<std::uint64_t> iBegun{0};        // frames that went out
    std::atomic<std::uint64_t> iDroppedLate{0};  // their instant had passed when their turn came
    std::atomic<std::uint64_t> iPressed{0};      // begun a little late, pressed together to end on time
    std::atomic<std::uint64_t> iDroppedFull{0};  // queue full, or the output off
    std::atomic<std::uint64_t> iCancelled{0};    // void before their turn: a locate or a pause
    std::atomic<std::uint64_t> iStops{0};        // the signal ended after a frame

    static void add(std::atomic<std::uint64_t> &counter) { counter.fetch_add(1, std::memory_order_relaxed); }
};

// From the calculator's thread (the sink) to JACK's process cycle, without
// a lock: frames to play, and the word that those handed in so far are void.
class LtcFrameQueue
{
public:
    // About four seconds of frames: more than the sink keeps ahead.
    static constexpr std::size_t Capacity = 128;

    // Writer. False when the frame is not taken (full, or switched off).
    bool push(const LtcFrameSlot &slot)
    {
        if (!bOpen.load(std::memory_order_relaxed)) {
            LtcCounters::add(stCounters.iDroppedFull);
            return false;
        }
        if (!ring.push(slot)) {
            LtcCounters::add(stCounters.iDroppedFull);
            return false;
        }
        return true;
    }
    // Writer: frames handed in before this that have not begun are void.
    void cancelPending() { ring.cancelPending(); }
    // Any thread: whether push() takes frames.
    void setOpen(bool bOpen) { this->bOpen.store(bOpen, std::memory_order_relaxed); }
    bool isOpen() const { return bOpen.load(std::memory_order_relaxed); }

    // Reader: the next frame that is not void, or null.
    const LtcFrameSlot *front()
    {
        return ring.front([this] { LtcCounters::add(stCounters.iCancelled); });
    }
    void pop() { ring.pop(); }

    LtcCounters &counters() { return stCounters; }
    const LtcCounters &counters() const { return stCounters; }

private:
    CancellableRing<LtcFrameSlot, Capacity> ring;
    std::atomic<bool> bOpen{true};
    LtcCounters stCounters;
};
