#pragma once

#include <QAbstractEventDispatcher>

#include <atomic>
#include <functional>
#include <vector>

// The event loop of the calculator's thread, which wakes once a frame on one
// descriptor and now and then for a command. Qt's own loop hands each wake
// to the descriptor's QSocketNotifier as an event through the application's
// notify(), and on this thread that costs more than working the frame out
// and sending it. A descriptor watched here calls its owner directly.
//
// Everything else behaves as in Qt's own loop: posted events, socket
// notifiers (poll() over every descriptor at each pass, as Qt does), timers
// (on the nanosecond, never before their instant), exit and interrupt.
// Where there is no ppoll() and eventfd, create() gives null and the thread
// keeps Qt's loop.
class FrameEventDispatcher : public QAbstractEventDispatcher
{
public:
    using Callback = std::function<void()>;

    // Null where there is none. Set on the thread before it starts
    // (QThread::setEventDispatcher); the thread owns it.
    static FrameEventDispatcher *create();
    // The calling thread's dispatcher when it is one of these, else null.
    static FrameEventDispatcher *ofCurrentThread();

    ~FrameEventDispatcher() override;

    // In the dispatcher's thread: calls onReadable at every pass in which fd
    // is readable, before notifiers and timers; the owner reads it or arms
    // it anew. One callback per descriptor; unwatch before closing it.
    void watchReadable(int fd, Callback onReadable);
    void unwatch(int fd);

    // The loop's one deadline, for the thread's wake timer: the poll's own
    // timeout waits for it, so arming it is no system call. Its owner claims
    // it once (false when another has); onDue then runs from processEvents,
    // before anything else, at the first pass at or after the armed instant
    // (monotonic nanoseconds), and the deadline is disarmed.
    bool claimDeadline(Callback onDue);
    void releaseDeadline();
    void armDeadline(qint64 iDueNanos) { iDeadlineNanos = iDueNanos < 0 ? 0 : iDueNanos; }
    void disarmDeadline() { iDeadlineNanos = -1; }
    bool isDeadlineArmed() const { return iDeadlineNanos >= 0; }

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

protected:
    // awake() and aboutToBlock() go out only once something has listened:
    // emitting one that nobody hears, three times a pass, still walks the
    // cold meta-object data of the class.
    void connectNotify(const QMetaMethod &signal) override;

private:
    explicit FrameEventDispatcher(int wakeFd);

    struct Watch
    {
        int fd = -1;
        Callback onReadable;
    };
    struct Notified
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
        qint64 dueNanos = 0; // monotonic
        bool bFiring = false; // its event is being sent: a nested loop does not fire it again
    };

    Notified *notifiedOf(int fd);
    Timer *timerOf(int id);
    // Nanoseconds to the next timer, -1 for none.
    qint64 nanosToNextTimer() const;
    bool fireDueTimers();
    void activateNotifier(int fd, int type);

    const int wakeFd;
    std::atomic<bool> bWakeUpPending{false};
    // Set by every wakeUp(), which Qt calls for every post and every exit:
    // clear, there is nothing for sendPostedEvents() to send.
    std::atomic<bool> bPostsWaiting{true};
    std::atomic<bool> bInterrupted{false};
    std::atomic<bool> bAwakeHeard{false};
    std::atomic<bool> bAboutToBlockHeard{false};
    std::vector<Watch> watches;
    std::vector<Notified> notified;
    std::vector<Timer> timers;
    // As poll() takes them (checked where it is called).
    struct PollFd
    {
        int fd;
        short events;
        short revents;
    };
    struct ReadyNotifier
    {
        int fd;
        int type;
    };
    // Built at each pass; kept to allocate nothing in the steady state.
    std::vector<PollFd> pollFds;
    std::vector<int> readyWatches;
    std::vector<ReadyNotifier> readyNotifiers;
    std::vector<int> dueTimers;
    int iDepth = 0; // passes under way: a nested loop leaves the watch list as it is
    Callback onDeadline;
    qint64 iDeadlineNanos = -1; // none
};
