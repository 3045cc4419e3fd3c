#pragma once

#include "timecode/Clock.h"

#include <QDate>
#include <atomic>

// A clock that stands still until the test moves it. Safe to read from a
// worker thread while the test thread sets it.
class ManualClock : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2026, 12, 15), QTime(12, 0)))
    {
        set(start);
    }

    void set(const QDateTime &local)
    {
        msecs.store(local.date().toJulianDay() * msPerDay + local.time().msecsSinceStartOfDay());
    }
    void setTime(const QTime &time) { set(QDateTime(currentDateTime().date(), time)); }
    void advance(qint64 ms) { msecs.fetch_add(ms); }

    QTime currentTime() const override
    {
        return QTime::fromMSecsSinceStartOfDay(int(msecs.load() % msPerDay));
    }
    QDateTime currentDateTime() const override
    {
        const qint64 value = msecs.load();
        return QDateTime(QDate::fromJulianDay(value / msPerDay),
                         QTime::fromMSecsSinceStartOfDay(int(value % msPerDay)));
    }

private:
    static constexpr qint64 msPerDay = 86400000;
    std::atomic<qint64> msecs{0};
};

// Installs a clock for the lifetime of a scope.
class ScopedClock
{
public:
    explicit ScopedClock(const Clock &clock) : previous(Clock::install(&clock)) {}
    ~ScopedClock() { Clock::install(previous); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    const Clock *previous;
};
