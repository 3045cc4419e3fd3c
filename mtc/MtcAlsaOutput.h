#pragma once

#include "mtc/MidiOutput.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _snd_seq snd_seq_t;

// MIDI time code through the ALSA sequencer, for MIDI interfaces where no
// JACK server runs: a port "mtc" that others subscribe to, connected to the
// destinations asked for, its messages scheduled ahead on a real-time queue
// so they leave at their instant rather than when the calculator's thread
// gets to write them. A thread of its own opens the sequencer, connects
// (again, when a USB interface comes back) and keeps the queue's clock
// against the monotonic one; the calculator's thread only writes, without
// ever waiting.
class MtcAlsaOutput : public MidiOutput
{
public:
    enum class Status {
        Connecting,
        Running,            // the port is there and every destination connected
        SequencerMissing,   // no ALSA sequencer (no /dev/snd/seq); trying again
        DestinationMissing, // running, but a destination is not (yet) there
    };

    struct Options
    {
        std::string sClientName = "kelvane";
        // "client:port" by number or name, as aconnect takes them.
        std::vector<std::string> destinations;
        std::chrono::milliseconds retryInterval{1000};
    };

    using StatusReceiver = std::function<void(Status status)>;

    explicit MtcAlsaOutput(Options options, StatusReceiver onStatus = {});
    ~MtcAlsaOutput() override;

    bool send(const MidiEvent &event) override;
    void cancelPending() override;

    Status status() const { return currentStatus.load(); }
    const MidiOutputCounters &counters() const { return stCounters; }

private:
    void supervise();
    bool open();
    bool connectDestinations();
    void measureQueue();
    void setStatus(Status status);

    const Options options;
    const StatusReceiver onStatus;
    std::thread supervisor;
    std::mutex mutex;
    std::condition_variable wake;
    bool bStopping = false; // guarded by mutex

    snd_seq_t *pSequencer = nullptr; // the supervisor's until published
    std::atomic<bool> bReady{false};  // the calculator's thread may write
    int iPort = -1;
    int iQueue = -1;
    std::atomic<std::int64_t> iQueueStartNanos{0};
    std::atomic<Status> currentStatus{Status::Connecting};
    MidiOutputCounters stCounters;
};
