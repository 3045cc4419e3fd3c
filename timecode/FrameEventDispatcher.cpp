/*
 * Runs a Qt event loop on Linux around one ppoll() call per pass. processEvents() sends posted
 * events, works out how long it may sleep, waits, and then serves the deadline, the watched
 * descriptors, the socket notifiers and the timers, in that order. Callbacks may change the lists,
 * so the last three stages first collect descriptors or ids and look each up again before its
 * call. wakeUp() and interrupt() touch only atomic flags and the eventfd, which lets other threads
 * end a wait. On other systems create() returns null.
 */
#include "timecode/FrameEventDispatcher.h"

#include "base/SystemTime.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSocketNotifier>
#include <QTimerEvent>

#include <algorithm>
#include <cstddef>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 NanosPerMs = 1000000;

// The system's, never a test's: poll() waits on it.
using SystemTime::monotonicNanos;

} // namespace

#if defined(Q_OS_LINUX)

FrameEventDispatcher *FrameEventDispatcher::create()
{
    // Nonblocking, so reading an empty counter cannot stall the loop; close-on-exec, so child
    // programs do not inherit it. On failure the caller gets null and must use another dispatcher.
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return wakeFd < 0 ? nullptr : new FrameEventDispatcher(wakeFd);
}

FrameEventDispatcher::FrameEventDispatcher(int wakeFd) : wakeFd(wakeFd)
{
    // processEvents() hands the PollFd array to ppoll() through a reinterpret_cast, which works
    // only while both layouts agree.
    static_assert(sizeof(PollFd) == sizeof(pollfd) && offsetof(PollFd, fd) == offsetof(pollfd, fd)
                      && offsetof(PollFd, events) == offsetof(pollfd, events)
                      && offsetof(PollFd, revents) == offsetof(pollfd, revents),
                  "PollFd must be laid out as pollfd");
}

FrameEventDispatcher::~FrameEventDispatcher()
{
    ::close(wakeFd);
}

#else

FrameEventDispatcher *FrameEventDispatcher::create()
{
    return nullptr;
}

FrameEventDispatcher::FrameEventDispatcher(int wakeFd) : wakeFd(wakeFd) {}

FrameEventDispatcher::~FrameEventDispatcher() = default;

#endif

FrameEventDispatcher *FrameEventDispatcher::ofCurrentThread()
{
    // Null both when the thread has no dispatcher and when it has one of another kind.
    return dynamic_cast<FrameEventDispatcher *>(QAbstractEventDispatcher::instance());
}

// One callback per descriptor: a second call replaces the first. After unwatch() the old entry no
// longer matches, so the descriptor gets a new one at the end.
void FrameEventDispatcher::watchReadable(int fd, Callback onReadable)
{
    for (Watch &watch : watches) {
        if (watch.fd == fd) {
            watch.onReadable = std::move(onReadable);
            return;
        }
    }
    watches.push_back(Watch{fd, std::move(onReadable)});
}

void FrameEventDispatcher::unwatch(int fd)
{
    // Left in place with no descriptor: its callback may be the one running.
    for (Watch &watch : watches) {
        if (watch.fd == fd)
            watch.fd = -1;
    }
}

// One owner at a time, marked by a callback that is not empty. A refused claim leaves the present
// owner's callback and time alone.
bool FrameEventDispatcher::claimDeadline(Callback onDue)
{
    if (onDeadline)
        return false;
    onDeadline = std::move(onDue);
    // Negative means that no time is set, so claiming alone neither shortens a wait nor fires.
    iDeadlineNanos = -1;
    return true;
}

// Does not check who calls, so only the owner may.
void FrameEventDispatcher::releaseDeadline()
{
    onDeadline = nullptr;
    iDeadlineNanos = -1;
}

#if defined(Q_OS_LINUX)

