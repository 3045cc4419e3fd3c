#include "timecode/FrameEventDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#if defined(Q_OS_LINUX)
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <vector>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#endif

#if defined(Q_OS_LINUX)

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

constexpr qint64 NanosPerMs = 1000000;

class FrameEventDispatcher : public QAbstractEventDispatcher
{
public:
    FrameEventDispatcher(int epollFd, int wakeFd);
    ~FrameEventDispatcher() override;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override;
    void interrupt() override;

private:
    struct Watch
    {
        int fd = -1;
        QSocketNotifier *notifiers[3] = {}; // Read, Write, Exception
    };
    struct Timer
    {
        int id = 0;
        qint64 intervalMs = 0;
        Qt::TimerType type = Qt::CoarseTimer;
        QObject *object = nullptr;
        qint64 dueNs = 0; // monotonic
    };

    Watch *watchOf(int fd);
    void updateEpoll(const Watch &watch, bool isNew);
    void activate(int fd, int type);
    int msToNextTimer() const;
    bool fireDueTimers();

    const int epollFd;
    const int wakeFd;
    std::atomic<bool> wakeUpPending{false};
    std::atomic<bool> interrupted{false};
    std::vector<Watch> watches;
    std::vector<Timer> timers;
};

} // namespace

QAbstractEventDispatcher *createFrameEventDispatcher()
{
    const int epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (epollFd < 0)
        return nullptr;
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd;
    if (wakeFd < 0 || epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event) != 0) {
        if (wakeFd >= 0)
            ::close(wakeFd);
        ::close(epollFd);
        return nullptr;
    }
    return new FrameEventDispatcher(epollFd, wakeFd);
}

FrameEventDispatcher::FrameEventDispatcher(int epollFd, int wakeFd) : epollFd(epollFd), wakeFd(wakeFd) {}

FrameEventDispatcher::~FrameEventDispatcher()
{
    ::close(wakeFd);
    ::close(epollFd);
}

bool FrameEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    interrupted.store(false);
    emit awake();
    QCoreApplication::sendPostedEvents();

    const bool wait = flags.testFlag(QEventLoop::WaitForMoreEvents) && !interrupted.load();
    const int timeoutMs = wait ? msToNextTimer() : 0;
    if (timeoutMs != 0)
        emit aboutToBlock();
    epoll_event events[16];
    int count = epoll_wait(epollFd, events, 16, timeoutMs);
    if (count < 0) // EINTR: a signal; the loop comes round again
        count = 0;
    if (timeoutMs != 0)
        emit awake();

    bool handled = false;
    for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == wakeFd) {
            // Read, then cleared: a post after the read writes again, and
            // one before it is sent below.
            eventfd_t ignored = 0;
            eventfd_read(wakeFd, &ignored);
            wakeUpPending.store(false);
            continue;
        }
        const uint32_t what = events[i].events;
        // A hang-up or error is news for a reader, as poll() reports it.
        if (what & (EPOLLIN | EPOLLHUP | EPOLLERR))
            activate(fd, QSocketNotifier::Read);
        if (what & (EPOLLOUT | EPOLLERR))
            activate(fd, QSocketNotifier::Write);
        if (what & EPOLLPRI)
            activate(fd, QSocketNotifier::Exception);
        handled = true;
    }
    handled = fireDueTimers() || handled;
    QCoreApplication::sendPostedEvents();
    return handled;
}

void FrameEventDispatcher::activate(int fd, int type)
{
    // Looked up again for each: an earlier notifier's slot may have removed it.
    Watch *watch = watchOf(fd);
    if (!watch || !watch->notifiers[type])
        return;
    QEvent event(QEvent::SockAct);
    QCoreApplication::sendEvent(watch->notifiers[type], &event);
}

FrameEventDispatcher::Watch *FrameEventDispatcher::watchOf(int fd)
{
    const auto found = std::find_if(watches.begin(), watches.end(), [fd](const Watch &w) { return w.fd == fd; });
    return found == watches.end() ? nullptr : &*found;
}

