#include "mtc/MtcAlsaOutput.h"

#include "base/SystemTime.h"
#include "mtc/AlsaEvent.h"

#include <alsa/asoundlib.h>

namespace {
using SystemTime::monotonicNanos;

// alsa-lib reports a missing sequencer device on standard error; the
// status says it once.
void silence(const char *, int, const char *, int, const char *, ...) {}
} // namespace

MtcAlsaOutput::MtcAlsaOutput(Options options, StatusReceiver onStatus)
    : options(std::move(options)), onStatus(std::move(onStatus))
{
    snd_lib_error_set_handler(silence);
    supervisor = std::thread([this] { supervise(); });
}

MtcAlsaOutput::~MtcAlsaOutput()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        bStopping = true;
    }
    wake.notify_all();
    supervisor.join();
    // The sink is gone before its output: nobody writes any more.
    bReady = false;
    if (pSequencer)
        snd_seq_close(pSequencer);
}

bool MtcAlsaOutput::send(const MidiEvent &event)
{
    if (!bReady.load(std::memory_order_acquire)) {
        MidiOutputCounters::add(stCounters.iDroppedFull);
        return false;
    }
    snd_seq_event_t alsa;
    if (!alsaEventOf(event, iQueue, iPort, iQueueStartNanos.load(std::memory_order_relaxed), &alsa))
        return false;
    // Non-blocking: a full pool drops this message rather than the frame clock.
    if (snd_seq_event_output_direct(pSequencer, &alsa) < 0) {
        MidiOutputCounters::add(stCounters.iDroppedFull);
        return false;
    }
    MidiOutputCounters::add(stCounters.iWritten);
    return true;
}

void MtcAlsaOutput::cancelPending()
{
    if (!bReady.load(std::memory_order_acquire))
        return;
    // Everything of ours still in the queue is due later.
    snd_seq_remove_events_t *pRemove = nullptr;
    snd_seq_remove_events_alloca(&pRemove);
    snd_seq_remove_events_set_condition(pRemove, SND_SEQ_REMOVE_OUTPUT);
    snd_seq_remove_events_set_queue(pRemove, iQueue);
    snd_seq_remove_events(pSequencer, pRemove);
    MidiOutputCounters::add(stCounters.iCancelled);
}

void MtcAlsaOutput::supervise()
{
    for (;;) {
        if (!bReady) {
            if (open())
                bReady.store(true, std::memory_order_release);
            else
                setStatus(Status::SequencerMissing);
        }
        if (bReady) {
            measureQueue();
            setStatus(connectDestinations() ? Status::Running : Status::DestinationMissing);
        }
        std::unique_lock<std::mutex> lock(mutex);
        if (wake.wait_for(lock, options.retryInterval, [this] { return bStopping; }))
            return;
    }
}

bool MtcAlsaOutput::open()
{
    if (snd_seq_open(&pSequencer, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
        pSequencer = nullptr;
        return false;
    }
    snd_seq_set_client_name(pSequencer, options.sClientName.c_str());
    iPort = snd_seq_create_simple_port(pSequencer, "mtc", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    iQueue = snd_seq_alloc_named_queue(pSequencer, "mtc");
    if (iPort < 0 || iQueue < 0) {
        snd_seq_close(pSequencer);
        pSequencer = nullptr;
        return false;
    }
    // The high-resolution timer where there is one: the system timer ticks
    // in milliseconds, too coarse for quarter frames.
    snd_seq_queue_timer_t *pTimer = nullptr;
    snd_seq_queue_timer_alloca(&pTimer);
    if (snd_seq_get_queue_timer(pSequencer, iQueue, pTimer) == 0) {
        snd_timer_id_t *pId = nullptr;
        snd_timer_id_alloca(&pId);
        snd_timer_id_set_class(pId, SND_TIMER_CLASS_GLOBAL);
        snd_timer_id_set_sclass(pId, SND_TIMER_SCLASS_NONE);
        snd_timer_id_set_card(pId, -1);
        snd_timer_id_set_device(pId, SND_TIMER_GLOBAL_HRTIMER);
        snd_timer_id_set_subdevice(pId, 0);
        snd_seq_queue_timer_set_type(pTimer, SND_SEQ_TIMER_ALSA);
        snd_seq_queue_timer_set_id(pTimer, pId);
        snd_seq_set_queue_timer(pSequencer, iQueue, pTimer); // keeps the default timer when refused
    }
    snd_seq_start_queue(pSequencer, iQueue, nullptr);
    snd_seq_drain_output(pSequencer);
    iQueueStartNanos = monotonicNanos();
    return true;
}

void MtcAlsaOutput::measureQueue()
{
    // The queue's timer and the monotonic clock part slowly: set the
    // queue's start anew from its own time now and then.
    snd_seq_queue_status_t *pStatus = nullptr;
    snd_seq_queue_status_alloca(&pStatus);
    const std::int64_t before = monotonicNanos();
    if (snd_seq_get_queue_status(pSequencer, iQueue, pStatus) < 0)
        return;
    const std::int64_t after = monotonicNanos();
    const snd_seq_real_time_t *pTime = snd_seq_queue_status_get_real_time(pStatus);
    const std::int64_t queueNanos = std::int64_t(pTime->tv_sec) * 1000000000 + pTime->tv_nsec;
    iQueueStartNanos.store(before + (after - before) / 2 - queueNanos, std::memory_order_relaxed);
}

bool MtcAlsaOutput::connectDestinations()
{
    bool bAll = true;
    for (const std::string &sDestination : options.destinations) {
        snd_seq_addr_t address{};
        if (snd_seq_parse_address(pSequencer, &address, sDestination.c_str()) < 0) {
            bAll = false;
            continue;
        }
        snd_seq_port_subscribe_t *pSubscription = nullptr;
        snd_seq_port_subscribe_alloca(&pSubscription);
        const snd_seq_addr_t source{static_cast<unsigned char>(snd_seq_client_id(pSequencer)),
                                    static_cast<unsigned char>(iPort)};
        snd_seq_port_subscribe_set_sender(pSubscription, &source);
        snd_seq_port_subscribe_set_dest(pSubscription, &address);
        // Already connected: nothing to do (a USB interface that came back
        // is a new port and gets connected here).
        if (snd_seq_get_port_subscription(pSequencer, pSubscription) == 0)
            continue;
        if (snd_seq_subscribe_port(pSequencer, pSubscription) < 0)
            bAll = false;
    }
    return bAll;
}

void MtcAlsaOutput::setStatus(Status status)
{
    if (currentStatus.exchange(status) == status)
        return;
    if (onStatus)
        onStatus(status);
}
