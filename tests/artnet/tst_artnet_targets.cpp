// Unicast time code targets on real UDP, in network namespaces of this
// test's own: this computer has 192.168.88.10 on kvtgt0, and at the far
// end of the link a namespace of its own (the peer) holds the live target
// 192.168.88.2. Addresses that nobody on the link has are targets that are
// switched off: the system asks for their hardware address and never hears.
#include "artnet/ArtnetNode.h"
#include "artnet/ArtnetPacket.h"
#include "tools/ArtnetDatagrams.h"
#include "PeerNamespace.h"
#include "StdoutCapture.h"

#include <QNetworkDatagram>
#include <QSet>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

namespace {
const QHostAddress Live(QStringLiteral("192.168.88.2"));
const QHostAddress Node(QStringLiteral("192.168.88.10"));
const QHostAddress Broadcast(QStringLiteral("192.168.88.255"));
constexpr quint16 Port = 6454;

QHostAddress absent(int i)
{
    return QHostAddress(QStringLiteral("192.168.88.%1").arg(100 + i));
}

// Frame i of a run, told apart by its value.
TimeCode frameNumber(int i)
{
    return TimeCode{quint8(i % 25), quint8(i / 25 % 60), quint8(i / 1500 % 60), 1, Fps25};
}

int numberOf(const QByteArray &datagram)
{
    const TimeCode value = ArtnetPacket::readTimeCode(datagram.constData(), datagram.size());
    return (value.Minute * 60 + value.Seconds) * 25 + value.Frame;
}

bool isTimeCode(const QByteArray &datagram)
{
    quint16 iOpCode = 0;
    return ArtnetPacket::classify(datagram.constData(), datagram.size(), &iOpCode)
           && iOpCode == ArtnetPacket::OpTimeCode;
}
} // namespace

class TestArtnetTargets : public QObject
{
    Q_OBJECT

    std::unique_ptr<PeerNamespace> peer;
    // The live target's port 6454, made in the peer's namespace, and what
    // it has received (read whenever the event loop runs).
    std::unique_ptr<QUdpSocket> liveSocket;
    QList<QNetworkDatagram> atLive;
    std::unique_ptr<artnet> node;

    // Runs the event loop until fDone says so, 10 s at most.
    template<typename Done>
    bool waitAtLive(Done fDone)
    {
        for (int i = 0; i < 1000 && !fDone(); ++i)
            QTest::qWait(10);
        return fDone();
    }

    int pollRepliesAtLive() const
    {
        return int(std::count_if(atLive.cbegin(), atLive.cend(), [](const QNetworkDatagram &datagram) {
            return datagram.data().size() == ArtnetPacket::PollReplySize;
        }));
    }

    // iFrames frames, about iIntervalMs apart, with the event loop running.
    void sendFrames(int iFirst, int iFrames, int iIntervalMs)
    {
        for (int i = iFirst; i < iFirst + iFrames; ++i) {
            node->timeCodeSender()->send(frameNumber(i));
            QTest::qWait(iIntervalMs);
        }
    }

