#pragma once

#include "jack/JackClockReading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A JACK server of the test's own, on the dummy back end (no sound card), under
// a name no other test uses. JACK keeps eight servers in a shared registry
// and frees a slot at a clean exit, or when a server of the same name starts
// after a crash: so a server stops cleanly when it goes, and the names come
// again in every run (a run that died leaves nothing behind for good).
class JackTestServer
{
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Period = 128;

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty(); }

    // The test program's name and a count within the run.
    static QString uniqueName(const char *pPurpose)
    {
        static std::atomic<int> iCount{0};
        return QStringLiteral("kv-%1-%2-%3")
            .arg(QCoreApplication::applicationName(), QLatin1String(pPurpose))
            .arg(iCount.fetch_add(1));
    }

    explicit JackTestServer(QString sName) : sName(std::move(sName)) {}
    ~JackTestServer() { stop(); }

    const QString &name() const { return sName; }

    // Starts the server and waits until a client can connect (a few seconds
    // at most); false when it did not come up.
    bool start()
    {
        stop();
        process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        // A file, not a pipe: a server that talks on must never block on it.
        const QString sLog = logPath();
        process->setStandardOutputFile(sLog);
        process->start(QStringLiteral("jackd"), {QStringLiteral("-n"), sName, QStringLiteral("-d"), QStringLiteral("dummy"),
                                                QStringLiteral("-r"), QString::number(SampleRate), QStringLiteral("-p"),
                                                QString::number(Period)});
        if (!process->waitForStarted(3000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            jack_status_t status{};
            if (jack_client_t *client = jack_client_open(
                    "probe", jack_options_t(JackNoStartServer | JackServerName), &status, sName.toUtf8().constData())) {
                jack_client_close(client);
                return true;
            }
            if (process->state() == QProcess::NotRunning)
                break;
            QThread::msleep(20);
        }
        // What the server said is all there is to go by.
        QFile log(sLog);
        log.open(QIODevice::ReadOnly);
        qWarning("jackd -n %s did not come up: %s", qPrintable(sName), log.readAll().constData());
        return false;
    }

    // The server's process id while it runs, else 0.
    qint64 processId() const { return process ? process->processId() : 0; }

    // Lines the server wrote to its log so far that contain the text (such
    // as its complaint about a connection to a port it does not know).
    int logLinesWith(const char *pText) const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        int iCount = 0;
        while (!log.atEnd()) {
            if (log.readLine().contains(pText))
                ++iCount;
        }
        return iCount;
    }

    // As a crash: no goodbye to the clients, and the registry slot stays
    // taken until a server of this name starts again.
    void crash()
    {
        if (!process)
            return;
        process->kill();
        process->waitForFinished(3000);
        process.reset();
        QFile::remove(logPath());
    }

    void stop()
    {
        if (!process)
            return;
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(3000);
        process.reset();
        QFile::remove(logPath());
    }

private:
    QString logPath() const { return QDir::temp().filePath(sName + QStringLiteral(".log")); }

    QString sName;
    std::unique_ptr<QProcess> process;
};

// A client that registers ports and unregisters them again, one after the
// other, as a program that comes and goes or a patchbay that adds ports:
// every other client hears of each.
class JackPortChurn
{
public:
    ~JackPortChurn() { close(); }

    bool open(const QString &sServer, const char *pName = "churn")
    {
        close();
        jack_status_t status{};
        pClient = jack_client_open(pName, jack_options_t(JackNoStartServer | JackServerName | JackUseExactName), &status,
                                   sServer.toUtf8().constData());
        return pClient && jack_activate(pClient) == 0;
    }

    void close()
    {
        if (pClient)
            jack_client_close(pClient);
        pClient = nullptr;
    }

    // One port of the type comes and goes; false when JACK refused it.
    bool churn(const char *pType = JACK_DEFAULT_MIDI_TYPE)
    {
        const std::string sPort = "port_" + std::to_string(iPorts++);
        jack_port_t *pPort = pClient ? jack_port_register(pClient, sPort.c_str(), pType, JackPortIsInput, 0) : nullptr;
        return pPort && jack_port_unregister(pClient, pPort) == 0;
    }

