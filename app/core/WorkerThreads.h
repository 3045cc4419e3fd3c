#pragma once

#include <QString>
#include <QThread>

#include <functional>

class QObject;
class TimecodeTimer;

// The one way a worker object gets a thread of its own and leaves it again.
// A worker's thread quits as soon as the worker is destroyed and deletes
// itself once finished; the program's main function still waits for the
// threads, so no worker outlives the application object.
namespace WorkerThreads {

// Moves the worker into a new thread named name and ties the thread's end
// to the worker's. A timer worker also starts ticking when its thread
// starts, and deletes itself in its thread when stopped. Make any further
// started() connections before start().
QThread *adopt(QObject *worker, const char *name);
QThread *adopt(TimecodeTimer *worker, const char *name);
// Starts an adopted thread. When the system gives no thread (memory or the
// process's thread limit), deletes the worker and the thread at once, so
// that nothing waits for a thread that never ran, and returns false with the
// reason in *psReason.
bool start(QThread *thread, QThread::Priority priority, QString *psReason = nullptr);

// For tests: the start of every thread goes through this; true when the
// thread runs. Unset, QThread::start.
using Starter = std::function<bool(QThread *thread, QThread::Priority priority)>;
void setStarter(Starter starter);

// Asks the worker to end in its own thread: a timer worker through its
// queued slotStop(), any other by deleteLater().
void stop(QObject *worker);
void stop(TimecodeTimer *worker);

// Waits, at most iTimeoutMs in all, for every adopted thread to finish, and
// deletes the finished ones at once: after the event loop has ended, their
// own queued deleteLater() would never run. True when none is left running.
bool waitForAll(int iTimeoutMs);

} // namespace WorkerThreads
