#pragma once

class QThread;

// The worker threads delete themselves when they finish; the program's main
// function still waits for them, so no worker outlives the application object.
namespace WorkerThreads {

// Remembers the thread until it is destroyed.
void track(QThread *thread);
// Waits, at most iTimeoutMs in all, for every tracked thread to finish.
// True when none is left running.
bool waitForAll(int iTimeoutMs);

} // namespace WorkerThreads
