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
    QTime currentTime() const override;
    QDateTime currentDateTime() const override;
};
