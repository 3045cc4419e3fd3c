#include "timecode/WakeTimer.h"

#include "base/SystemTime.h"

#include <QTimer>

#include <limits>

#if defined(Q_OS_LINUX)
#include "timecode/FrameEventDispatcher.h"

#include <QPointer>
#include <QSocketNotifier>

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {

using SystemTime::NanosPerSecond;

qint64 nowOn(ClockBase base)
{
    return base == ClockBase::Wall ? SystemTime::realtimeNanos() : SystemTime::monotonicNanos();
}

class PreciseTimerWakeTimer : public WakeTimer
{
public:
    PreciseTimerWakeTimer()
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] { wake(); });
    }

    void armAt(ClockBase base, qint64 at) override
    {
        // Rounded up: a wake-up before the instant would find nothing new.
        const qint64 delay = at - nowOn(base);
        timer.start(delay <= 0 ? 0 : int(qMin<qint64>((delay + 999999) / 1000000, 86400000)));
    }
    void disarm() override { timer.stop(); }
    bool isArmed() const override { return timer.isActive(); }

private:
    QTimer timer;
};

#if defined(Q_OS_LINUX)
// One timerfd per clock, since a timerfd's clock is fixed when it is made.
class TimerFdWakeTimer : public WakeTimer
{
public:
    bool open()
    {
        return openOne(ClockBase::Wall, CLOCK_REALTIME) && openOne(ClockBase::Monotonic, CLOCK_MONOTONIC);
    }

    ~TimerFdWakeTimer() override
    {
        for (Watched &watched : fds) {
            watched.notifier.reset();
            if (watched.fd >= 0)
                ::close(watched.fd);
        }
    }

    void armAt(ClockBase base, qint64 at) override
    {
        disarmOne(other(base));
        // A zero instant would disarm; every real reading is far above it.
        const qint64 instant = qMax<qint64>(at, 1);
        itimerspec expiry{};
        expiry.it_value.tv_sec = time_t(instant / NanosPerSecond);
        expiry.it_value.tv_nsec = long(instant % NanosPerSecond);
        // Setting the wall clock cancels the wait: the owner re-aims at once.
        const int flags = TFD_TIMER_ABSTIME | (base == ClockBase::Wall ? TFD_TIMER_CANCEL_ON_SET : 0);
        Watched &watched = fds[index(base)];
        watched.armed = timerfd_settime(watched.fd, flags, &expiry, nullptr) == 0;
        if (!watched.armed) // cannot happen with a valid instant; never go silent
            watched.armed = armRelativeNow(watched.fd);
        ++watched.arms;
    }

    void disarm() override
    {
        disarmOne(ClockBase::Wall);
        disarmOne(ClockBase::Monotonic);
    }

    bool isArmed() const override { return fds[0].armed || fds[1].armed; }

private:
    struct Watched
    {
        int fd = -1;
        bool armed = false;
        quint64 arms = 0; // tells expired() whether its owner armed the timer again
        std::unique_ptr<QSocketNotifier> notifier;
    };

    static int index(ClockBase base) { return base == ClockBase::Wall ? 0 : 1; }
    static ClockBase other(ClockBase base)
    {
        return base == ClockBase::Wall ? ClockBase::Monotonic : ClockBase::Wall;
    }

    bool openOne(ClockBase base, clockid_t id)
    {
        Watched &watched = fds[index(base)];
        watched.fd = timerfd_create(id, TFD_NONBLOCK | TFD_CLOEXEC);
        if (watched.fd < 0)
            return false;
        watched.notifier = std::make_unique<QSocketNotifier>(qintptr(watched.fd), QSocketNotifier::Read);
        QObject::connect(watched.notifier.get(), &QSocketNotifier::activated, [this, base] { expired(base); });
        return true;
    }

    static bool armRelativeNow(int fd)
    {
        itimerspec expiry{};
        expiry.it_value.tv_nsec = 1;
        return timerfd_settime(fd, 0, &expiry, nullptr) == 0;
    }