    // A port that comes and stays; false when JACK refused it.
    bool add(const char *pName)
    {
        return pClient && jack_port_register(pClient, pName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    }

    // One of this client's ports (its short name) renamed.
    bool rename(const char *pName, const char *pNewName)
    {
        const std::string sFullName = std::string(jack_get_client_name(pClient)) + ":" + pName;
        jack_port_t *pPort = jack_port_by_name(pClient, sFullName.c_str());
        return pPort && jack_port_rename(pClient, pPort, pNewName) == 0;
    }

private:
    jack_client_t *pClient = nullptr;
    int iPorts = 0;
};

inline std::int64_t monotonicNanosNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A client of the test server with one MIDI input port "in" that records
// every event it reads with the instant JACK's frame time gives it, turned
// into the monotonic clock with libjack's own mapping (not the code under
// test's).
class JackMidiReader
{
public:
    struct Received
    {
        std::int64_t iMonotonicNanos = 0;
        std::uint32_t iFrameTime = 0;
        std::uint8_t iSize = 0;
        std::uint8_t bytes[16] = {};
    };

    // Ten minutes of quarter frames at 30 frames a second, and more.
    static constexpr size_t Capacity = 1 << 17;

    ~JackMidiReader() { close(); }

    bool open(const QString &sServer, const char *pName = "reader")
    {
        close();
        received.assign(Capacity, Received{});
        iCount = 0;
        bGone = false;
        jack_status_t status{};
        pClient = jack_client_open(pName, jack_options_t(JackNoStartServer | JackServerName | JackUseExactName), &status,
                                   sServer.toUtf8().constData());
        if (!pClient)
            return false;
        pPort = jack_port_register(pClient, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        measureClock();
        jack_set_process_callback(pClient, process, this);
        jack_set_xrun_callback(pClient, [](void *pArgument) {
            ++static_cast<JackMidiReader *>(pArgument)->iXruns;
            return 0;
        }, this);
        jack_on_shutdown(pClient, [](void *pArgument) { static_cast<JackMidiReader *>(pArgument)->bGone = true; }, this);
        return pPort && jack_activate(pClient) == 0;
    }

    // After its server went away a client is left alone: libjack cannot
    // close it safely while other clients of the process live on.
    void close()
    {
        if (pClient && !bGone)
            jack_client_close(pClient);
        abandon();
    }

    // For a client whose server was killed: whether or not libjack has told
    // it yet, closing it could crash.
    void abandon()
    {
        pClient = nullptr;
        pPort = nullptr;
    }

    // Monotonic clock minus JACK's, read around JACK's.
    void measureClock()
    {
        iOffsetNanos =
            JackClockReading::best([] { return JackClockReading::around(monotonicNanosNow, jack_get_time); })
                .monotonicMinusJackNanos();
    }

    // Makes the process callback sleep this long every cycle (a reader that
    // stops keeping up); 0 ends it.
    void stall(int iMillis) { iStallMillis = iMillis; }

    std::vector<Received> events() const
    {
        const size_t n = iCount.load(std::memory_order_acquire);
        return std::vector<Received>(received.begin(), received.begin() + std::min(n, Capacity));
    }
    size_t count() const { return iCount.load(std::memory_order_acquire); }
    // Cycles the server missed: a machine too busy to judge timing by.
    int xruns() const { return iXruns.load(); }
    void clear() { iCount.store(0, std::memory_order_release); } // while nothing arrives

private:
    static int process(jack_nframes_t iFrames, void *pArgument)
    {
        auto *self = static_cast<JackMidiReader *>(pArgument);
        if (const int iMillis = self->iStallMillis.load())
            QThread::msleep(iMillis);
        void *pBuffer = jack_port_get_buffer(self->pPort, iFrames);
        const jack_nframes_t first = jack_last_frame_time(self->pClient);
        const std::uint32_t n = jack_midi_get_event_count(pBuffer);
        for (std::uint32_t i = 0; i < n; ++i) {
            jack_midi_event_t event{};
            if (jack_midi_event_get(&event, pBuffer, i) != 0)
                continue;
            const size_t index = self->iCount.load(std::memory_order_relaxed);
            if (index >= Capacity)
                break;
            Received &r = self->received[index];
            r.iFrameTime = first + event.time;
            r.iMonotonicNanos = std::int64_t(jack_frames_to_time(self->pClient, r.iFrameTime)) * 1000 + self->iOffsetNanos;
            r.iSize = std::uint8_t(std::min<size_t>(event.size, sizeof r.bytes));
            std::memcpy(r.bytes, event.buffer, r.iSize);
            self->iCount.store(index + 1, std::memory_order_release);
        }
        return 0;
    }

    jack_client_t *pClient = nullptr;
    jack_port_t *pPort = nullptr;
    std::vector<Received> received;
    std::atomic<size_t> iCount{0};
    std::atomic<int> iStallMillis{0};
    std::atomic<int> iXruns{0};
    std::atomic<bool> bGone{false};
    std::int64_t iOffsetNanos = 0;
};
