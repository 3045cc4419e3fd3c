#pragma once

#include <QHostAddress>

// The two test networks that scripts/netns.sh makes: this computer's address
// on each and the network's broadcast. Tests without a socket use them for
// made-up interfaces of the same shape.
namespace TestNetworkAddresses {
inline const QHostAddress Net0(QStringLiteral("192.168.1.10"));
inline const QHostAddress Net1(QStringLiteral("10.20.30.40"));
inline const QHostAddress Broadcast0(QStringLiteral("192.168.1.255"));
inline const QHostAddress Broadcast1(QStringLiteral("10.20.255.255"));
} // namespace TestNetworkAddresses
