#include "timecode/Clock.h"

#include <atomic>
#include <ctime>
#include <limits>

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

#if defined(Q_OS_UNIX)
namespace {
// The offset only changes at whole seconds. Per thread, so no lock.
struct OffsetCache
{
    qint64 second = std::numeric_limits<qint64>::min();
    qint64 offset = 0;
};
thread_local OffsetCache offsetCache;
}
#endif

QTime SystemClock::currentTime() const
{
#if defined(Q_OS_UNIX)
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) == 0) {
        if (now.tv_sec != offsetCache.second) {
            offsetCache.offset = utcOffsetAt(now.tv_sec);
            offsetCache.second = now.tv_sec;
        }
        return QTime::fromMSecsSinceStartOfDay(
            localMsecsOfDay(now.tv_sec, int(now.tv_nsec / 1000000), offsetCache.offset));
    }
#endif
    return QTime::currentTime();
}

int SystemClock::localMsecsOfDay(qint64 utcSeconds, int millisecond, qint64 utcOffsetSeconds)
{
    constexpr qint64 secondsPerDay = 86400;
    const qint64 second = ((utcSeconds + utcOffsetSeconds) % secondsPerDay + secondsPerDay) % secondsPerDay;
    return int(second * 1000 + millisecond);
}

qint64 SystemClock::utcOffsetAt(qint64 utcSeconds)
{
#if defined(Q_OS_UNIX)
    // tzset() notices a changed TZ or zone file; localtime_r() alone does not.
    tzset();
    const time_t seconds = time_t(utcSeconds);
    tm local{};
    if (localtime_r(&seconds, &local))
        return local.tm_gmtoff;
#endif
    return QDateTime::fromSecsSinceEpoch(utcSeconds).offsetFromUtc();
}

QDateTime SystemClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}