    void disarmOne(ClockBase base)
    {
        Watched &watched = fds[index(base)];
        if (!watched.armed)
            return;
        const itimerspec off{};
        timerfd_settime(watched.fd, 0, &off, nullptr);
        watched.armed = false;
        // Drop an expiry that came before the disarm, so it cannot wake later.
        readAway(watched.fd);
    }

    // Setting a timerfd clears its expiry, so an owner that arms again from
    // its wake (the calculator does at every frame) needs no read: a system
    // call less a frame. An expiry the owner does not follow is read away,
    // or the notifier would fire on and on. A timer disarmed since the poll
    // saw it wakes nobody; ECANCELED (the wall clock was set) wakes the
    // owner as an expiry does, and it works the time out again.
    void expired(ClockBase base)
    {
        Watched &watched = fds[index(base)];
        if (!watched.armed) {
            readAway(watched.fd);
            return;
        }
        const quint64 armsBefore = watched.arms;
        watched.armed = false;
        wake();
        if (watched.arms == armsBefore)
            readAway(watched.fd);
    }

    static void readAway(int fd)
    {
        quint64 expirations = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(fd, &expirations, sizeof expirations);
    }

    Watched fds[2];
};

// On the calculator's own loop: the loop's deadline, which its poll waits
// for, so that arming the wake at every frame is no system call. An instant
// on the wall clock is taken to the monotonic one when armed; a timerfd that
// only waits for the wall clock to be set wakes the owner then, as the
// system timer does.
class LoopWakeTimer : public WakeTimer
{
public:
    explicit LoopWakeTimer(FrameEventDispatcher *pLoop) : loop(pLoop) {}

    bool open()
    {
        clockSetFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (clockSetFd < 0)
            return false;
        if (!waitForClockSet() || !loop->claimDeadline([this] { wake(); })) {
            ::close(clockSetFd);
            clockSetFd = -1;
            return false;
        }
        loop->watchReadable(clockSetFd, [this] { clockWasSet(); });
        // The poll's timeout carries the thread's timer slack (50 µs unless
        // real-time); a timerfd has none.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        return true;
    }

    ~LoopWakeTimer() override
    {
        if (loop) {
            loop->releaseDeadline();
            if (clockSetFd >= 0)
                loop->unwatch(clockSetFd);
        }
        if (clockSetFd >= 0)
            ::close(clockSetFd);
    }

    void armAt(ClockBase base, qint64 at) override
    {
        if (!loop)
            return;
        bOnWall = base == ClockBase::Wall;
        loop->armDeadline(bOnWall ? at - SystemTime::realtimeNanos() + SystemTime::monotonicNanos() : at);
    }

    void disarm() override
    {
        if (loop)
            loop->disarmDeadline();
    }

    bool isArmed() const override { return loop && loop->isDeadlineArmed(); }

private:
    // Armed at the end of time: it fires only when the wall clock is set.
    bool waitForClockSet()
    {
        itimerspec expiry{};
        expiry.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
        return timerfd_settime(clockSetFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
    }

    void clockWasSet()
    {
        quint64 expirations = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(clockSetFd, &expirations, sizeof expirations);
        waitForClockSet();
        // A wake aimed at the wall clock is aimed anew at once.
        if (bOnWall && isArmed()) {
            loop->disarmDeadline();
            wake();
        }
    }

    QPointer<FrameEventDispatcher> loop; // gone with its thread
    int clockSetFd = -1;
    bool bOnWall = false;
};
#endif

} // namespace

std::unique_ptr<WakeTimer> WakeTimer::createSystem()
{
#if defined(Q_OS_LINUX)
    if (FrameEventDispatcher *loop = FrameEventDispatcher::ofCurrentThread()) {
        auto onLoop = std::make_unique<LoopWakeTimer>(loop);
        if (onLoop->open())
            return onLoop;
    }
    auto timerFd = std::make_unique<TimerFdWakeTimer>();
    if (timerFd->open())
        return timerFd;
#endif
    return createPortable();
}

std::unique_ptr<WakeTimer> WakeTimer::createPortable()
{
    return std::make_unique<PreciseTimerWakeTimer>();
}
