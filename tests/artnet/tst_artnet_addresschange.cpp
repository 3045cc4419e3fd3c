// The time code output on real UDP when the computer's address changes
// under it, in a network namespace of this test's own: the change would
// pull the address from under every other test.
#include "artnet/ArtnetTimeCodeSender.h"
#include "UdpReceive.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

#include <sched.h>

using UdpTestSupport::receive;

namespace {
const QHostAddress Broadcast(QStringLiteral("192.168.77.255"));
const QHostAddress First(QStringLiteral("192.168.77.10"));
const QHostAddress Second(QStringLiteral("192.168.77.11"));
constexpr quint16 Port = 6454;

bool ip(const QString &sArguments)
{
    return QProcess::execute(QStringLiteral("ip"), sArguments.split(QLatin1Char(' '))) == 0;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}
} // namespace

class TestArtnetAddressChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets: run inside scripts/netns.sh");
        QVERIFY2(::unshare(CLONE_NEWNET) == 0, "no network namespace of its own");
        QVERIFY(ip(QStringLiteral("link set lo up")));
        QVERIFY(ip(QStringLiteral("link add kvaddr0 type veth peer name kvaddr0p")));
        QVERIFY(ip(QStringLiteral("addr add 192.168.77.10/24 brd + dev kvaddr0")));
        QVERIFY(ip(QStringLiteral("link set kvaddr0p up")));
        QVERIFY(ip(QStringLiteral("link set kvaddr0 up")));
    }

    // Every frame still goes out, from the new address, also the first one
    // after the change.
    void framesGoOnFromANewAddress()
    {
        // As the node binds: it gets its own copy of every broadcast.
        QUdpSocket node;
        QVERIFY(node.bind(QHostAddress::AnyIPv4, Port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        ArtnetTimeCodeSender sender;
        sender.setSocketDescriptor(node.socketDescriptor());
        // The broadcast gets a socket of its own, connected there, which
        // keeps the address it was connected from.
        const int iBefore = openDescriptors();
        sender.setBroadcasts({Broadcast});
        QCOMPARE(openDescriptors(), iBefore + 1);
        const auto sendAndCatch = [&](int iFrame) {
            const bool bSent = sender.send(TimeCode{quint8(iFrame), 1, 2, 3, Fps25});
            const QList<QNetworkDatagram> datagrams = receive(node, 1);
            return std::make_pair(bSent, datagrams.isEmpty() ? QNetworkDatagram() : datagrams.first());
        };

        auto [bSent, datagram] = sendAndCatch(1);
        QVERIFY(bSent);
        QCOMPARE(datagram.senderAddress(), First);
        QCOMPARE(datagram.senderPort(), int(Port));
        QCOMPARE(datagram.destinationAddress(), Broadcast);

        QVERIFY(ip(QStringLiteral("addr del 192.168.77.10/24 dev kvaddr0")));
        QVERIFY(ip(QStringLiteral("addr add 192.168.77.11/24 brd + dev kvaddr0")));
        for (int iFrame = 2; iFrame <= 3; ++iFrame) {
            std::tie(bSent, datagram) = sendAndCatch(iFrame);
            QVERIFY2(bSent, qPrintable(QStringLiteral("frame %1").arg(iFrame)));
            QCOMPARE(datagram.senderAddress(), Second);
            QCOMPARE(datagram.senderPort(), int(Port));
            QCOMPARE(datagram.destinationAddress(), Broadcast);
            QCOMPARE(quint8(datagram.data().at(14)), quint8(iFrame));
        }
        QCOMPARE(sender.droppedFrames(), quint64(0));
    }
};

QTEST_GUILESS_MAIN(TestArtnetAddressChange)
#include "tst_artnet_addresschange.moc"
