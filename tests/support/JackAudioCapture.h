#pragma once

#include "JackTestServer.h"

#include <jack/jack.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

// A client of the test server with one audio input port "in" that records
// every sample it reads, and for each period the instant of its first
// sample from JACK's frame time, turned into the monotonic clock with
// libjack's own mapping (not the code under test's).
class JackAudioCapture
{
public:
    struct Period
    {
        size_t iIndex = 0; // of its first sample in samples()
        std::uint32_t iFrameTime = 0;
        std::int64_t iMonotonicNanos = 0;
        std::uint32_t iFrames = 0;
    };

    explicit JackAudioCapture(double dSeconds = 30) : iCapacity(size_t(dSeconds * 192000)) {}
    ~JackAudioCapture() { close(); }

    bool open(const QString &sServer, const char *pName = "capture")
    {
        close();
        recorded.assign(iCapacity, 0.0f);
        periods.assign(iCapacity / 16, Period{});
        iSamples = 0;
        iPeriods = 0;
        iClearsDone = iClearRequests.load();
        bGone = false;
        jack_status_t status{};
        pClient = jack_client_open(pName, jack_options_t(JackNoStartServer | JackServerName | JackUseExactName), &status,
                                   sServer.toUtf8().constData());
        if (!pClient)
            return false;
        dSampleRate = double(jack_get_sample_rate(pClient));
        pPort = jack_port_register(pClient, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        measureClock();
        jack_set_process_callback(pClient, process, this);
        jack_on_shutdown(pClient, [](void *pArgument) { static_cast<JackAudioCapture *>(pArgument)->bGone = true; }, this);
        return pPort && jack_activate(pClient) == 0;
    }

    // After its server went away a client is left alone (see JackMidiReader).
    void close()
    {
        if (pClient && !bGone)
            jack_client_close(pClient);
        abandon();
    }
    void abandon()
    {
        pClient = nullptr;
        pPort = nullptr;
    }

    void measureClock()
    {
        iOffsetNanos =
            JackClockReading::best([] { return JackClockReading::around(monotonicNanosNow, jack_get_time); })
                .monotonicMinusJackNanos();
    }

    // Makes the process callback sleep this long every cycle; 0 ends it.
    void stall(int iMillis) { iStallMillis = iMillis; }
    // Forgets what was recorded: the process callback starts over at its
    // next cycle (it alone writes the counts). Waits for that a moment.
    void clear()
    {
        const int iWanted = iClearRequests.fetch_add(1) + 1;
        for (int i = 0; i < 200 && iClearsDone.load() < iWanted; ++i)
            QThread::msleep(5);
    }

    size_t sampleCount() const { return iSamples.load(std::memory_order_acquire); }
    std::vector<float> samples() const
    {
        const size_t n = std::min(sampleCount(), iCapacity);
        return std::vector<float>(recorded.begin(), recorded.begin() + std::ptrdiff_t(n));
    }
    std::vector<Period> periodList() const
    {
        const size_t n = std::min(iPeriods.load(std::memory_order_acquire), periods.size());
        return std::vector<Period>(periods.begin(), periods.begin() + std::ptrdiff_t(n));
    }
    // Whether it read every period: each one's frame time follows the last
    // one's. A period it read a cycle late holds another period's samples,
    // and a frame across it may read as digits that were never sent.
    bool readEveryPeriod() const
    {
        const auto list = periodList();
        for (size_t i = 1; i < list.size(); ++i) {
            if (list[i].iFrameTime != list[i - 1].iFrameTime + list[i - 1].iFrames)
                return false;
        }
        return true;
    }
    double sampleRate() const { return dSampleRate; }

    // The monotonic instant of recorded sample k.
    std::int64_t nanosOfSample(std::int64_t k) const
    {
        const size_t n = std::min(iPeriods.load(std::memory_order_acquire), periods.size());
        // The last period that begins at or before k.
        const auto end = periods.begin() + std::ptrdiff_t(n);
        auto it = std::upper_bound(periods.begin(), end, k,
                                   [](std::int64_t sample, const Period &period) { return sample < std::int64_t(period.iIndex); });
        if (it == periods.begin())
            return 0;
        --it;
        return it->iMonotonicNanos + std::int64_t(double(k - std::int64_t(it->iIndex)) * 1e9 / dSampleRate);
    }

private:
    static int process(jack_nframes_t iFrames, void *pArgument)
    {
        auto *self = static_cast<JackAudioCapture *>(pArgument);
        if (const int iMillis = self->iStallMillis.load())
            QThread::msleep(iMillis);
        const auto *pBuffer = static_cast<const float *>(jack_port_get_buffer(self->pPort, iFrames));
        const int iRequests = self->iClearRequests.load();
        if (self->iClearsDone.load() != iRequests) {
            self->iPeriods.store(0, std::memory_order_release);
            self->iSamples.store(0, std::memory_order_release);
            self->iClearsDone.store(iRequests);
        }
        const size_t index = self->iSamples.load(std::memory_order_relaxed);
        const size_t p = self->iPeriods.load(std::memory_order_relaxed);
        if (index + iFrames > self->iCapacity || p >= self->periods.size())
            return 0;
        Period &period = self->periods[p];
        period.iIndex = index;
        period.iFrameTime = jack_last_frame_time(self->pClient);
        period.iMonotonicNanos =
            std::int64_t(jack_frames_to_time(self->pClient, period.iFrameTime)) * 1000 + self->iOffsetNanos;
        period.iFrames = iFrames;
        std::copy(pBuffer, pBuffer + iFrames, self->recorded.begin() + std::ptrdiff_t(index));
        self->iPeriods.store(p + 1, std::memory_order_release);
        self->iSamples.store(index + iFrames, std::memory_order_release);
        return 0;
    }

    const size_t iCapacity;
    jack_client_t *pClient = nullptr;
    jack_port_t *pPort = nullptr;
    std::vector<float> recorded;
    std::vector<Period> periods;
    std::atomic<size_t> iSamples{0};
    std::atomic<size_t> iPeriods{0};
    std::atomic<int> iStallMillis{0};
    std::atomic<int> iClearRequests{0};
    std::atomic<int> iClearsDone{0};
    std::atomic<bool> bGone{false};
    std::int64_t iOffsetNanos = 0;
    double dSampleRate = 48000;
};
