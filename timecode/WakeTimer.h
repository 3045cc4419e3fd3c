#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Which clock a wake-up instant is read on.
enum class ClockBase {
    Wall,     // follows the computer's clock, also when it is set
    Monotonic // never set, never stepped
};

// Wakes its owner once at an absolute instant, as exactly as the system
// allows. Lives in the thread that made it and calls back there, from that
// thread's event loop.
class WakeTimer
{
public:
    using Callback = std::function<void()>;

    virtual ~WakeTimer() = default;

    // Wakes once at the instant `at` (nanoseconds as the clock reads them);
    // an instant already past wakes at once. Replaces any earlier arming. On
    // the wall clock it also wakes at once when the clock is set, where the
    // system tells.
    virtual void armAt(ClockBase base, qint64 at) = 0;
    virtual void disarm() = 0;
    virtual bool isArmed() const = 0;

    void setCallback(Callback callback) { wakeCallback = std::move(callback); }

    // A timerfd where there is one, else the precise Qt timer.
    static std::unique_ptr<WakeTimer> createSystem();
    // A precise QTimer rounded up to the millisecond: portable, blind to
    // clock changes.
    static std::unique_ptr<WakeTimer> createPortable();

protected:
    void wake()
    {
        if (wakeCallback)
            wakeCallback();
    }

private:
    Callback wakeCallback;
};
