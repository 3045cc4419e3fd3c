#pragma once

#include <QList>
#include <QtGlobal>

// The node's own ArtTimeCode broadcasts come back to its socket every frame;
// it would wake only to find them its own. The kernel drops them, but lets
// through one value a second from each of this computer's addresses (those
// whose frame is SampledFrame, which every rate has, drop-frame too): the
// node tells its own copies from another generator's on the same computer
// by what they carry (OwnTimeCodeEchoes), and a second generator is seen
// within a second.
constexpr quint8 OwnTimeCodeSampledFrame = 2;

// Drops OpTimeCode datagrams from 127.0.0.0/8 and from ownAddresses (host
// order) except those of OwnTimeCodeSampledFrame; everything else reaches
// the socket. False where the system has no socket filters, or for too many
// addresses: the node then reads every copy and sorts them itself.
bool dropOwnTimeCode(qintptr iSocket, const QList<quint32> &ownAddresses);
