// The node on real UDP, inside the private network namespace of
// scripts/netns.sh: kvtest0 192.168.1.10/24 and kvtest1 10.20.30.40/16.
#include "artnet/ArtnetPacket.h"
#include "tools/ArtnetDatagrams.h"
#include "StdoutCapture.h"
#include "app/core/NodeIdentity.h"
#include "artnet/ArtnetNode.h"
#include "artnet/OwnTimeCodeFilter.h"
#include "TestNetworkAddresses.h"
#include "UdpReceive.h"

#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QNetworkInterface>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <memory>

using namespace ArtnetDatagrams;
using namespace TestNetworkAddresses;
using UdpTestSupport::receive;

namespace {
// Local but on no listed subnet: polls go to NodeAddress, and a reply to an
// unknown poller would land at Stranger.
const QHostAddress NodeAddress(QStringLiteral("127.0.0.2"));
const QHostAddress Stranger(QStringLiteral("127.0.0.3"));
constexpr quint16 Port = 6454;

std::unique_ptr<QUdpSocket> bound(const QHostAddress &address, quint16 iPort)
{
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(address, iPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        qFatal("cannot bind %s:%u", qPrintable(address.toString()), iPort);
    return socket;
}

// Runs the event loop until fTry succeeds; each attempt counts once (unlike
// QTRY_VERIFY, which evaluates its expression once more at the end).
template<typename Try>
bool eventually(Try fTry)
{
    for (int i = 0; i < 1000; ++i) {
        if (fTry())
            return true;
        QTest::qWait(10);
    }
    return false;
}

QByteArray macOf(const char *pInterface)
{
    uchar mac[ArtnetPacket::MacSize];
    ArtnetPacket::parseMacAddress(QNetworkInterface::interfaceFromName(QString::fromLatin1(pInterface)).hardwareAddress(),
                                  mac);
    return QByteArray(reinterpret_cast<const char *>(mac), ArtnetPacket::MacSize);
}

TimeCode code(int hour, int minute, int second, int frame, int type)
{
    TimeCode value;
    value.Hour = quint8(hour);
    value.Minute = quint8(minute);
    value.Seconds = quint8(second);
    value.Frame = quint8(frame);
    value.Type = quint8(type);
    return value;
}

// Configured as the program configures it.
void configure(artnet &node)
{
    applyNodeIdentity(node);
}
}

class TestArtnetUdp : public QObject
{
    Q_OBJECT

    std::unique_ptr<artnet> node;
    std::unique_ptr<QUdpSocket> replies0; // poll replies to 192.168.1.10
    std::unique_ptr<QUdpSocket> replies1; // poll replies to 10.20.30.40
    std::unique_ptr<QUdpSocket> repliesStranger;

    void pollFrom(const QHostAddress &poller)
    {
        auto socket = bound(poller, 0);
        QCOMPARE(socket->writeDatagram(artPoll(), NodeAddress, Port), qint64(14));
    }

    void sendTo(const QByteArray &datagram)
    {
        auto socket = bound(Net0, 0);
        QCOMPARE(socket->writeDatagram(datagram, NodeAddress, Port), qint64(datagram.size()));
    }

    QByteArray pollReplyTo(const QHostAddress &poller, QUdpSocket &replies)
    {
        pollFrom(poller);
        const QList<QNetworkDatagram> datagrams = receive(replies, 1);
        if (datagrams.size() != 1)
            return QByteArray();
        return datagrams.first().data();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets: run inside scripts/netns.sh");
        // Locally delivered datagrams keep their order when sent from one CPU.
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(sched_getcpu(), &set);
        sched_setaffinity(0, sizeof set, &set);
    }

    void init()
    {
        node = std::make_unique<artnet>(false);
        configure(*node);
        replies0 = bound(Net0, Port);
        replies1 = bound(Net1, Port);
        repliesStranger = bound(Stranger, Port);
    }

    void cleanup()
    {
        node.reset();
        replies0.reset();
        replies1.reset();
        repliesStranger.reset();
    }

