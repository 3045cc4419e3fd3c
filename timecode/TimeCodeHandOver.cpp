#include "timecode/TimeCodeHandOver.h"

#include <QSocketNotifier>

#if defined(Q_OS_LINUX)
#include <sys/timerfd.h>
#include <unistd.h>
#endif

TimeCodeHandOver::TimeCodeHandOver(ValueReceiver onValue, CheckReceiver onCheck, std::chrono::microseconds delay,
                                   Wake wake, QObject *parent)
    : QObject(parent), onValue(std::move(onValue)), onCheck(std::move(onCheck)), pChannel(std::make_shared<Channel>())
{
    pChannel->delayNanos = long(std::chrono::nanoseconds(delay).count());
#if defined(Q_OS_LINUX)
    if (wake == Wake::Timer)
        pChannel->timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (pChannel->timerFd >= 0) {
        pNotifier = new QSocketNotifier(qintptr(pChannel->timerFd), QSocketNotifier::Read, this);
        connect(pNotifier, &QSocketNotifier::activated, this, &TimeCodeHandOver::deliver);
    }
#else
    Q_UNUSED(wake)
#endif
    std::lock_guard<std::mutex> lock(pChannel->receiverMutex);
    pChannel->receiver = this;
}

TimeCodeHandOver::~TimeCodeHandOver()
{
    // The notifier goes before the channel can close the descriptor it watches.
    delete pNotifier;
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
    iLost += pChannel->ring.drain([this](const TimeCode &value) {
        if (onValue)
            onValue(value);
    });
    if (pChannel->checkDue.exchange(false) && onCheck)
        onCheck();
}

void TimeCodeHandOver::readWakeTimer()
{
#if defined(Q_OS_LINUX)
    if (pChannel->timerFd < 0)
        return;
    if (beforeWakeRead)
        beforeWakeRead();
    quint64 expirations = 0;
    [[maybe_unused]] const ssize_t ignored = ::read(pChannel->timerFd, &expirations, sizeof expirations);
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

void TimeCodeHandOver::Channel::frame(const TimeCode &value, std::int64_t)
{
    publish(value);
}

void TimeCodeHandOver::Channel::requestCheck()
{
    checkDue.store(true);
    wakeReceiver();
}

void TimeCodeHandOver::Channel::wakeReceiver()
{
    // One wake takes everything handed over before it.
    if (wakePending.exchange(true))
        return;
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
