#include "timecode/TimeCodeHandOver.h"

#include "base/SystemTime.h"
#include "timecode/DescriptorWatch.h"

#if defined(Q_OS_LINUX)
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {

// The system's, never a test's: the wake timers run on it.
using SystemTime::monotonicNanos;

// Due instants further than this from now are not on this clock (a test's
// clock behind the calculator's seam): the receiver then wakes only when told.
constexpr std::int64_t PlausibleDueNanos = 1000000000;

// Own wakes in a row that find nothing before the receiver stops waking itself.
constexpr int IdleOwnWakesBeforeStop = 2;

#if defined(Q_OS_LINUX)
timespec timespecOf(std::int64_t nanos)
{
    return timespec{time_t(nanos / 1000000000), long(nanos % 1000000000)};
}

void readAway(int fd)
{
    quint64 expirations = 0;
    [[maybe_unused]] const ssize_t ignored = ::read(fd, &expirations, sizeof expirations);
}
#endif

} // namespace

TimeCodeHandOver::TimeCodeHandOver(ValueReceiver onValue, CheckReceiver onCheck, std::chrono::microseconds delay,
                                   Wake wake, QObject *parent)
    : QObject(parent), onValue(std::move(onValue)), onCheck(std::move(onCheck)), pChannel(std::make_shared<Channel>())
{
    pChannel->delayNanos = long(std::chrono::nanoseconds(delay).count());
#if defined(Q_OS_LINUX)
    if (wake == Wake::Timer)
        pChannel->timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (pChannel->timerFd >= 0) {
        pWakeWatch = std::make_unique<DescriptorWatch>(pChannel->timerFd, [this] { deliver(); });
        // Without its own timer the receiver is woken for every value.
        ownTimerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (ownTimerFd >= 0) {
            pOwnWakeWatch = std::make_unique<DescriptorWatch>(ownTimerFd, [this] { ownWakeExpired(); });
        }
    }
#else
    Q_UNUSED(wake)
#endif
    std::lock_guard<std::mutex> lock(pChannel->receiverMutex);
    pChannel->receiver = this;
}

TimeCodeHandOver::~TimeCodeHandOver()
{
    pChannel->receiverWakeAt.store(0);
    // The watches go before their descriptors are closed.
    pWakeWatch.reset();
    pOwnWakeWatch.reset();
#if defined(Q_OS_LINUX)
    if (ownTimerFd >= 0)
        ::close(ownTimerFd);
#endif
    std::lock_guard<std::mutex> lock(pChannel->receiverMutex);
    pChannel->receiver = nullptr;
}

void TimeCodeHandOver::deliver()
{
    readWakeTimer();
    // Cleared after the timer is read, so the read cannot swallow a wake
    // armed for a later value, and before the ring is read, so a value
    // handed over from here on arms a new wake.
    pChannel->wakePending.store(false);
    if (drain())
        followFrames();
}

bool TimeCodeHandOver::drain()
{
    bool bGot = false;
    iLost += pChannel->ring.drain([this, &bGot](const TimeCode &value) {
        bGot = true;
        if (onValue)
            onValue(value);
    });
    if (pChannel->checkDue.exchange(false) && onCheck)
        onCheck();
    return bGot;
}

void TimeCodeHandOver::ownWakeExpired()
{
#if defined(Q_OS_LINUX)
    readAway(ownTimerFd);
    if (!followingWake.isSet())
        return; // an expiry from before the wake was stopped
    pChannel->receiverWakeAt.store(followingWake.nextAfter(monotonicNanos()));
    if (drain()) {
        iIdleOwnWakes = 0;
        followFrames();
    } else if (++iIdleOwnWakes >= IdleOwnWakesBeforeStop) {
        stopOwnWake();
    }
#endif
}

void TimeCodeHandOver::followFrames()
{
#if defined(Q_OS_LINUX)
    const std::int64_t period = pChannel->lastPeriodNanos.load();
    if (ownTimerFd < 0 || period <= 0)
        return;
    const std::int64_t due = pChannel->lastDueNanos.load();
    const std::int64_t now = monotonicNanos();
    if (due <= 0 || due > now + PlausibleDueNanos || due < now - PlausibleDueNanos) {
        if (followingWake.isSet())
            stopOwnWake();
        return;
    }
    if (followingWake.follows(due, period))
        return;
    // A value handed over while the wake moves waits for no wake.
    pChannel->receiverWakeAt.store(0);
    followingWake.anchor(due, period);
    itimerspec expiry{};
    expiry.it_value = timespecOf(followingWake.firstWake());
    expiry.it_interval = timespecOf(period);
    if (timerfd_settime(ownTimerFd, TFD_TIMER_ABSTIME, &expiry, nullptr) != 0) {
        followingWake.clear();
        return;
    }
    iIdleOwnWakes = 0;
    pChannel->receiverWakeAt.store(followingWake.nextAfter(monotonicNanos()));
    // A value handed over before the store above may have counted on the
    // old wake.
    drain();
#endif
}

void TimeCodeHandOver::stopOwnWake()
{
#if defined(Q_OS_LINUX)
    pChannel->receiverWakeAt.store(0);
    followingWake.clear();
    iIdleOwnWakes = 0;
    const itimerspec off{};
    timerfd_settime(ownTimerFd, 0, &off, nullptr);
    readAway(ownTimerFd);
    // A value handed over before the store above counted on this wake.
    drain();
#endif
}

void TimeCodeHandOver::readWakeTimer()
{
#if defined(Q_OS_LINUX)
    if (pChannel->timerFd < 0)
        return;
    if (beforeWakeRead)
        beforeWakeRead();
    readAway(pChannel->timerFd);
#endif
}

TimeCodeHandOver::Channel::~Channel()
{
#if defined(Q_OS_LINUX)
    if (timerFd >= 0)
        ::close(timerFd);
#endif
}

void TimeCodeHandOver::Channel::publish(const TimeCode &value)
{
    ring.push(value);
    wakeReceiver();
}

void TimeCodeHandOver::Channel::frame(const FrameTick &tick)
{
    // The ring's push publishes them.
    lastDueNanos.store(tick.iDueNanos, std::memory_order_relaxed);
    lastPeriodNanos.store(tick.period.roundedNanos(), std::memory_order_relaxed);
    publish(tick.value);
}

void TimeCodeHandOver::Channel::requestCheck()
{
    checkDue.store(true);
    wakeReceiver();
}

void TimeCodeHandOver::Channel::wakeReceiver()
{
    // The receiver's own wake takes this if it comes after now (it reads the
    // ring after publishing its next one) and soon enough.
    const std::int64_t ownWake = receiverWakeAt.load();
    if (ownWake != 0) {
        const std::int64_t now = monotonicNanos();
        if (ownWake > now && ownWake - now <= FrameFollowingWake::LatestAfterDue)
            return;
    }
    // One wake takes everything handed over before it.
    if (wakePending.exchange(true))
        return;
    iWakesSent.fetch_add(1, std::memory_order_relaxed);
#if defined(Q_OS_LINUX)
    if (timerFd >= 0) {
        itimerspec expiry{};
        expiry.it_value.tv_sec = time_t(delayNanos / 1000000000);
        expiry.it_value.tv_nsec = qMax(1L, delayNanos % 1000000000); // zero would disarm
        if (timerfd_settime(timerFd, 0, &expiry, nullptr) == 0)
            return;
        // Cannot happen with a valid delay; never go silent.
    }
#endif
    std::lock_guard<std::mutex> lock(receiverMutex);
    if (receiver)
        QMetaObject::invokeMethod(receiver, &TimeCodeHandOver::deliver, Qt::QueuedConnection);
}
