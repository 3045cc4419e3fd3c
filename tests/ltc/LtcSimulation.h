#pragma once

#include "LtcTestDecoder.h"
#include "base/FrameMath.h"
#include "base/FrameTick.h"
#include "ltc/LtcFrameQueue.h"
#include "ltc/LtcPlayout.h"
#include "ltc/LtcSink.h"
#include "timecode/TimeCodeSinks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

// The calculator's frame of this label, due then.
inline FrameTick calculatorTick(const TimeCode &value, std::int64_t due)
{
    return FrameTick{value, FrameMath::frameOfLabel(value.Type, value.Hour, value.Minute, value.Seconds, value.Frame),
                     due, framePeriodOf(value.Type)};
}

// The label the calculator shows after value.
inline TimeCode calculatorNextFrame(const TimeCode &value)
{
    return calculatorTick(value, 0).next().value;
}

// JACK's process cycle and the calculator on one simulated clock: each
// period's audio is made at the period's start, the calculator's frames at
// their instants, as they interleave on a machine. Sample k of the line is
// at nanosOf(k) on the monotonic clock.
class LtcSimulation
{
public:
    static constexpr std::int64_t Base = 1000000000;

    LtcSimulation(double dSampleRate = 48000, int iPeriod = 128, LtcSignal signal = LtcSignal{})
        : dSampleRate(dSampleRate), iPeriod(iPeriod), playout(dSampleRate, signal)
    {
        sink = std::make_shared<LtcSink>(queue);
        sinks.add(sink);
    }

    std::int64_t nanosOf(double sample) const { return Base + std::int64_t(std::llround(sample * 1e9 / dSampleRate)); }
    double sampleOf(std::int64_t nanos) const { return double(nanos - Base) * dSampleRate / 1e9; }
    std::int64_t now() const { return nanosOf(double(out.size())); }

    // The calculator's frames from value at due on, up to (not with) until.
    void frames(const TimeCode &value, std::int64_t due, std::int64_t until)
    {
        for (FrameTick tick = calculatorTick(value, due); tick.iDueNanos < until; tick = tick.next())
            at(tick.iDueNanos, [this, tick] {
                sinks.frame(tick);
                sent.emplace_back(tick.value, tick.iDueNanos);
            });
    }
    void at(std::int64_t nanos, std::function<void()> event) { events.emplace(nanos, std::move(event)); }

    // Periods until the line reaches nanos; false times for periods in
    // [invalidFrom, invalidTo).
    void runUntil(std::int64_t nanos)
    {
        while (now() < nanos) {
            const std::int64_t start = now();
            while (!events.empty() && events.begin()->first <= start) {
                auto event = std::move(events.begin()->second);
                events.erase(events.begin());
                event();
            }
            JackCycle cycle;
            cycle.iFrames = std::uint32_t(iPeriod);
            cycle.iFirstFrame = std::uint32_t(out.size());
            // JACK's clock may jump ahead after a stall of its driver.
            const std::int64_t jump = start >= jumpAt ? jumpNanos : 0;
            cycle.iFirstUsecs = std::uint64_t((start + jump) / 1000);
            cycle.iNextUsecs = std::uint64_t((nanosOf(double(out.size() + size_t(iPeriod))) + jump) / 1000);
            cycle.bTimesValid = !(start >= invalidFrom && start < invalidTo);
            // Its driver woke late: JACK's timer starts this one period at
            // the wake and keeps the next one where it was foretold.
            if (start >= lateWakeAt) {
                cycle.iFirstUsecs = std::uint64_t((start + lateWakeNanos) / 1000);
                lateWakeAt = std::numeric_limits<std::int64_t>::max();
            }
            cycle.iMonotonicMinusJackNanos = 0;
            const size_t first = out.size();
            out.resize(first + size_t(iPeriod));
            playout.process(cycle, out.data() + first, queue);
        }
    }

    std::vector<LtcTestDecoder::Frame> decode(int type) const
    {
        LtcTestDecoder decoder(dSampleRate / framePeriodOf(type).perSecond(), type);
        decoder.write(out);
        return decoder.frames;
    }

    // The instant the calculator gave the frame of this value last.
    std::int64_t dueOf(const TimeCode &value) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->first == value)
                return it->second;
        }
        return -1;
    }

    const double dSampleRate;
    const int iPeriod;
    LtcFrameQueue queue;
    std::shared_ptr<LtcSink> sink;
    TimeCodeSinks sinks;
    LtcPlayout playout;
    std::vector<float> out;
    std::vector<std::pair<TimeCode, std::int64_t>> sent;
    std::multimap<std::int64_t, std::function<void()>> events;
    std::int64_t invalidFrom = 0;
    std::int64_t invalidTo = 0;
    std::int64_t lateWakeAt = std::numeric_limits<std::int64_t>::max();
    std::int64_t lateWakeNanos = 0;
    std::int64_t jumpAt = std::numeric_limits<std::int64_t>::max();
    std::int64_t jumpNanos = 0;
};