bool FrameEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    // Cleared before posted events are sent: an interrupt() from one of their receivers is set
    // after this and keeps the pass from blocking.
    bInterrupted.store(false);
    // Read once, so both awake() emits of a pass agree even if a listener connects in between.
    const bool bAwakeWanted = bAwakeHeard.load(std::memory_order_relaxed);
    if (bAwakeWanted)
        emit awake();
    // A frame's pass, with nothing posted, stays off Qt's thread data and
    // its lock. Every post wakes the loop, and so does every exit(): a
    // deferred delete that a nested loop could not deliver is sent once that
    // loop has returned.
    if (bPostsWaiting.exchange(false, std::memory_order_acquire))
        QCoreApplication::sendPostedEvents();

    // Only an outermost pass removes dead entries; one nested in a callback leaves them, and the
    // loops below skip them.
    if (iDepth == 0) {
        watches.erase(std::remove_if(watches.begin(), watches.end(), [](const Watch &w) { return w.fd < 0; }),
                      watches.end());
    }
    const bool bTimers = !flags.testFlag(QEventLoop::X11ExcludeTimers);
    const bool bNotifiers = !flags.testFlag(QEventLoop::ExcludeSocketNotifiers);
    // A post after sendPostedEvents() above writes wakeFd, so poll() returns.
    const bool bWait = flags.testFlag(QEventLoop::WaitForMoreEvents) && !bInterrupted.load();
    // 0 polls without sleeping, -1 sleeps without limit, anything else is a time in nanoseconds.
    qint64 timeout = !bWait ? 0 : bTimers ? nanosToNextTimer() : -1;
    // The deadline can only shorten the wait: with a timer due in 5 ms and a deadline in 2 ms, the
    // pass sleeps 2 ms. One already past gives 0.
    if (timeout != 0 && iDeadlineNanos >= 0) {
        const qint64 toDeadline = std::max<qint64>(0, iDeadlineNanos - monotonicNanos());
        if (timeout < 0 || toDeadline < timeout)
            timeout = toDeadline;
    }

    pollFds.clear();
    // The order matters for reading the results: the wake descriptor at index 0, the watches up to
    // firstNotified, the notifiers after that.
    pollFds.push_back(PollFd{wakeFd, POLLIN, 0});
    for (const Watch &watch : watches) {
        if (watch.fd >= 0)
            pollFds.push_back(PollFd{watch.fd, POLLIN, 0});
    }
    const std::size_t firstNotified = pollFds.size();
    if (bNotifiers) {
        for (const Notified &entry : notified) {
            // Up to three notifiers share a descriptor and are merged into one entry.
            short events = 0;
            if (entry.notifiers[QSocketNotifier::Read])
                events |= POLLIN;
            if (entry.notifiers[QSocketNotifier::Write])
                events |= POLLOUT;
            if (entry.notifiers[QSocketNotifier::Exception])
                events |= POLLPRI;
            if (events != 0)
                pollFds.push_back(PollFd{entry.fd, events, 0});
        }
    }

    if (timeout != 0 && bAboutToBlockHeard.load(std::memory_order_relaxed))
        emit aboutToBlock();
    // 2500000000 ns becomes 2 s and 500000000 ns. ppoll() takes nanoseconds where poll() would
    // round to milliseconds. For a negative timeout this value is not used.
    timespec wait{time_t(timeout / 1000000000), long(timeout % 1000000000)};
    int ready = ppoll(reinterpret_cast<pollfd *>(pollFds.data()), nfds_t(pollFds.size()),
                      timeout < 0 ? nullptr : &wait, nullptr);
    if (ready < 0) // EINTR: a signal; the loop comes round again
        ready = 0;
    if (timeout != 0 && bAwakeWanted)
        emit awake();

    bool bHandled = false;
    // From here callbacks run, and one of them may enter processEvents() again.
    ++iDepth;
    // Tested against the clock, not against the result of ppoll(), since a descriptor may have
    // ended the wait just as the deadline passed.
    if (iDeadlineNanos >= 0 && onDeadline && monotonicNanos() >= iDeadlineNanos) {
        // Cleared before the call, so the callback can set its next deadline and a nested pass
        // does not fire this one twice.
        iDeadlineNanos = -1;
        const Callback onDue = onDeadline; // its owner may release it from there
        onDue();
        bHandled = true;
    }
    if (ready > 0) {
        if (pollFds[0].revents & POLLIN) {
            // Read, then cleared: a post after the read writes again, and
            // one before it is sent at the next pass.
            eventfd_t ignored = 0;
            // With the flag cleared first, a write arriving in between would be swallowed by this
            // read while the flag stayed set. Later posts would then skip their write and the loop
            // would sleep through them.
            eventfd_read(wakeFd, &ignored);
            bWakeUpPending.store(false);
        }
        // The descriptors first, then their callbacks: a callback may watch
        // or unwatch, and is looked up again for that.
        readyWatches.clear();
        for (std::size_t i = 1; i < firstNotified; ++i) {
            if (pollFds[i].revents & POLLNVAL) {
                qWarning("FrameEventDispatcher: descriptor %d closed while watched", pollFds[i].fd);
                // A closed descriptor left in the list would end every later wait at once.
                unwatch(pollFds[i].fd);
            } else if (pollFds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                // Hang-up and error count as readable, so the callback's read meets the end or the
                // error.
                readyWatches.push_back(pollFds[i].fd);
            }
        }
        for (const int fd : readyWatches) {
            // A descriptor unwatched by an earlier callback now has -1 in its entry and is not
            // found.
            const auto found = std::find_if(watches.begin(), watches.end(), [fd](const Watch &w) { return w.fd == fd; });
            if (found == watches.end() || !found->onReadable)
                continue;
            // A copy: the callback may watch another descriptor, which moves the list.
            const Callback onReadable = found->onReadable;
            onReadable();
            bHandled = true;
        }
        readyNotifiers.clear();
        for (std::size_t i = firstNotified; i < pollFds.size(); ++i) {
            const short revents = pollFds[i].revents;
            const int fd = pollFds[i].fd;
            if (revents & POLLNVAL) {
                // As Qt's own loop does: a notifier on a closed descriptor would
                // wake every pass.
                if (Notified *entry = notifiedOf(fd)) {
                    for (QSocketNotifier *notifier : entry->notifiers) {
                        if (notifier) {
                            qWarning("QSocketNotifier: Invalid socket %d, disabling...", fd);
                            notifier->setEnabled(false);
                        }
                    }
                }
                continue;
            }
            // An error goes to the reading and the writing notifier, a hang-up to the reading one
            // only. Types without a notifier are dropped in activateNotifier().
            if (revents & (POLLIN | POLLHUP | POLLERR))
                readyNotifiers.push_back({fd, QSocketNotifier::Read});
            if (revents & (POLLOUT | POLLERR))
                readyNotifiers.push_back({fd, QSocketNotifier::Write});
            if (revents & POLLPRI)
                readyNotifiers.push_back({fd, QSocketNotifier::Exception});
        }
        for (const ReadyNotifier &one : readyNotifiers) {
            activateNotifier(one.fd, one.type);
            bHandled = true;
        }
    }
    // Runs after the descriptors and also when nothing was ready. With timers excluded, due ones
    // stay due for a later pass.
    if (bTimers && fireDueTimers())
        bHandled = true;
    --iDepth;
    return bHandled;
}

