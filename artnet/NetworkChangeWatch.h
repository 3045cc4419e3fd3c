#pragma once

// Tells when the computer's network interfaces change: an address added or
// removed, a link that goes down or comes up. On Linux a routing socket that
// the system writes to at each change; elsewhere none, and the node looks
// again every few seconds instead.
class NetworkChangeWatch
{
public:
    NetworkChangeWatch();
    ~NetworkChangeWatch();
    NetworkChangeWatch(const NetworkChangeWatch &) = delete;
    NetworkChangeWatch &operator=(const NetworkChangeWatch &) = delete;

    // Readable when a change has come; -1 without one.
    int descriptor() const { return iSocket; }
    // Reads every notice that has come; true when there was at least one
    // (or so many that some were lost).
    bool takeNotices();

private:
    int iSocket = -1;
};