    // Which interface answers is decided without a socket (tst_artnetnode);
    // here the replies must leave port 6454 with the interface's own address.
    void burstLongerThanOneReadIsAnsweredInFull()
    {
        auto poller = bound(Net0, 0);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(poller->writeDatagram(artPoll(), NodeAddress, Port), qint64(14));
        const QList<QNetworkDatagram> datagrams = receive(*replies0, 100);
        QCOMPARE(datagrams.size(), 100);
        QCOMPARE(datagrams.first().senderPort(), int(Port));
        QCOMPARE(datagrams.first().data().mid(ArtnetPacket::PollReply::IpAddress, 4).toHex(), QByteArray("c0a8010a"));
        QCOMPARE(datagrams.first().data().mid(ArtnetPacket::PollReply::Mac, 6).toHex(), macOf("kvtest0").toHex());
        QTest::qWait(50);
        QVERIFY(!repliesStranger->hasPendingDatagrams());
    }

    void timeCodeIsBroadcastOnEveryInterface()
    {
        auto listener = bound(QHostAddress::AnyIPv4, Port);
        node->openForTimeCode();
        QVERIFY(node->timeCodeSender()->send(code(12, 34, 56, 7, 1)));
        const QList<QNetworkDatagram> datagrams = receive(*listener, 2);
        QCOMPARE(datagrams.size(), 2);
        QCOMPARE(datagrams.at(0).destinationAddress(), Broadcast0);
        QCOMPARE(datagrams.at(1).destinationAddress(), Broadcast1);
        QCOMPARE(datagrams.at(0).destinationPort(), int(Port));
        QCOMPARE(datagrams.at(0).senderPort(), int(Port));
    }

    void nodeInItsOwnThreadOpensTheSocketThere()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        node.reset();
        auto *threaded = new artnet(false);
        configure(*threaded);
        QVERIFY(threaded->setDmxInUniverse(7));
        QThread thread;
        connect(threaded, &QObject::destroyed, &thread, &QThread::quit, Qt::DirectConnection);
        threaded->moveToThread(&thread);
        thread.start(QThread::HighPriority);
        // Stopped as the main window stops it, also when a check fails.
        const auto stop = qScopeGuard([&] {
            threaded->deleteLater();
            thread.wait(10000);
        });

        uchar buffer[16];
        quint16 iLength = sizeof buffer;
        QVERIFY(!threaded->getDmxIn(buffer, &iLength)); // opening is left to the node's thread
        QVERIFY(eventually([&] {
            sendTo(artDmx(7, 16, 16));
            return threaded->getDmxIn(buffer, &(iLength = 16));
        }));
        QCOMPARE(int(iLength), 16);

        threaded->setAnswerPoll(true); // queued to the node's thread as well
        QVERIFY(eventually([&] {
            pollFrom(Net0);
            return replies0->hasPendingDatagrams();
        }));
        QCOMPARE(int(replies0->receiveDatagram().data().at(ArtnetPacket::PollReply::NumPortsLo)), 1);

        // Time code leaves from this thread, as from the calculator's,
        // through the socket the node's thread opened.
        auto listener = bound(Broadcast1, Port);
        threaded->openForTimeCode();
        const std::shared_ptr<ArtnetTimeCodeSender> sender = threaded->timeCodeSender();
        QVERIFY(sender->send(code(10, 11, 12, 13, 3)));
        const QList<QNetworkDatagram> datagrams = receive(*listener, 1);
        QCOMPARE(datagrams.size(), 1);
        QCOMPARE(datagrams.first().data().mid(14, 5).toHex(), QByteArray("0d0c0b0a03"));
    }

