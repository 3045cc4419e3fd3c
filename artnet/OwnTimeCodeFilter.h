#pragma once

#include <QList>
#include <QtGlobal>

// Lets the kernel drop the node's own ArtTimeCode broadcasts, which come
// back to its socket every frame: the node would wake only to ignore them.
// Drops OpTimeCode datagrams from 127.0.0.0/8 and from ownAddresses (host
// order), exactly those the node ignores; everything else reaches the socket.
// False where the system has no socket filters, or for too many addresses:
// the node then reads and ignores them as before.
bool dropOwnTimeCode(qintptr iSocket, const QList<quint32> &ownAddresses);
