#pragma once

#include "timecode/Clock.h"
#include "timecode/WakeTimer.h"

#include <QDate>
#include <QObject>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// A clock that stands still until the test moves it. Its times can be read
// from a worker thread while the test thread sets them; its wake timers are
// driven by advanceWaking(): a timer made in another thread (a worker's)
// wakes there, from that thread's event loop, as a real one does.
//
// Wall and monotonic time move together with advance(); set(), setTime() and
// stepWall() set the computer's clock, setUtcOffset() changes the local
// offset as daylight saving does: neither moves the monotonic time.
class ManualClock : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2026, 12, 15), QTime(12, 0)))
    {
        set(start);
    }
    ~ManualClock() override
    {
        std::lock_guard<std::mutex> lock(timers->mutex);
        for (Timer *timer : timers->list)
            timer->owner = nullptr;
    }

    void set(const QDateTime &local)
    {
        localNanos.store(((local.date().toJulianDay() - unixDay) * msPerDay + local.time().msecsSinceStartOfDay()) * nsPerMs);
        wallWasSet();
    }
    void setTime(const QTime &time) { set(QDateTime(currentDateTime().date(), time)); }
    void advance(qint64 ms) { advanceNanos(ms * nsPerMs); }
    void advanceNanos(qint64 ns)
    {
        localNanos.fetch_add(ns);
        monotonic.fetch_add(ns);
    }
    // The computer's clock is set ms forward (or back).
    void stepWall(qint64 ms)
    {
        localNanos.fetch_add(ms * nsPerMs);
        wallWasSet();
    }
    // Local time moves with the offset; the instant does not, and nobody is told.
    void setUtcOffset(int seconds)
    {
        localNanos.fetch_add((qint64(seconds) - offsetSeconds.exchange(seconds)) * 1000 * nsPerMs);
    }

    // Moves time ms forward, stopping at every armed wake-up on the way to
    // wake it. Returns the number of wake-ups. A timer that keeps waking at
    // one instant would hold the test there for good: it fails the test.
    int advanceWaking(qint64 ms)
    {
        qint64 left = ms * nsPerMs;
        int wakeUps = 0;
        int wakeUpsAtThisInstant = 0;
        for (;;) {
            std::unique_lock<std::mutex> lock(timers->mutex);
            Timer *next = nullptr;
            qint64 nextIn = 0;
            for (Timer *timer : timers->list) {
                if (!timer->armed)
                    continue;
                const qint64 in = std::max<qint64>(0, timer->at - now(timer->base));
                if (!next || in < nextIn) {
                    next = timer;
                    nextIn = in;
                }
            }
            if (!next || nextIn > left)
                break;
            wakeUpsAtThisInstant = nextIn > 0 ? 1 : wakeUpsAtThisInstant + 1;
            if (wakeUpsAtThisInstant > MaxWakeUpsAtOneInstant) {
                QTest::qFail("the clock's wake-ups never get past one instant", __FILE__, __LINE__);
                return wakeUps;
            }
            advanceNanos(nextIn);
            left -= nextIn;
            next->armed = false;
            ++wakeUps;
            if (next->inThisThread()) {
                lock.unlock();
                next->fire();
            } else {
                next->post();
            }
        }
        advanceNanos(left);
        return wakeUps;
    }

    // Wakes every timer whose instant has passed. For a worker's timer after
    // advance(): the worker then reads the clock where the test left it.
    int wakeDue() { return advanceWaking(0); }

    QTime currentTime() const override
    {
        return QTime::fromMSecsSinceStartOfDay(int(localNanos.load() / nsPerMs % msPerDay));
    }
    QDateTime currentDateTime() const override
    {
        const qint64 ms = localNanos.load() / nsPerMs;
        return QDateTime(QDate::fromJulianDay(ms / msPerDay + unixDay), QTime::fromMSecsSinceStartOfDay(int(ms % msPerDay)));
    }
    WallTime wallTime() const override
    {
        const qint64 local = localNanos.load();
        return {local - qint64(offsetSeconds.load()) * 1000 * nsPerMs, local % (msPerDay * nsPerMs)};
    }
    qint64 monotonicNanos() const override { return monotonic.load(); }
    std::unique_ptr<WakeTimer> createWakeTimer() const override
    {
        auto timer = std::make_unique<Timer>(this);
        std::lock_guard<std::mutex> lock(timers->mutex);
        timers->list.push_back(timer.get());
        return timer;
    }

private:
    // Far more than a program wakes at one instant when it works.
    static constexpr int MaxWakeUpsAtOneInstant = 1000;
    static constexpr qint64 msPerDay = 86400000;
    static constexpr qint64 nsPerMs = 1000000;
    // Nanoseconds from 1970 fit in 64 bits; from the Julian day 0 they do not.
    static constexpr qint64 unixDay = 2440588;

    struct Timer : WakeTimer
    {
        explicit Timer(const ManualClock *clock) : owner(clock) {}
        ~Timer() override
        {
            if (owner) {
                std::lock_guard<std::mutex> lock(owner->timers->mutex);
                auto &list = owner->timers->list;
                list.erase(std::remove(list.begin(), list.end(), this), list.end());
            }
        }
        void armAt(ClockBase clockBase, qint64 instant) override
        {
            base = clockBase;
            at = instant;
            armed = true;
            // An instant already past wakes at once, as a real timer does;
            // advanceWaking() may have taken it by the time this runs.
            if (owner && instant <= owner->now(clockBase))
                QMetaObject::invokeMethod(&context, [this] { wakeIfDue(); }, Qt::QueuedConnection);
        }
        void wakeIfDue()
        {
            if (armed && owner && at <= owner->now(base)) {
                armed = false;
                wake();
            }
        }
        void disarm() override { armed = false; }
        bool isArmed() const override { return armed; }
        void fire() { wake(); }
        bool inThisThread() const { return context.thread() == QThread::currentThread(); }
        // Queued to the thread that made the timer; dropped if it is gone by then.
        void post()
        {
            QMetaObject::invokeMethod(&context, [this] { wake(); }, Qt::QueuedConnection);
        }

        const ManualClock *owner;
        QObject context; // lives in the thread that made the timer
        std::atomic<ClockBase> base{ClockBase::Monotonic};
        std::atomic<qint64> at{0};
        std::atomic<bool> armed{false};
    };
    struct Timers
    {
        std::mutex mutex;
        std::vector<Timer *> list;
    };

    qint64 now(ClockBase base) const
    {
        return base == ClockBase::Wall ? wallTime().iEpochNanos : monotonicNanos();
    }
    // As a timerfd does: a wait on the wall clock ends at once.
    void wallWasSet()
    {
        std::lock_guard<std::mutex> lock(timers->mutex);
        for (Timer *timer : timers->list)
            if (timer->base == ClockBase::Wall)
                timer->at = wallTime().iEpochNanos;
    }

    std::atomic<qint64> localNanos{0};
    std::atomic<qint64> monotonic{0};
    std::atomic<int> offsetSeconds{0};
    std::unique_ptr<Timers> timers = std::make_unique<Timers>();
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
