#pragma once

#include "app/core/GeneratorCore.h"

// One made-up interface and a sink that drops every datagram: a window or
// core built with it opens no socket.
inline NetworkSeam silentTestNetwork()
{
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(QStringLiteral("10.0.0.5")));
    entry.setNetmask(QHostAddress(QStringLiteral("255.0.0.0")));
    entry.setBroadcast(QHostAddress(QStringLiteral("10.255.255.255")));
    return {{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"), {entry}}},
            [](const QByteArray &, const QHostAddress &) {}};
}
