// The time code output and the node on real UDP when the computer's
// address or link changes under them, in a network namespace of this test's
// own: the change would pull the address from under every other test.
#include "artnet/ArtnetNode.h"
#include "artnet/ArtnetTimeCodeSender.h"
#include "tools/ArtnetDatagrams.h"
#include "UdpReceive.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <sched.h>

using UdpTestSupport::receive;

namespace {
const QHostAddress Broadcast(QStringLiteral("192.168.77.255"));
const QHostAddress First(QStringLiteral("192.168.77.10"));
const QHostAddress Second(QStringLiteral("192.168.77.11"));
const QHostAddress Third(QStringLiteral("192.168.77.12"));
// Local, on no listed network: only the node's socket takes what comes here.
const QHostAddress NodeAddress(QStringLiteral("127.0.0.2"));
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

    // The node follows: its poll replies carry the new address, its own
    // copies from there are not another source, and a link or an address
    // that goes is said when it goes and when it is back.
    void nodeFollowsTheAddressAndTheLink()
    {
        QVERIFY(ip(QStringLiteral("addr flush dev kvaddr0")));
        QVERIFY(ip(QStringLiteral("addr add 192.168.77.11/24 brd + dev kvaddr0")));
        artnet node(false);
        node.setSendInterface(QStringLiteral("192.168.77.0"));
        node.setAnswerPoll(true);
        QSignalSpy foreign(&node, &artnet::signalForeignTimeCode);
        QSignalSpy gone(&node, &artnet::signalNetworkGone);

        QVERIFY(ip(QStringLiteral("addr del 192.168.77.11/24 dev kvaddr0")));
        QVERIFY(ip(QStringLiteral("addr add 192.168.77.12/24 brd + dev kvaddr0")));
        // Every value: the system lets the node see those of frame 2 from its
        // own addresses, and it must know them for its own.
        for (int iFrame = 0; iFrame < 5; ++iFrame)
            QVERIFY(node.timeCodeSender()->send(TimeCode{quint8(iFrame), 1, 2, 3, Fps25}));
        QUdpSocket replies;
        QVERIFY(replies.bind(Third, Port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        QUdpSocket poller;
        QVERIFY(poller.bind(Third, 0));
        QCOMPARE(poller.writeDatagram(ArtnetDatagrams::artPoll(), NodeAddress, Port), qint64(14));
        // The reply comes after the copies, which came before the poll.
        const QList<QNetworkDatagram> answer = receive(replies, 1);
        QCOMPARE(answer.size(), 1);
        QCOMPARE(answer.first().data().mid(10, 4).toHex(), QByteArray("c0a84d0c")); // 192.168.77.12
        QCOMPARE(foreign.size(), 0);
        QCOMPARE(gone.size(), 0);

        const QVariantList goneNow{true, QStringLiteral("192.168.77.0 (kvaddr0)")};
        const QVariantList back{false, QStringLiteral("192.168.77.0 (kvaddr0)")};
        QVERIFY(ip(QStringLiteral("link set kvaddr0p down")));
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 5000);
        QCOMPARE(gone.takeFirst(), goneNow);
        QVERIFY(!node.timeCodeSender()->send(TimeCode{6, 1, 2, 3, Fps25}));
        QVERIFY(ip(QStringLiteral("link set kvaddr0p up")));
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 5000);
        QCOMPARE(gone.takeFirst(), back);

        QVERIFY(ip(QStringLiteral("addr del 192.168.77.12/24 dev kvaddr0")));
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 5000);
        QCOMPARE(gone.takeFirst(), goneNow);
        QVERIFY(ip(QStringLiteral("addr add 192.168.77.10/24 brd + dev kvaddr0")));
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 5000);
        QCOMPARE(gone.takeFirst(), back);
        QCOMPARE(foreign.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestArtnetAddressChange)
#include "tst_artnet_addresschange.moc"