void FrameEventDispatcher::updateEpoll(const Watch &watch, bool isNew)
{
    epoll_event event{};
    event.data.fd = watch.fd;
    if (watch.notifiers[QSocketNotifier::Read])
        event.events |= EPOLLIN;
    if (watch.notifiers[QSocketNotifier::Write])
        event.events |= EPOLLOUT;
    if (watch.notifiers[QSocketNotifier::Exception])
        event.events |= EPOLLPRI;
    if (event.events == 0) {
        epoll_ctl(epollFd, EPOLL_CTL_DEL, watch.fd, nullptr);
        return;
    }
    if (epoll_ctl(epollFd, isNew ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, watch.fd, &event) != 0)
        qWarning("FrameEventDispatcher: cannot watch descriptor %d (errno %d)", watch.fd, errno);
}

void FrameEventDispatcher::registerSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    Watch *watch = watchOf(fd);
    const bool isNew = !watch;
    if (isNew) {
        watches.push_back(Watch{fd, {}});
        watch = &watches.back();
    }
    watch->notifiers[notifier->type()] = notifier;
    updateEpoll(*watch, isNew);
}

void FrameEventDispatcher::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    Watch *watch = watchOf(int(notifier->socket()));
    if (!watch || watch->notifiers[notifier->type()] != notifier)
        return;
    watch->notifiers[notifier->type()] = nullptr;
    updateEpoll(*watch, false);
    if (!watch->notifiers[0] && !watch->notifiers[1] && !watch->notifiers[2])
        watches.erase(watches.begin() + (watch - watches.data()));
}

void FrameEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object)
{
    timers.push_back(Timer{timerId, interval, timerType, object, monotonicNs() + interval * NanosPerMs});
}

bool FrameEventDispatcher::unregisterTimer(int timerId)
{
    const auto end = std::remove_if(timers.begin(), timers.end(), [timerId](const Timer &t) { return t.id == timerId; });
    const bool found = end != timers.end();
    timers.erase(end, timers.end());
    return found;
}

bool FrameEventDispatcher::unregisterTimers(QObject *object)
{
    const auto end = std::remove_if(timers.begin(), timers.end(), [object](const Timer &t) { return t.object == object; });
    const bool found = end != timers.end();
    timers.erase(end, timers.end());
    return found;
}

QList<QAbstractEventDispatcher::TimerInfo> FrameEventDispatcher::registeredTimers(QObject *object) const
{
    QList<TimerInfo> list;
    for (const Timer &timer : timers)
        if (timer.object == object)
            list.append(TimerInfo(timer.id, int(timer.intervalMs), timer.type));
    return list;
}

int FrameEventDispatcher::remainingTime(int timerId)
{
    for (const Timer &timer : timers)
        if (timer.id == timerId)
            return int(std::max<qint64>(0, (timer.dueNs - monotonicNs() + NanosPerMs - 1) / NanosPerMs));
    return -1;
}

int FrameEventDispatcher::msToNextTimer() const
{
    if (timers.empty())
        return -1;
    qint64 due = timers.front().dueNs;
    for (const Timer &timer : timers)
        due = std::min(due, timer.dueNs);
    // Rounded up: waking before the instant would find the timer not due.
    const qint64 ms = (due - monotonicNs() + NanosPerMs - 1) / NanosPerMs;
    return int(std::clamp<qint64>(ms, 0, 86400000));
}

bool FrameEventDispatcher::fireDueTimers()
{
    const qint64 now = monotonicNs();
    std::vector<int> due;
    for (Timer &timer : timers) {
        if (timer.dueNs > now)
            continue;
        due.push_back(timer.id);
        // The next one on the grid of the interval, skipping what was missed.
        const qint64 interval = std::max<qint64>(timer.intervalMs * NanosPerMs, 1);
        timer.dueNs += ((now - timer.dueNs) / interval + 1) * interval;
    }
    for (int id : due) {
        // A timer's slot may stop or kill another timer due in this round.
        const auto found = std::find_if(timers.begin(), timers.end(), [id](const Timer &t) { return t.id == id; });
        if (found == timers.end())
            continue;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(found->object, &event);
    }
    return !due.empty();
}

void FrameEventDispatcher::wakeUp()
{
    if (!wakeUpPending.exchange(true))
        eventfd_write(wakeFd, 1);
}

void FrameEventDispatcher::interrupt()
{
    interrupted.store(true);
    wakeUp();
}

#else

QAbstractEventDispatcher *createFrameEventDispatcher()
{
    return nullptr;
}

#endif
