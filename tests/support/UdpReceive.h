#pragma once

#include <QList>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

namespace UdpTestSupport {
// What arrives at the socket until iCount datagrams have, or 5 s at most,
// with the event loop running meanwhile.
inline QList<QNetworkDatagram> receive(QUdpSocket &socket, int iCount)
{
    QList<QNetworkDatagram> datagrams;
    for (int i = 0; i < 500 && datagrams.size() < iCount; ++i) {
        while (socket.hasPendingDatagrams())
            datagrams.append(socket.receiveDatagram());
        if (datagrams.size() < iCount)
            QTest::qWait(10);
    }
    return datagrams;
}
} // namespace UdpTestSupport
