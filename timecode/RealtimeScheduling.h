#pragma once

#include <QString>

// Real-time scheduling for a time-critical thread, where the system allows
// it: a thread that sleeps to each frame and wakes in microseconds keeps its
// timing while every core is busy with something else.
namespace RealtimeScheduling {

enum class Way {
    Normal,     // not allowed: the thread keeps the ordinary scheduler
    Direct,     // SCHED_FIFO set by the thread itself (rtprio limit or capability)
    RealtimeKit // SCHED_FIFO granted by the desktop's RealtimeKit service
};

struct Outcome
{
    Way way = Way::Normal;
    int priority = 0;
};

// The priority asked for: above ordinary threads, below the audio and
// interrupt threads that often sit at 20 and more.
constexpr int WantedPriority = 10;

// Asks for SCHED_FIFO for the calling thread: directly when the resource limit
// RLIMIT_RTPRIO or a capability permits, else through RealtimeKit over D-Bus
// where the build and the desktop have it. Quietly keeps the ordinary
// scheduler otherwise.
Outcome requestForCurrentThread(int priority = WantedPriority);

// The line the verbose output shows for it.
QString describe(const char *threadName, const Outcome &outcome);

} // namespace RealtimeScheduling
