#pragma once

#include <QtGlobal>

// A UDP socket of its own for one destination of the node's time code:
// bound to port 6454 beside the node's socket (which shares its address) and
// connected to port 6454 of the peer. Connecting binds it to the source
// address the route picks, and from then on Linux hands it only what the
// peer sends to that address: nothing at all for a broadcast address (no
// peer sends from one), and for a unicast peer exactly the datagrams that
// would otherwise reach the node's socket from there, which the node then
// reads here. A send on it skips the route lookup of every sendto(), and a
// peer that never answers the address lookup fills only this socket's send
// queue, never the node's or another peer's.
namespace PeerSocket {

enum class Kind {
    Broadcast, // receives nothing: the least receive buffer
    Unicast    // receives what the peer sends to this computer
};

// Non-blocking and closed on exec; -1 where the system refuses it (or has
// no such sockets).
int open(quint32 iPeer, Kind kind);
void close(int iSocket);

// Reads one datagram into pBuffer (cut at iSize): its length and, in
// *piSender, the sender's IPv4 address in host order. -1 when none is
// waiting; -2 when the read gave an error that the socket reported in place
// of a datagram (read again).
qint64 receive(int iSocket, char *pBuffer, qint64 iSize, quint32 *piSender);

// Bytes of datagrams still waiting in its send queue (those waiting for the
// peer's hardware address among them), or -1 where that cannot be read.
int queuedBytes(int iSocket);

} // namespace PeerSocket
