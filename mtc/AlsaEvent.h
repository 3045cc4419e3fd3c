#pragma once

#include "mtc/MidiEvent.h"

#include <alsa/asoundlib.h>

#include <cstdint>

// A MIDI time code message as an ALSA sequencer event from our port to its
// subscribers, scheduled at its instant on a real-time queue: quarter frames
// as QFRAME events, full frames as SysEx (pointing into the message, which
// must live until the event is written). Plain code: no sequencer needed.
// False for bytes that are neither.
bool alsaEventOf(const MidiEvent &event, int iQueue, int iPort, std::int64_t iQueueStartNanos,
                 snd_seq_event_t *pAlsaEvent);

// The queue's real time of a monotonic instant; an instant before the
// queue's start is due at once (zero).
snd_seq_real_time_t queueTimeOf(std::int64_t iMonotonicNanos, std::int64_t iQueueStartNanos);
