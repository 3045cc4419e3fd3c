/*
 * Maps monotonic instants onto an ALSA queue's own time and wraps MIDI time code bytes as events
 * scheduled there.
 */
#include "mtc/AlsaEvent.h"

#include "mtc/MtcEncoder.h"

snd_seq_real_time_t queueTimeOf(std::int64_t iMonotonicNanos, std::int64_t iQueueStartNanos)
{
    // With a queue started at 5 s, an instant of 7.25 s gives 2 s and 250000000 ns; one of 4 s
    // gives zero.
    const std::int64_t nanos = iMonotonicNanos > iQueueStartNanos ? iMonotonicNanos - iQueueStartNanos : 0;
    snd_seq_real_time_t time{};
    time.tv_sec = unsigned(nanos / 1000000000);
    time.tv_nsec = unsigned(nanos % 1000000000);
    return time;
}

bool alsaEventOf(const MidiEvent &event, int iQueue, int iPort, std::int64_t iQueueStartNanos,
                 snd_seq_event_t *pAlsaEvent)
{
    // Built locally, so *pAlsaEvent stays untouched when the bytes are refused.
    snd_seq_event_t alsa;
    snd_seq_ev_clear(&alsa);
    if (event.iSize == 2 && event.bytes[0] == MtcEncoder::QuarterFrameStatus) {
        alsa.type = SND_SEQ_EVENT_QFRAME;
        alsa.data.control.value = event.bytes[1];
    } else if (event.iSize >= 2 && event.bytes[0] == 0xF0 && event.bytes[event.iSize - 1] == 0xF7) {
        snd_seq_ev_set_sysex(&alsa, event.iSize, const_cast<std::uint8_t *>(event.bytes));
    } else {
        return false;
    }
    snd_seq_ev_set_source(&alsa, iPort);
    snd_seq_ev_set_subs(&alsa);
    const snd_seq_real_time_t time = queueTimeOf(event.iDueNanos, iQueueStartNanos);
    // The 0 makes the time absolute, counted from the queue's start.
    snd_seq_ev_schedule_real(&alsa, iQueue, 0, &time);
    *pAlsaEvent = alsa;
    return true;
}
