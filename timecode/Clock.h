#pragma once

#include <QDateTime>
#include <QTime>

#include <memory>

class WakeTimer;

// One reading of the wall clock: the instant (what wake-ups on the wall clock
// aim at) and the local time of day it stands for.
struct WallTime
{
    qint64 iEpochNanos = 0;
    qint64 iLocalNanosOfDay = 0;
};

// The one place where the program reads the time of day, the date and the
// monotonic time. Tests install a clock of their own to run through
// midnight, pauses, clock changes or a week of playlist without waiting.
class Clock
{
public:
    virtual ~Clock() = default;

    // Local time of day.
    virtual QTime currentTime() const = 0;
    // Local date and time.
    virtual QDateTime currentDateTime() const = 0;
    // Both read once per calculator wake-up, so they must be cheap.
    virtual WallTime wallTime() const = 0;
    // Never set and never stepped by daylight saving: running counts use it.
    virtual qint64 monotonicNanos() const = 0;
    // A timer that wakes at instants of this clock. Made and used in the
    // thread that owns it.
    virtual std::unique_ptr<WakeTimer> createWakeTimer() const = 0;

    static const Clock &current();
    // Installs a clock (not owned); nullptr restores the system clock.
    // Returns the clock that was installed before.
    static const Clock *install(const Clock *clock);
};

class SystemClock : public Clock
{
public:
    // Local time without a time-zone lookup on every read: each thread keeps
    // the UTC offset of the current second and looks it up again when the
    // second changes, so daylight-saving and time-zone changes take effect
    // at the second they happen.
    QTime currentTime() const override;
    QDateTime currentDateTime() const override;
    WallTime wallTime() const override;
    qint64 monotonicNanos() const override;
    std::unique_ptr<WakeTimer> createWakeTimer() const override;

    // Local milliseconds since midnight for a UTC time and the local offset.
    static int localMsecsOfDay(qint64 utcSeconds, int millisecond, qint64 utcOffsetSeconds);
    // The local offset from UTC in force at that UTC second, re-reading the
    // system's time zone.
    static qint64 utcOffsetAt(qint64 utcSeconds);
};
