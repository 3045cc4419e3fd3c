#pragma once

#include "base/CancellableRing.h"
#include "jack/JackPortUser.h"
#include "mtc/MidiOutput.h"

#include <atomic>
#include <cstdint>

// The JACK MIDI output port "mtc". The calculator's thread hands each
// message through a lock-free ring; the process cycle writes every message
// whose instant falls into its period at the sample that instant maps to,
// and keeps later ones for later periods.
class MtcJackOutput : public MidiOutput, public JackPortUser
{
public:
    static constexpr const char *PortName = "mtc";
    // About a second of quarter frames, with room for full frames.
    static constexpr std::size_t RingCapacity = 256;

    // MidiOutput, the calculator's thread.
    bool send(const MidiEvent &event) override;
    void cancelPending() override;

    // JackPortUser.
    std::vector<std::string> attach(jack_client_t *pClient) override;
    void detach() override;
    void process(const JackCycle &cycle) override;

    // The placing of a period's messages, apart from JACK's buffer: write
    // puts one at a sample offset and returns false when the buffer is full.
    using EventWriter = bool (*)(void *pContext, std::uint32_t iOffset, const std::uint8_t *pBytes,
                                 std::size_t iSize);
    void place(const JackCycle &cycle, EventWriter write, void *pContext);

    const MidiOutputCounters &counters() const { return stCounters; }

    // A message older than this when its period comes is dropped: it waited
    // through a server restart or a stall, and a receiver would take it for
    // a time code that is long past.
    static constexpr std::int64_t MaxLatenessNanos = 50000000;

private:
    CancellableRing<MidiEvent, RingCapacity> ring;
    // Set while the client is inactive, read by the process cycle.
    jack_port_t *pPort = nullptr;
    MidiOutputCounters stCounters;
};
