#include "app/core/WorkerThreads.h"

#include "timecode/TimecodeTimer.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QList>
#include <QHash>
#include <QPointer>

namespace WorkerThreads {

namespace {
// Touched by the main thread only.
QList<QPointer<QThread>> &threads()
{
    static QList<QPointer<QThread>> list;
    return list;
}

Starter &starter()
{
    static Starter current;
    return current;
}

bool startThread(QThread *thread, QThread::Priority priority)
{
    thread->start(priority);
    // A failed start leaves the thread neither running nor finished.
    return thread->isRunning() || thread->isFinished();
}

// The worker of each adopted thread, until the thread has started.
QHash<QThread *, QPointer<QObject>> &unstarted()
{
    static QHash<QThread *, QPointer<QObject>> workers;
    return workers;
}
}

void setStarter(Starter newStarter)
{
    starter() = std::move(newStarter);
}

QThread *adopt(QObject *worker, const char *name)
{
    auto *thread = new QThread;
    thread->setObjectName(QString::fromLatin1(name));
    // quit() is thread-safe, and at shutdown the main event loop that a
    // queued call would need has already ended.
    QObject::connect(worker, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    unstarted().insert(thread, worker);
    worker->moveToThread(thread);
    threads().removeAll(nullptr);
    threads().append(thread);
    return thread;
}

QThread *adopt(TimecodeTimer *worker, const char *name)
{
    QThread *thread = adopt(static_cast<QObject *>(worker), name);
    QObject::connect(thread, &QThread::started, worker, &TimecodeTimer::slotStart);
    QObject::connect(worker, &TimecodeTimer::stoped, worker, &QObject::deleteLater);
    return thread;
}

bool start(QThread *thread, QThread::Priority priority, QString *psReason)
{
    if (!thread)
        return false;
    const QPointer<QObject> worker = unstarted().take(thread);
    if (starter() ? starter()(thread, priority) : startThread(thread, priority))
        return true;
    if (psReason)
        *psReason = QStringLiteral("no thread from the system: out of memory or at the limit of threads");
    // Its thread never ran an event loop, so nothing else can touch the
    // worker: deleting it from here is safe, and a stop queued to it would
    // never arrive.
    delete worker.data();
    threads().removeAll(thread);
    // A loop of its own, set before the start, goes with a thread that ran;
    // one that never ran leaves it behind.
    delete thread->eventDispatcher();
    delete thread;
    return false;
}

void stop(QObject *worker)
{
    if (worker)
        worker->deleteLater();
}

void stop(TimecodeTimer *worker)
{
    if (worker)
        QMetaObject::invokeMethod(worker, &TimecodeTimer::slotStop, Qt::QueuedConnection);
}

bool waitForAll(int iTimeoutMs)
{
    const QDeadlineTimer deadline(iTimeoutMs);
    bool bAllFinished = true;
    for (const QPointer<QThread> &thread : threads()) {
        if (!thread)
            continue;
        if (thread->wait(deadline))
            delete thread.data(); // also drops its pending deleteLater()
        else
            bAllFinished = false;
    }
    threads().removeAll(nullptr);
    return bAllFinished;
}

} // namespace WorkerThreads
