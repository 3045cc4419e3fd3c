#include "timecode/WakeTimer.h"

#include "timecode/Clock.h"

#include <QTimer>

#if defined(Q_OS_LINUX)
#include "timecode/FrameEventDispatcher.h"

#include <QPointer>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 NanosPerSecond = 1000000000;

qint64 nowOn(ClockBase base)
{
    const SystemClock clock;
    return base == ClockBase::Wall ? clock.wallTime().iEpochNanos : clock.monotonicNanos();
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
            if (loop && watched.fd >= 0)
                loop->unwatch(watched.fd);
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
        // The calculator's thread loop calls the wake directly, without an
        // event through the application.
        loop = FrameEventDispatcher::ofCurrentThread();
        if (loop) {
            loop->watchReadable(watched.fd, [this, base] { expired(base); });
            return true;
        }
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
    QPointer<FrameEventDispatcher> loop; // gone with its thread
};
#endif

} // namespace

std::unique_ptr<WakeTimer> WakeTimer::createSystem()
{
#if defined(Q_OS_LINUX)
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
