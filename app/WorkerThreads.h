#pragma once

class QThread;

// The worker threads delete themselves when they finish; the program's main
// function still waits for them, so no worker outlives the application object.
namespace WorkerThreads {

// Remembers the thread until it is destroyed.
void track(QThread *thread);
// Waits, at most iTimeoutMs in all, for every tracked thread to finish, and
// deletes the finished ones at once: after the event loop has ended, their
// own queued deleteLater() would never run. True when none is left running.
bool waitForAll(int iTimeoutMs);

} // namespace WorkerThreads