#else

bool FrameEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags)
{
    return false;
}

#endif

void FrameEventDispatcher::activateNotifier(int fd, int type)
{
    // Looked up again for each: an earlier one's slot may have removed it.
    Notified *entry = notifiedOf(fd);
    if (!entry || !entry->notifiers[type])
        return;
    // Sent directly, not posted, so the slot has run before the next notifier is looked up.
    QEvent event(QEvent::SockAct);
    QCoreApplication::sendEvent(entry->notifiers[type], &event);
}

// The pointer leads into the list and holds only until an entry is added or removed.
FrameEventDispatcher::Notified *FrameEventDispatcher::notifiedOf(int fd)
{
    const auto found = std::find_if(notified.begin(), notified.end(), [fd](const Notified &n) { return n.fd == fd; });
    return found == notified.end() ? nullptr : &*found;
}

void FrameEventDispatcher::registerSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    Notified *entry = notifiedOf(fd);
    if (!entry) {
        notified.push_back(Notified{fd, {}});
        entry = &notified.back();
    }
    // The type is the index: Read 0, Write 1, Exception 2. A second notifier of the same type
    // takes the slot over.
    entry->notifiers[notifier->type()] = notifier;
}

void FrameEventDispatcher::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    Notified *entry = notifiedOf(int(notifier->socket()));
    // A notifier whose slot was taken over must not remove its successor.
    if (!entry || entry->notifiers[notifier->type()] != notifier)
        return;
    entry->notifiers[notifier->type()] = nullptr;
    // The entry goes with its last notifier, so the descriptor is no longer polled.
    if (!entry->notifiers[0] && !entry->notifiers[1] && !entry->notifiers[2])
        notified.erase(notified.begin() + (entry - notified.data()));
}

FrameEventDispatcher::Timer *FrameEventDispatcher::timerOf(int id)
{
    const auto found = std::find_if(timers.begin(), timers.end(), [id](const Timer &t) { return t.id == id; });
    return found == timers.end() ? nullptr : &*found;
}

void FrameEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object)
{
    // First due one interval from now; an interval of 0 is due at once. The type is only handed
    // back by registeredTimers() and does not affect the due time.
    timers.push_back(Timer{timerId, interval, timerType, object, monotonicNanos() + interval * NanosPerMs, false});
}

