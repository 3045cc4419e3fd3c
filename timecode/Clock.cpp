/*
 * Serves time readings through one installed clock, the system's unless install() has put another
 * in its place. On Unix wallTime() takes the instant and the local time of day from a single
 * clock_gettime() reading, adding a UTC offset that each thread caches for one second. The
 * installed pointer is shared by all threads and not owned, so a clock must outlive its
 * installation.
 */
#include "timecode/Clock.h"

#include "base/SystemTime.h"
#include "timecode/WakeTimer.h"

#include <atomic>
#include <ctime>
#include <limits>

namespace {
const SystemClock systemClock;
std::atomic<const Clock *> installedClock{&systemClock};
constexpr qint64 NanosPerSecond = 1000000000;
constexpr qint64 SecondsPerDay = 86400;
}

const Clock &Clock::current()
{
    return *installedClock.load(std::memory_order_acquire);
}

const Clock *Clock::install(const Clock *clock)
{
    // The pointer is never null, so current() can dereference it unchecked. Release here pairs
    // with acquire there, so a reader sees the clock fully built.
    const Clock *previous = installedClock.exchange(clock ? clock : &systemClock, std::memory_order_acq_rel);
    // The system clock is reported as nullptr, which install() accepts again to restore it.
    return previous == &systemClock ? nullptr : previous;
}

namespace {
// The offset only changes at whole seconds. Per thread, so no lock.
struct OffsetCache
{
    // No real second has this value, so a thread's first read looks the offset up.
    qint64 second = std::numeric_limits<qint64>::min();
    qint64 offset = 0;
};
thread_local OffsetCache offsetCache;

qint64 cachedOffsetAt(qint64 utcSeconds)
{
    if (utcSeconds != offsetCache.second) {
        offsetCache.offset = SystemClock::utcOffsetAt(utcSeconds);
        offsetCache.second = utcSeconds;
    }
    return offsetCache.offset;
}
}

QTime SystemClock::currentTime() const
{
    return QTime::fromMSecsSinceStartOfDay(int(wallTime().iLocalNanosOfDay / 1000000));
}

WallTime SystemClock::wallTime() const
{
    WallTime wall;
#if defined(Q_OS_UNIX)
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) == 0) {
        const qint64 seconds = now.tv_sec;
        wall.iEpochNanos = seconds * NanosPerSecond + now.tv_nsec;
        // % keeps the sign, so a day is added and reduced again: -3600 becomes 82800, which is
        // 23:00.
        const qint64 local = ((seconds + cachedOffsetAt(seconds)) % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
        wall.iLocalNanosOfDay = local * NanosPerSecond + now.tv_nsec;
        return wall;
    }
#endif
    // Fallback with millisecond resolution; both fields come from the same reading.
    const QDateTime local = QDateTime::currentDateTime();
    wall.iEpochNanos = local.toMSecsSinceEpoch() * 1000000;
    wall.iLocalNanosOfDay = qint64(local.time().msecsSinceStartOfDay()) * 1000000;
    return wall;
}

qint64 SystemClock::monotonicNanos() const
{
    return SystemTime::monotonicNanos();
}

std::unique_ptr<WakeTimer> SystemClock::createWakeTimer() const
{
    return WakeTimer::createSystem();
}

int SystemClock::localMsecsOfDay(qint64 utcSeconds, int millisecond, qint64 utcOffsetSeconds)
{
    const qint64 second = ((utcSeconds + utcOffsetSeconds) % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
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
