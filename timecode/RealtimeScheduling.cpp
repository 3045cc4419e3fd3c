/*
 * Tries to move the calling thread to SCHED_FIFO and reports how far it got. The request first
 * sets the policy directly, at the wanted priority and then at the one the resource limit allows;
 * when both fail and D-Bus is built in, it asks RealtimeKit. Each helper signals failure by false,
 * zero or an invalid QVariant, so a refusal leads to the next way and finally to an Outcome left
 * at Normal. The request acts on its caller, so it must run in the thread that is to be raised.
 */
#include "timecode/RealtimeScheduling.h"

#if defined(Q_OS_LINUX)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(KELVANE_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace RealtimeScheduling {

namespace {

#if defined(Q_OS_LINUX)
bool setFifo(int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    // Anything this thread might start later goes back to the ordinary scheduler.
    return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

// Zero when the limit can't be read, which the caller skips as no valid priority. The cap at 99,
// Linux's highest SCHED_FIFO priority, comes before the cast, so a huge limit can't overflow int.
int rtprioLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0)
        return 0;
    return limit.rlim_cur == RLIM_INFINITY ? 99 : int(qMin<rlim_t>(limit.rlim_cur, 99));
}
#endif

#if defined(KELVANE_HAVE_DBUS)
const QString RealtimeKitService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString RealtimeKitPath = QStringLiteral("/org/freedesktop/RealtimeKit1");
// Per call: with two properties and the request itself, an unresponsive service can hold the
// thread for about 1.5 s.
constexpr int RealtimeKitTimeoutMs = 500;

QVariant realtimeKitProperty(QDBusConnection &bus, const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(RealtimeKitService, RealtimeKitPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << RealtimeKitService << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, RealtimeKitTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its result in a D-Bus variant, so the plain value has to be unwrapped.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// RealtimeKit grants SCHED_FIFO only to a process that limits the CPU time
// its real-time threads may take without sleeping (RLIMIT_RTTIME). This
// thread sleeps every frame, so the limit is never near.
int viaRealtimeKit(int priority)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return 0;
    const QVariant maxPriority = realtimeKitProperty(bus, QStringLiteral("MaxRealtimePriority"));
    const QVariant maxRtTime = realtimeKitProperty(bus, QStringLiteral("RTTimeUSecMax"));
    if (!maxPriority.isValid() || !maxRtTime.isValid() || maxPriority.toInt() < 1)
        return 0;
    const rlim_t allowed = rlim_t(maxRtTime.toLongLong());
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return 0;
    // The limit holds for the whole process, and an unprivileged process can't raise a hard limit
    // again; one already low enough is left alone.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > allowed) {
        limit.rlim_cur = limit.rlim_max = allowed;
        if (setrlimit(RLIMIT_RTTIME, &limit) != 0)
            return 0;
    }
    const int granted = qMin(priority, maxPriority.toInt());
    QDBusMessage make = QDBusMessage::createMethodCall(RealtimeKitService, RealtimeKitPath, RealtimeKitService,
                                                       QStringLiteral("MakeThreadRealtime"));
    // RealtimeKit wants the kernel's thread id, not a pthread handle, and the casts give the D-Bus
    // argument types it expects.
    make << quint64(syscall(SYS_gettid)) << quint32(granted);
    const QDBusMessage reply = bus.call(make, QDBus::Block, RealtimeKitTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? granted : 0;
}
#endif

} // namespace

Outcome requestForCurrentThread(int priority)
{
    Outcome outcome;
#if defined(Q_OS_LINUX)
    // A capability may allow what the limit does not: try the wanted
    // priority first, then the limit's.
    const int limit = rtprioLimit();
    // With priority 10 and limit 5 this tries 10, then 5; with limit 0 the second try is skipped.
    for (const int tried : {priority, qMin(priority, limit)}) {
        if (tried >= 1 && setFifo(tried)) {
            outcome.way = Way::Direct;
            outcome.priority = tried;
            return outcome;
        }
    }
#if defined(KELVANE_HAVE_DBUS)
    if (const int granted = viaRealtimeKit(priority)) {
        outcome.way = Way::RealtimeKit;
        outcome.priority = granted;
    }
#endif
#else
    Q_UNUSED(priority);
#endif
    return outcome;
}

QString describe(const char *threadName, const Outcome &outcome)
{
    const QString name = QString::fromLatin1(threadName);
    switch (outcome.way) {
    case Way::Direct:
        return QStringLiteral("%1 thread: real-time scheduling, SCHED_FIFO priority %2").arg(name).arg(outcome.priority);
    case Way::RealtimeKit:
        return QStringLiteral("%1 thread: real-time scheduling through RealtimeKit, SCHED_FIFO priority %2")
            .arg(name)
            .arg(outcome.priority);
    case Way::Normal:
        break;
    }
    return QStringLiteral("%1 thread: normal scheduling (real-time not permitted, see rtprio in limits.conf)").arg(name);
}

} // namespace RealtimeScheduling
