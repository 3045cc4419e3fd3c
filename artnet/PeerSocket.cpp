/*
 * Wraps the Linux calls for a UDP socket connected to one peer; elsewhere open() gives -1 and the
 * other functions do nothing or return -1. The caller owns the descriptor that open() returns,
 * passes it to receive() and queuedBytes(), and ends it with close().
 */
#include "artnet/PeerSocket.h"

#include "artnet/ArtnetPacket.h"

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <cerrno>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace PeerSocket {

#ifdef Q_OS_LINUX
int open(quint32 iPeer, Kind kind)
{
    const int iFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (iFd < 0)
        return -1;
    const int iOne = 1;
    const int iSmallest = 1; // the system's least receive buffer: it never holds a datagram
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(ArtnetPacket::Port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    sockaddr_in peer = local;
    peer.sin_addr.s_addr = htonl(iPeer);
    const bool bBroadcast = kind == Kind::Broadcast;
    // The order matters: SO_REUSEADDR must be set before bind(), as the node's socket already
    // holds the port, and Linux refuses to connect to a broadcast address without SO_BROADCAST.
    // The first failure skips the remaining steps, and the descriptor is closed so that it does
    // not leak.
    if (::setsockopt(iFd, SOL_SOCKET, SO_REUSEADDR, &iOne, sizeof iOne) != 0
        || (bBroadcast && ::setsockopt(iFd, SOL_SOCKET, SO_BROADCAST, &iOne, sizeof iOne) != 0)
        || (bBroadcast && ::setsockopt(iFd, SOL_SOCKET, SO_RCVBUF, &iSmallest, sizeof iSmallest) != 0)
        || ::bind(iFd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0
        || ::connect(iFd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) != 0) {
        ::close(iFd);
        return -1;
    }
    return iFd;
}

void close(int iSocket)
{
    if (iSocket >= 0)
        ::close(iSocket);
}

qint64 receive(int iSocket, char *pBuffer, qint64 iSize, quint32 *piSender)
{
    sockaddr_in sender{};
    socklen_t iSenderSize = sizeof sender;
    const ssize_t iRead = ::recvfrom(iSocket, pBuffer, size_t(iSize), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr *>(&sender), &iSenderSize);
    if (iRead < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    if (piSender)
        *piSender = ntohl(sender.sin_addr.s_addr);
    // 0 is an empty datagram, not the end of a stream, so callers must treat it as data.
    return qint64(iRead);
}

int queuedBytes(int iSocket)
{
    int iBytes = 0;
    return ::ioctl(iSocket, SIOCOUTQ, &iBytes) == 0 ? iBytes : -1;
}
#else
int open(quint32, Kind)
{
    return -1;
}

void close(int) {}

qint64 receive(int, char *, qint64, quint32 *)
{
    return -1;
}

int queuedBytes(int)
{
    return -1;
}
#endif

} // namespace PeerSocket
