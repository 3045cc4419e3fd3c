#pragma once

#include "mtc/MidiEvent.h"

#include <atomic>
#include <cstdint>

// Where the MIDI time code sink sends its messages: a JACK port or an ALSA
// sequencer port. Called in the calculator's thread; never waits.
class MidiOutput
{
public:
    virtual ~MidiOutput() = default;

    // False when the message is dropped (nothing takes messages now, or the
    // queue is full).
    virtual bool send(const MidiEvent &event) = 0;
    // Messages sent before that are not yet out are void.
    virtual void cancelPending() = 0;
    // False while every message would go nowhere (the output is switched
    // off); the sink then prepares none.
    virtual bool isOpen() const { return true; }
};

// What an output did with the messages, counted where it happens. Any
// thread reads them.
struct MidiOutputCounters
{
    std::atomic<std::uint64_t> iWritten{0};
    std::atomic<std::uint64_t> iLate{0};        // written, but after their instant
    std::atomic<std::uint64_t> iDroppedLate{0}; // too old to be of use any more
    std::atomic<std::uint64_t> iDroppedFull{0}; // queue full or nowhere to write
    std::atomic<std::uint64_t> iCancelled{0};

    static void add(std::atomic<std::uint64_t> &counter)
    {
        counter.fetch_add(1, std::memory_order_relaxed);
    }
};