    // The calculator's connection holds the sender and may send once more
    // while the node ends: never on a descriptor the node gave up, which
    // the next socket opened may already reuse.
    void senderOutlivesTheNode()
    {
        auto listener = bound(QHostAddress::AnyIPv4, Port);
        node = std::make_unique<artnet>(false); // answers no polls: no socket yet
        const std::shared_ptr<ArtnetTimeCodeSender> sender = node->timeCodeSender();
        const TimeCode value = code(4, 3, 2, 1, 1);
        QVERIFY(!sender->send(value));
        node->openForTimeCode();
        QVERIFY(sender->send(value));
        QCOMPARE(receive(*listener, 2).size(), 2);
        node.reset();
        auto reusing = bound(QHostAddress::AnyIPv4, 0);
        QVERIFY(!sender->canSend());
        QVERIFY(!sender->send(value));
        sender->setEnabled(true);
        sender->frame(FrameTick{value});
        QCOMPARE(sender->droppedFrames(), quint64(1));
        QTest::qWait(50);
        QVERIFY(!listener->hasPendingDatagrams());
    }

    // The node's own time code comes back to its socket every frame; the
    // kernel drops it, and only it.
    void ownTimeCodeIsDroppedByTheKernel_data()
    {
        QTest::addColumn<QHostAddress>("from");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("bArrives");
        const QHostAddress loopback(QStringLiteral("127.0.0.1"));
        const QByteArray sampled = artTimeCode(1, 2, 3, OwnTimeCodeSampledFrame);
        QTest::newRow("time code from an own address") << Net0 << artTimeCode() << false;
        QTest::newRow("time code from loopback") << loopback << artTimeCode(1, 2, 3, 4) << false;
        QTest::newRow("time code from another address") << Net1 << artTimeCode() << true;
        // One value a second, to tell another generator here by its content.
        QTest::newRow("sampled frame from an own address") << Net0 << sampled << true;
        QTest::newRow("sampled frame from loopback") << loopback << sampled << true;
        QTest::newRow("ends before its frame") << Net0 << artTimeCode().left(14) << true;
        QTest::newRow("poll from an own address") << Net0 << artPoll() << true;
        QTest::newRow("dmx from an own address") << Net0 << artDmx(7, 16, 16) << true;
        QTest::newRow("shorter than an opcode") << Net0 << artTimeCode().left(9) << true;
        QTest::newRow("empty") << Net0 << QByteArray() << true;
    }

    void ownTimeCodeIsDroppedByTheKernel()
    {
        QFETCH(QHostAddress, from);
        QFETCH(QByteArray, datagram);
        QFETCH(bool, bArrives);
        node.reset();
        QUdpSocket filtered;
        QVERIFY(filtered.bind(QHostAddress::AnyIPv4, 0));
        QVERIFY(dropOwnTimeCode(filtered.socketDescriptor(), {Net0.toIPv4Address()}));
        auto sender = bound(from, 0);
        QCOMPARE(sender->writeDatagram(datagram, NodeAddress, filtered.localPort()), qint64(datagram.size()));
        // A marker after it: what arrives before the marker got through.
        const QByteArray marker = artPoll();
        QCOMPARE(bound(Net1, 0)->writeDatagram(marker, NodeAddress, filtered.localPort()), qint64(marker.size()));
        const QList<QNetworkDatagram> datagrams = receive(filtered, bArrives ? 2 : 1);
        QCOMPARE(datagrams.size(), bArrives ? 2 : 1);
        QCOMPARE(datagrams.last().senderAddress(), Net1);
        if (bArrives)
            QCOMPARE(datagrams.first().data(), datagram);
    }

    // Two generators on one computer (a service and a window): each sees the
    // other although both send from the same addresses, and neither takes its
    // own copies for another source, also when both send the same values.
    void twoNodesOnOneComputerSeeEachOther()
    {
        node.reset();
        artnet first(false);
        artnet second(false);
        configure(first);
        configure(second);
        first.openForTimeCode();
        second.openForTimeCode();
        QSignalSpy firstSees(&first, &artnet::signalForeignTimeCode);
        QSignalSpy secondSees(&second, &artnet::signalForeignTimeCode);
        auto sendSecond = [](artnet &from) {
            for (int iFrame = 0; iFrame < 5; ++iFrame) {
                QVERIFY(from.timeCodeSender()->send(code(10, 0, 1, iFrame, Fps25)));
            }
        };

        sendSecond(first);
        QTRY_COMPARE(secondSees.size(), 1);
        QTest::qWait(100);
        QCOMPARE(firstSees.size(), 0);
        QCOMPARE(secondSees.first().first().toString(), QStringLiteral("127.0.0.1")); // this computer
        QCOMPARE(secondSees.first().at(1).value<TimeCode>(), (TimeCode{OwnTimeCodeSampledFrame, 1, 0, 10, Fps25}));

        sendSecond(second); // the very values the first one sent
        QTRY_COMPARE(firstSees.size(), 1);
        QTest::qWait(100);
        QCOMPARE(secondSees.size(), 1);
    }

