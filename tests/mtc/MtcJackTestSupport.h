#pragma once

#include "JackTestServer.h"
#include "base/FrameMath.h"
#include "jack/JackClient.h"
#include "mtc/MtcEncoder.h"
#include "mtc/MtcJackOutput.h"
#include "mtc/MtcSink.h"

#include <QElapsedTimer>
#include <QThread>

#include <pthread.h>
#include <sched.h>

#include <functional>

// Waits up to iMillis for the condition, polling.
inline bool waitUntil(const std::function<bool()> &condition, int iMillis = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > iMillis)
            return false;
        QThread::msleep(5);
    }
    return true;
}

inline void sleepUntilMonotonic(std::int64_t iNanos)
{
    timespec until{};
    until.tv_sec = time_t(iNanos / 1000000000);
    until.tv_nsec = long(iNanos % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Wakes like the calculator, which runs real-time: where the test may, the
// thread that feeds the sink does too.
inline void tryRealtimeForThisThread()
{
    sched_param param{};
    param.sched_priority = 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

// The sink's side of a run, fed as the calculator does: each frame at its
// instant, the value and the instant from the calculator's arithmetic.
struct FrameFeed
{
    MtcSink &sink;
    FrameTick tick;
    std::vector<std::pair<TimeCode, std::int64_t>> sent;
    // Calls that returned only after the next frame was due: a sink that
    // held the calculator.
    int iOverran = 0;
    // How late the feeding thread woke at worst: the machine, not the sink.
    std::int64_t iWorstWakeNanos = 0;

    // The frame of this label on the rate's grid, due then.
    static FrameTick tickOf(const TimeCode &value, std::int64_t iDue)
    {
        return FrameTick{value, FrameMath::frameOfLabel(value.Type, value.Hour, value.Minute, value.Seconds, value.Frame),
                         iDue, framePeriodOf(value.Type)};
    }

    // The frames go on from iDue, as after a stall: a jump, as the
    // calculator's sinks tell it.
    void jumpTo(std::int64_t iDue)
    {
        tick = tickOf(tick.value, iDue);
        sink.transport(TimeCodeSink::Transport::Located, tick);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            sleepUntilMonotonic(tick.iDueNanos);
            iWorstWakeNanos = std::max(iWorstWakeNanos, monotonicNanosNow() - tick.iDueNanos);
            sink.frame(tick);
            sent.emplace_back(tick.value, tick.iDueNanos);
            if (monotonicNanosNow() > tick.iDueNanos + 40000000)
                ++iOverran;
            tick = tick.next();
        }
    }
};

// A MIDI time code output on the test server with a reader connected to it.
struct MtcJackRig
{
    JackTestServer server{JackTestServer::uniqueName("mtc")};
    MtcJackOutput output;
    std::unique_ptr<JackClient> client;
    JackMidiReader reader;
    std::atomic<int> iStatusChanges{0};

    void createClient(std::vector<std::string> destinations = {"reader:in"},
                      std::chrono::milliseconds retry = std::chrono::milliseconds(100))
    {
        JackClient::Options options;
        options.sServerName = server.name().toStdString();
        options.retryInterval = retry;
        client = std::make_unique<JackClient>(options, [this](JackClient::Status) { ++iStatusChanges; });
        client->addUser(&output);
        client->setConnections(MtcJackOutput::PortName, destinations);
        client->start();
    }

    JackClient::Status status() const { return client->status(); }

    // Connected when the reader's port has a connection.
    bool readerConnected(const char *pPort = "reader:in")
    {
        jack_status_t status{};
        jack_client_t *probe = jack_client_open("look", jack_options_t(JackNoStartServer | JackServerName), &status,
                                                server.name().toUtf8().constData());
        if (!probe)
            return false;
        jack_port_t *port = jack_port_by_name(probe, pPort);
        const bool bConnected = port && jack_port_connected(port) > 0;
        jack_client_close(probe);
        return bConnected;
    }
};

// Connects two ports as a patchbay would.
inline bool connectByHand(const QString &sServer, const char *pFrom, const char *pTo)
{
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("patchbay", jack_options_t(JackNoStartServer | JackServerName), &status,
                                               sServer.toUtf8().constData());
    if (!patchbay)
        return false;
    const bool bDone = jack_connect(patchbay, pFrom, pTo) == 0;
    jack_client_close(patchbay);
    return bDone;
}

inline bool isQuarterFrame(const JackMidiReader::Received &r)
{
    return r.iSize == 2 && r.bytes[0] == MtcEncoder::QuarterFrameStatus;
}
