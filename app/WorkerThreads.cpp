/*
 * Keeps a list of running threads and waits for them under one common time limit.
 */
#include "app/WorkerThreads.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QThread>

namespace WorkerThreads {

namespace {
// Touched by the main thread only.
QList<QPointer<QThread>> &threads()
{
    static QList<QPointer<QThread>> list;
    return list;
}
}

void track(QThread *thread)
{
    threads().removeAll(nullptr);
    threads().append(thread);
}

bool waitForAll(int iTimeoutMs)
{
    // One deadline for the whole loop: of 1000 ms, a first thread taking 700 leaves 300 for the
    // rest.
    const QDeadlineTimer deadline(iTimeoutMs);
    bool bAllFinished = true;
    for (const QPointer<QThread> &thread : threads()) {
        if (!thread)
            continue;
        // A thread still running is not deleted, since destroying it would abort the program.
        if (thread->wait(deadline))
            delete thread.data(); // also drops its pending deleteLater()
        else
            bAllFinished = false;
    }
    threads().removeAll(nullptr);
    return bAllFinished;
}

} // namespace WorkerThreads