    // A held port used to give a node that sent nothing, said nothing and
    // never answered a poll once the port was free again.
    void heldPortIsReportedAndRetried()
    {
        node.reset();
        replies0.reset();
        replies1.reset();
        repliesStranger.reset();
        // A socket without address reuse keeps everybody else off the port.
        int blocker = ::socket(AF_INET, SOCK_DGRAM, 0);
        auto closeBlocker = qScopeGuard([&] {
            if (blocker >= 0)
                ::close(blocker);
        });
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(Port);
        QCOMPARE(::bind(blocker, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

        std::unique_ptr<artnet> held;
        constexpr int RetryMs = 20;
        for (bool bShare : {false, true}) {
            held = std::make_unique<artnet>(true);
            held->bShareAddress = bShare;
            held->iPortRetryMs = RetryMs;
            QSignalSpy portOpen(held.get(), &artnet::signalPortOpen);
            bool bSent = true;
            bool bDmxIn = true;
            const QByteArray printed = stdoutOf([&] {
                held->setAnswerPoll(true);
                held->openForTimeCode();
                bSent = held->timeCodeSender()->send(code(1, 2, 3, 4, 1));
                held->openForTimeCode();
                uchar buffer[4];
                quint16 iLength = 4;
                bDmxIn = held->getDmxIn(buffer, &iLength);
            });
            QVERIFY(!bSent);
            QVERIFY(!bDmxIn);
            QCOMPARE(printed, QByteArray("cannot open UDP port 6454, another program holds it: nothing is "
                                                "sent or answered, trying again every second\n"));
            QCOMPARE(portOpen.size(), 1);
            QCOMPARE(portOpen.first().first().toBool(), false);
        }
        ::close(blocker);
        blocker = -1;
        replies0 = bound(Net0, Port);

        // The last node opens on its own and answers the poll asked for before.
        QSignalSpy portOpen(held.get(), &artnet::signalPortOpen);
        StdoutCapture capture;
        QVERIFY(capture.record([&] { return QTest::qWaitFor([&] { return !portOpen.isEmpty(); }, 3000); }));
        QCOMPARE(portOpen.size(), 1);
        QCOMPARE(portOpen.first().first().toBool(), true);
        const QByteArray reply = capture.record([&] { return pollReplyTo(Net0, *replies0); });
        QCOMPARE(int(reply.at(ArtnetPacket::PollReply::NumPortsLo)), 0);
        // Said once: a retry that went on would open the port anew every time.
        capture.record([&] { QTest::qWait(10 * RetryMs); });
        QCOMPARE(portOpen.size(), 1);
        QCOMPARE(capture.text().count("UDP port 6454 open\n"), 1);
        const QList<QTimer *> timers = held->findChildren<QTimer *>();
        QVERIFY(std::none_of(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); }));
    }

    // Another Art-Net program shares the port: the plain bind fails, the
    // retry in shared mode must still give the node its socket.
    void unsharedBindFallsBackToSharedMode()
    {
        node.reset();
        auto listener = bound(QHostAddress::AnyIPv4, Port);
        artnet unshared(false);
        unshared.bShareAddress = false;
        unshared.openForTimeCode();
        QVERIFY(unshared.timeCodeSender()->send(code(1, 2, 3, 4, 1)));
        QCOMPARE(receive(*listener, 2).size(), 2);
    }