bool FrameEventDispatcher::unregisterTimer(int timerId)
{
    const auto end = std::remove_if(timers.begin(), timers.end(), [timerId](const Timer &t) { return t.id == timerId; });
    const bool bFound = end != timers.end();
    timers.erase(end, timers.end());
    return bFound;
}

bool FrameEventDispatcher::unregisterTimers(QObject *object)
{
    const auto end = std::remove_if(timers.begin(), timers.end(), [object](const Timer &t) { return t.object == object; });
    const bool bFound = end != timers.end();
    timers.erase(end, timers.end());
    return bFound;
}

QList<QAbstractEventDispatcher::TimerInfo> FrameEventDispatcher::registeredTimers(QObject *object) const
{
    QList<TimerInfo> list;
    for (const Timer &timer : timers) {
        if (timer.object == object)
            list.append(TimerInfo(timer.id, int(timer.intervalMs), timer.type));
    }
    return list;
}

// Rounded up, so 0 is not reported before the timer is due: 1500000 ns left gives 2 ms. Overdue
// gives 0, an unknown id -1.
int FrameEventDispatcher::remainingTime(int timerId)
{
    for (const Timer &timer : timers) {
        if (timer.id == timerId)
            return int(std::max<qint64>(0, (timer.dueNanos - monotonicNanos() + NanosPerMs - 1) / NanosPerMs));
    }
    return -1;
}

qint64 FrameEventDispatcher::nanosToNextTimer() const
{
    qint64 due = -1;
    for (const Timer &timer : timers) {
        // A timer whose slot is still running cannot fire in a nested pass. Counting it would turn
        // that pass's wait into a busy loop once it came due.
        if (!timer.bFiring && (due < 0 || timer.dueNanos < due))
            due = timer.dueNanos;
    }
    if (due < 0)
        return -1;
    return std::max<qint64>(0, due - monotonicNanos());
}

bool FrameEventDispatcher::fireDueTimers()
{
    // Read once for the whole pass: a timer that comes due while slots run waits for the next
    // pass.
    const qint64 now = monotonicNanos();
    dueTimers.clear();
    for (Timer &timer : timers) {
        if (timer.dueNanos > now || timer.bFiring)
            continue;
        dueTimers.push_back(timer.id);
        // The next instant on the interval's grid; one missed starts over from now.
        timer.dueNanos += timer.intervalMs * NanosPerMs;
        // With a 10 ms interval and due at 100 ms, a pass at 103 sets 110 and keeps the grid. A
        // pass at 125 finds 110 already past and sets 135, so missed turns are not made up in a
        // burst.
        if (timer.dueNanos < now)
            timer.dueNanos = now + timer.intervalMs * NanosPerMs;
    }
    for (const int id : dueTimers) {
        // A timer's slot may stop or kill another timer due in this pass.
        Timer *timer = timerOf(id);
        if (!timer)
            continue;
        // Keeps a pass nested in the slot from firing the same timer again.
        timer->bFiring = true;
        QObject *object = timer->object;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(object, &event);
        // Looked up again, because the slot may have killed this timer or registered others, which
        // can move the list and leave the old pointer dangling.
        if (Timer *after = timerOf(id))
            after->bFiring = false;
    }
    return !dueTimers.empty();
}

void FrameEventDispatcher::connectNotify(const QMetaMethod &signal)
{
    // Never cleared: a listener gone costs the emits it cost before.
    if (signal == QMetaMethod::fromSignal(&QAbstractEventDispatcher::awake))
        bAwakeHeard.store(true, std::memory_order_relaxed);
    else if (signal == QMetaMethod::fromSignal(&QAbstractEventDispatcher::aboutToBlock))
        bAboutToBlockHeard.store(true, std::memory_order_relaxed);
}

void FrameEventDispatcher::wakeUp()
{
#if defined(Q_OS_LINUX)
    // Set before the pending test, so posts are sent at the next pass even when the write is
    // skipped. Many posts between two passes cost one write.
    bPostsWaiting.store(true, std::memory_order_release);
    if (!bWakeUpPending.exchange(true))
        eventfd_write(wakeFd, 1);
#endif
}

void FrameEventDispatcher::interrupt()
{
    // The flag before the write: a pass that has already tested the flag is still woken from
    // ppoll().
    bInterrupted.store(true);
    wakeUp();
}
