#include "app/core/WorkerThreads.h"

#include "timecode/TimecodeTimer.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>

namespace WorkerThreads {

namespace {
// Touched by the main thread only.
QList<QPointer<QThread>> &threads()
{
    static QList<QPointer<QThread>> list;
    return list;
}
}

QThread *adopt(QObject *worker, const char *name)
{
    auto *thread = new QThread;
    thread->setObjectName(QString::fromLatin1(name));
    // quit() is thread-safe, and at shutdown the main event loop that a
    // queued call would need has already ended.
    QObject::connect(worker, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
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

void start(QThread *thread, QThread::Priority priority)
{
    if (thread)
        thread->start(priority);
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