    void verboseLinesOnTheWire()
    {
        StdoutCapture capture;
        node.reset();
        capture.record([&] {
            node = std::make_unique<artnet>(true);
            configure(*node);
            node->setAnswerPoll(true);
        });
        pollFrom(Net0);
        QCOMPARE(capture.record([&] { return receive(*replies0, 1); }).size(), 1);
        pollFrom(Net1);
        QCOMPARE(capture.record([&] { return receive(*replies1, 1); }).size(), 1);
        const QString sMac = QNetworkInterface::interfaceFromName(QStringLiteral("kvtest0")).hardwareAddress();
        const QByteArray text = capture.text();
        QVERIFY2(text.startsWith("found IpV4 - 127.0.0.1 memory for later\n"), text.constData());
        QVERIFY2(text.contains("\nfound IpV4 - 192.168.1.10  Mask: 255.255.255.0 Broad: 192.168.1.255 add to "
                               "send/receive list with " + sMac.toLatin1() + " on kvtest0\n"),
                 text.constData());
        const QString sMac1 = QNetworkInterface::interfaceFromName(QStringLiteral("kvtest1")).hardwareAddress();
        QVERIFY2(text.contains("\nfound IpV4 - 10.20.30.40  Mask: 255.255.0.0 Broad: 10.20.255.255 add to "
                               "send/receive list with " + sMac1.toLatin1() + " on kvtest1\n"),
                 text.constData());
        QVERIFY2(text.endsWith("\nPollReply to 192.168.1.10 from 192.168.1.10 SubId 0\n"
                               "PollReply to 10.20.30.40 from 10.20.30.40 SubId 0\n"),
                 text.constData());
    }

    // The node's own sockets on the port (those it sends from, and here the
    // test's own) are no reason to warn; a socket of another process is.
    void portSharedOnlyWithAnotherProcessIsWarned()
    {
        const QByteArray warning = "another program shares UDP port 6454 and may take polls sent to this computer alone\n";
        const auto openedText = [] {
            return stdoutOf([] {
                artnet opened(true);
                configure(opened);
                opened.openForTimeCode();
            });
        };
        node.reset();
        QVERIFY2(!openedText().contains(warning), "own sockets only");

        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t other = ::fork();
        if (other == 0) {
            // Only what is safe after fork in a process with threads.
            const int iFd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const int iOne = 1;
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(Port);
            const bool bBound = iFd >= 0 && ::setsockopt(iFd, SOL_SOCKET, SO_REUSEADDR, &iOne, sizeof iOne) == 0
                                && ::bind(iFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
            const char cResult = bBound ? 'y' : 'n';
            if (::write(ready[1], &cResult, 1) != 1 || !bBound)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        auto endOther = qScopeGuard([&] {
            ::close(ready[0]);
            if (other > 0) {
                ::kill(other, SIGKILL);
                ::waitpid(other, nullptr, 0);
            }
        });
        QVERIFY(other > 0);
        char cResult = 0;
        QCOMPARE(::read(ready[0], &cResult, 1), ssize_t(1));
        QCOMPARE(cResult, 'y');
        QVERIFY2(openedText().contains(warning), "another process on the port");
    }

    void quietNodeWritesNothing()
    {
        StdoutCapture capture;
        capture.record([&] {
            node->setAnswerPoll(true);
            uchar buffer[8];
            quint16 iLength = 8;
            node->getDmxIn(buffer, &iLength);
            node->openForTimeCode();
            node->timeCodeSender()->send(code(1, 2, 3, 4, 1));
        });
        sendTo(artSync());
        sendTo(artTimeCode());
        sendTo(artPollReply());
        sendTo(header(0x2400, 14));
        sendTo(artDmx(255, 8, 8));
        pollFrom(Net0);
        // Answered to 10.20.30.40: all the node did before is done by then.
        pollFrom(Net1);
        QCOMPARE(capture.record([&] { return receive(*replies1, 1); }).size(), 1);
        QCOMPARE(capture.record([&] { return receive(*replies0, 1); }).size(), 1);
        QCOMPARE(capture.text(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestArtnetUdp)
#include "tst_artnet_udp.moc"
