#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QtGlobal>

// Who else holds a UDP port. The system hands a datagram sent to this
// computer alone to only one of the sockets bound to its port, so another
// program there may take polls meant for the node. The node's own sockets
// beside its first one (those it sends from) take nothing from it and do
// not count.

// The inodes of the sockets bound to local port iPort in a /proc/net/udp or
// /proc/net/udp6 table.
QList<quint64> udpSocketInodesOnPort(const QByteArray &procNetUdp, quint16 iPort);

// The socket inode a descriptor's link names ("socket:[N]"), or 0 for any
// other link.
quint64 socketInodeOfLink(const QByteArray &link);

// The sockets on iPort that no descriptor of this process refers to: those
// of other processes. 0 where the system has no such tables.
int foreignUdpSocketsOnPort(quint16 iPort);
