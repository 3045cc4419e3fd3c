#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// Calls back in the creating thread whenever a descriptor is readable. On
// the application's main thread under glib's loop (Qt's, on the desktop and
// in the service) it is a glib source of its own, which calls straight in: a
// QSocketNotifier is handed an event through the application's notify() and
// every application-wide event filter, which on the window's thread costs
// more than the frame it wakes for. Elsewhere it is a QSocketNotifier.
class DescriptorWatch
{
public:
    DescriptorWatch(int fd, std::function<void()> onReadable);
    // Before the descriptor is closed, in the creating thread.
    ~DescriptorWatch();
    DescriptorWatch(const DescriptorWatch &) = delete;
    DescriptorWatch &operator=(const DescriptorWatch &) = delete;

    // Whether glib's loop calls it directly.
    bool isDirect() const { return pSource != nullptr; }

private:
    std::function<void()> onReadable;
    std::unique_ptr<QSocketNotifier> pNotifier;
    void *pSource = nullptr; // a GSource
};
