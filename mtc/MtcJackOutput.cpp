#include "mtc/MtcJackOutput.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cmath>

bool MtcJackOutput::send(const MidiEvent &event)
{
    if (!ring.push(event)) {
        MidiOutputCounters::add(stCounters.iDroppedFull);
        return false;
    }
    return true;
}

void MtcJackOutput::cancelPending()
{
    ring.cancelPending();
}

std::vector<std::string> MtcJackOutput::attach(jack_client_t *pClient)
{
    pPort = jack_port_register(pClient, PortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!pPort)
        return {};
    return {PortName};
}

void MtcJackOutput::detach()
{
    pPort = nullptr;
}

void MtcJackOutput::process(const JackCycle &cycle)
{
    if (!pPort)
        return;
    void *pBuffer = jack_port_get_buffer(pPort, cycle.iFrames);
    jack_midi_clear_buffer(pBuffer);
    place(
        cycle,
        [](void *pContext, std::uint32_t iOffset, const std::uint8_t *pBytes, std::size_t iSize) {
            return jack_midi_event_write(pContext, iOffset, pBytes, iSize) == 0;
        },
        pBuffer);
}

void MtcJackOutput::place(const JackCycle &cycle, EventWriter write, void *pContext)
{
    // Without JACK's times for this period (its timer starting over after an
    // overrun, or a late wake) nothing can be placed: a period late beats a
    // quarter frame early.
    if (!cycle.hasPlaceableTimes())
        return;
    const std::int64_t iLatestNanos = cycle.monotonicNanosOf(0) - MaxLatenessNanos;
    std::uint32_t iLastOffset = 0;
    const auto countCancelled = [this] { MidiOutputCounters::add(stCounters.iCancelled); };
    while (const MidiEvent *pEvent = ring.front(countCancelled)) {
        const MidiEvent &event = *pEvent;
        const double offset = cycle.frameOffsetOf(event.iDueNanos);
        if (offset >= double(cycle.iFrames))
            break; // a later period's
        if (event.iDueNanos < iLatestNanos) {
            MidiOutputCounters::add(stCounters.iDroppedLate);
            ring.pop();
            continue;
        }
        // To the nearest sample; one that is due already goes first thing,
        // and none may come before the one written last.
        std::uint32_t iOffset = offset > 0 ? std::uint32_t(std::lround(offset)) : 0;
        if (iOffset >= cycle.iFrames)
            iOffset = cycle.iFrames - 1;
        if (offset < -0.5)
            MidiOutputCounters::add(stCounters.iLate);
        if (iOffset < iLastOffset)
            iOffset = iLastOffset;
        if (write(pContext, iOffset, event.bytes, event.iSize)) {
            MidiOutputCounters::add(stCounters.iWritten);
            iLastOffset = iOffset;
        } else {
            MidiOutputCounters::add(stCounters.iDroppedFull);
        }
        ring.pop();
    }
}
