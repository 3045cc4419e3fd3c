#include "Clock.h"

#include <atomic>

namespace {
const SystemClock systemClock;
std::atomic<const Clock *> installedClock{&systemClock};
}

const Clock &Clock::current()
{
    return *installedClock.load(std::memory_order_acquire);
}

const Clock *Clock::install(const Clock *clock)
{
    const Clock *previous = installedClock.exchange(clock ? clock : &systemClock, std::memory_order_acq_rel);
    return previous == &systemClock ? nullptr : previous;
}

QTime SystemClock::currentTime() const
{
    return QTime::currentTime();
}

QDateTime SystemClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}