    void startNode(const QList<QHostAddress> &targets)
    {
        node = std::make_unique<artnet>(false);
        node->iTargetLookMs = 100;
        node->setAnswerPoll(true);
        node->setTimeCodeTargets(targets);
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets: run inside scripts/netns.sh");
        QVERIFY2(::unshare(CLONE_NEWNET) == 0, "no network namespace of its own");
        QVERIFY(PeerNamespace::runIp(QStringLiteral("link set lo up")));
        QVERIFY(PeerNamespace::runIp(QStringLiteral("link add kvtgt0 type veth peer name kvtgt0p")));
        QVERIFY(PeerNamespace::runIp(QStringLiteral("addr add 192.168.88.10/24 brd + dev kvtgt0")));
        peer = std::make_unique<PeerNamespace>();
        QVERIFY(peer->isOwn());
        QVERIFY(PeerNamespace::runIp(QStringLiteral("link set kvtgt0p netns %1").arg(peer->tid())));
        QVERIFY(peer->ip(QStringLiteral("link set lo up")));
        QVERIFY(peer->ip(QStringLiteral("addr add 192.168.88.2/24 brd + dev kvtgt0p")));
        QVERIFY(peer->ip(QStringLiteral("link set kvtgt0p up")));
        QVERIFY(PeerNamespace::runIp(QStringLiteral("link set kvtgt0 up")));

        int iSocket = -1;
        QVERIFY(peer->call([&iSocket] {
            iSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(Port);
            return iSocket >= 0 && ::bind(iSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        }));
        liveSocket = std::make_unique<QUdpSocket>();
        QVERIFY(liveSocket->setSocketDescriptor(iSocket, QUdpSocket::BoundState));
        connect(liveSocket.get(), &QUdpSocket::readyRead, this, [this] {
            while (liveSocket->hasPendingDatagrams())
                atLive.append(liveSocket->receiveDatagram());
        });
    }

    void cleanup()
    {
        node.reset();
        QTest::qWait(20);
        atLive.clear();
    }

    void cleanupTestCase()
    {
        liveSocket.reset();
        peer.reset();
    }

    // A switched-off target's datagrams wait for an answer that never comes
    // and fill a send queue: never the live target's.
    void liveTargetLosesNoFrameBesideAbsentOnes_data()
    {
        QTest::addColumn<int>("absentTargets");
        QTest::newRow("none") << 0;
        QTest::newRow("3") << 3;
        QTest::newRow("10") << 10;
    }
    void liveTargetLosesNoFrameBesideAbsentOnes()
    {
        QFETCH(int, absentTargets);
        QList<QHostAddress> targets{Live};
        for (int i = 0; i < absentTargets; ++i)
            targets.append(absent(i));
        startNode(targets);
        // 3 s at 200 frames a second: a shared send queue overflows in the
        // first second, before the system gives up on the absent addresses.
        constexpr int Frames = 600;
        sendFrames(0, Frames, 5);
        QSet<int> numbers;
        waitAtLive([&] {
            for (const QNetworkDatagram &datagram : std::as_const(atLive)) {
                if (isTimeCode(datagram.data()))
                    numbers.insert(numberOf(datagram.data()));
            }
            return numbers.size() == Frames;
        });
        QCOMPARE(numbers.size(), Frames);
        QCOMPARE(atLive.first().senderAddress(), Node);
        QCOMPARE(atLive.first().senderPort(), int(Port));
    }

    // The live target's own polls reach the node through the target's
    // socket (unicast) and through the node's (broadcast): each is answered
    // once.
    void pollsOfATargetAreAnsweredOnce_data()
    {
        QTest::addColumn<QHostAddress>("destination");
        QTest::newRow("unicast") << Node;
        QTest::newRow("broadcast") << Broadcast;
    }
    void pollsOfATargetAreAnsweredOnce()
    {
        QFETCH(QHostAddress, destination);
        startNode({Live, absent(0)});
        sendFrames(0, 5, 5); // the target's socket is in use
        QCOMPARE(liveSocket->writeDatagram(ArtnetDatagrams::artPoll(), destination, Port), qint64(14));
        QVERIFY(waitAtLive([this] { return pollRepliesAtLive() >= 1; }));
        // A second reply would come before the answer to a second poll.
        QCOMPARE(liveSocket->writeDatagram(ArtnetDatagrams::artPoll(), Node, Port), qint64(14));
        QVERIFY(waitAtLive([this] { return pollRepliesAtLive() >= 2; }));
        QCOMPARE(pollRepliesAtLive(), 2);
    }

    // Said once when a target stops answering and once when it answers
    // again; the live target is never named.
    void absentTargetIsReportedWhenItGoesAndWhenItComesBack()
    {
        const QHostAddress Returning = absent(7);
        const QString sReturning = Returning.toString();
        StdoutCapture capture;
        startNode({Live, Returning});
        node->bLogNetworkReports = true;
        QSignalSpy notAnswering(node.get(), &artnet::signalTargetsNotAnswering);
        int iFrame = 0;
        const auto sendUntil = [&](const std::function<bool()> &fDone) {
            for (int i = 0; i < 400 && !fDone(); ++i)
                capture.record([&] { sendFrames(iFrame++, 1, 20); });
            return fDone();
        };
        QVERIFY(sendUntil([&] { return !notAnswering.isEmpty(); }));
        QCOMPARE(notAnswering.takeFirst().first().toStringList(), QStringList{sReturning});

        QVERIFY(peer->ip(QStringLiteral("addr add %1/24 dev kvtgt0p").arg(sReturning)));
        QVERIFY(sendUntil([&] { return !notAnswering.isEmpty(); }));
        QCOMPARE(notAnswering.takeFirst().first().toStringList(), QStringList());
        // Answering since: nothing more is said over many more looks.
        capture.record([&] { sendFrames(iFrame, 50, 20); });
        QCOMPARE(notAnswering.size(), 0);
        QCOMPARE(capture.text(),
                 (sReturning + QStringLiteral(" does not answer on the network\n") + sReturning
                  + QStringLiteral(" answers on the network again\n"))
                     .toLatin1());
        QVERIFY(peer->ip(QStringLiteral("addr del %1/24 dev kvtgt0p").arg(sReturning)));
    }
};

QTEST_GUILESS_MAIN(TestArtnetTargets)
#include "tst_artnet_targets.moc"
