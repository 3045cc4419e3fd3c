/*
 * Times a port by wrapping it: the wrapper hands each call on and adds the time spent in process()
 * to an atomic total. Beside it stand a sleep to an absolute instant on the monotonic clock and
 * the sorting and printing of measured values.
 */
#pragma once

// What the JACK output benchmarks share: the frame thread's sleep, a port
// timed in JACK's cycle, and the spread of a measurement.

#include "jack/JackPortUser.h"
#include "tests/support/JackTestServer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <time.h>

inline std::int64_t now()
{
    return monotonicNanosNow();
}

inline void sleepUntil(std::int64_t iNanos)
{
    timespec until{time_t(iNanos / 1000000000), long(iNanos % 1000000000)};
    // The deadline is absolute, so sleeping again after a signal does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// A port's work in JACK's cycle, timed around it.
class TimedPort : public JackPortUser
{
public:
    explicit TimedPort(JackPortUser &port) : port(port) {}
    std::vector<std::string> attach(jack_client_t *pClient) override { return port.attach(pClient); }
    void detach() override { port.detach(); }
    void process(const JackCycle &cycle) override
    {
        const std::int64_t start = now();
        port.process(cycle);
        iNanos.fetch_add(now() - start, std::memory_order_relaxed);
    }
    // A running total in nanoseconds over all cycles, not the time of the last one.
    std::atomic<std::int64_t> iNanos{0};

private:
    // Not owned: the port must outlive this wrapper.
    JackPortUser &port;
};

inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 4 values p = 0.5 gives index 2, the third smallest; the minimum keeps p = 1 inside the
    // vector.
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

inline void printSpread(const char *pName, const std::vector<double> &values, const char *pUnit)
{
    std::printf("  %-44s p50 %8.3f  p99 %8.3f  max %8.3f %s (%zu)\n", pName, percentile(values, 0.5),
                percentile(values, 0.99), values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()), pUnit,
                values.size());
}
