/*
 * Subscribes to the kernel's link and IPv4 address notices and reduces them to one yes or no. The
 * owner waits on descriptor(), then calls takeNotices() to empty the queue. Without a socket,
 * iSocket stays -1 and takeNotices() returns false.
 */
#include "artnet/NetworkChangeWatch.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

NetworkChangeWatch::NetworkChangeWatch()
{
    iSocket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (iSocket < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
    if (::bind(iSocket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(iSocket);
        // Keeps the destructor from closing the descriptor a second time.
        iSocket = -1;
    }
}

NetworkChangeWatch::~NetworkChangeWatch()
{
    if (iSocket >= 0)
        ::close(iSocket);
}

bool NetworkChangeWatch::takeNotices()
{
    if (iSocket < 0)
        return false;
    bool bAny = false;
    char buffer[8192];
    // The contents are discarded, so several notices from one change give a single true. An empty
    // queue (EAGAIN) ends the loop.
    for (;;) {
        const ssize_t iRead = ::recv(iSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (iRead > 0) {
            bAny = true;
            continue;
        }
        // ENOBUFS: notices were lost for want of room, which is a change too.
        if (iRead < 0 && errno == ENOBUFS) {
            bAny = true;
            continue;
        }
        if (iRead < 0 && errno == EINTR)
            continue;
        return bAny;
    }
}
#else
NetworkChangeWatch::NetworkChangeWatch() = default;
NetworkChangeWatch::~NetworkChangeWatch() = default;

bool NetworkChangeWatch::takeNotices()
{
    return false;
}
#endif
