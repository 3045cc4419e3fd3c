#pragma once

#include <QDateTime>
#include <QTime>

// The one place where the program reads the time of day and the date.
// Tests install a clock of their own to run through midnight, pauses or a
// week of playlist without waiting.
class Clock
{
public:
    virtual ~Clock() = default;

    // Local time of day; read once per calculator tick, so it must be cheap.
    virtual QTime currentTime() const = 0;
    // Local date and time.
    virtual QDateTime currentDateTime() const = 0;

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

    // Local milliseconds since midnight for a UTC time and the local offset.
    static int localMsecsOfDay(qint64 utcSeconds, int millisecond, qint64 utcOffsetSeconds);
    // The local offset from UTC in force at that UTC second, re-reading the
    // system's time zone.
    static qint64 utcOffsetAt(qint64 utcSeconds);
};
