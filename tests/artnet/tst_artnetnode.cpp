// The node's decisions, watched through its datagram sink: no socket, no
// network namespace. Datagrams it receives go in through handlePacket().
#include "base/Version.h"
#include "app/core/NodeIdentity.h"
#include "artnet/ArtnetNode.h"
#include "artnet/ArtnetPacket.h"
#include "tools/ArtnetDatagrams.h"
#include "StdoutCapture.h"
#include "TestNetworkAddresses.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

using namespace ArtnetDatagrams;
using namespace TestNetworkAddresses;

namespace {
// Poller0 lies in the /24 of kvtest0 and Poller1 in the /16 of kvtest1. Stranger belongs to
// neither, so the node has no interface to answer it from.
const QHostAddress Poller0(QStringLiteral("192.168.1.20"));
const QHostAddress Poller1(QStringLiteral("10.20.1.2"));
const QHostAddress Stranger(QStringLiteral("127.0.0.3"));

// The broadcast address is passed in because QNetworkAddressEntry does not work it out from
// address and mask.
QNetworkAddressEntry entryOf(const QHostAddress &ip, const char *pMask, const QHostAddress &broadcast)
{
    QNetworkAddressEntry entry;
    entry.setIp(ip);
    entry.setNetmask(QHostAddress(QString::fromLatin1(pMask)));
    entry.setBroadcast(broadcast);
    return entry;
}

// The two test networks of the private namespace, as discovery lists them.
QList<ArtnetInterfaceSource> twoNetworks()
{
    // The order matters: tests expect Broadcast0 before Broadcast1, and some change or remove the
    // first item by its position.
    return {{QStringLiteral("kvtest0"), QStringLiteral("02:00:00:00:00:0A"),
             {entryOf(Net0, "255.255.255.0", Broadcast0)}},
            {QStringLiteral("kvtest1"), QStringLiteral("02:00:00:00:00:0B"),
             {entryOf(Net1, "255.255.0.0", Broadcast1)}}};
}

// One call of the node's sink: what was to be sent, and to whom.
struct Sent
{
    QByteArray datagram;
    QHostAddress destination;
};

// Takes the time in reading order, hours first, while the datagram carries it the other way round,
// frames first. The values are cut to a byte without a check.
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
} // namespace

// Packets go in through handlePacket(), settings through the setters, and what the node sends
// lands in sent by way of recorder(). The tests look at sent right after a call without waiting,
// so the node has to hand over its datagrams before that call returns.
class TestArtnetNode : public QObject
{
    Q_OBJECT

    std::vector<Sent> sent;
    // Declared after sent, so it is destroyed first and its sink cannot write into a vector that
    // is already gone.
    std::unique_ptr<artnet> node;

    // The sink holds a bare pointer to this test object, so nothing that keeps it may outlive the
    // object. Several senders can share it; their datagrams then land in one list.
    artnet::DatagramSink recorder()
    {
        return [this](const QByteArray &datagram, const QHostAddress &destination) {
            sent.push_back({datagram, destination});
        };
    }

    // The one reply a poll from poller gets, or an empty datagram.
    QByteArray pollReplyFrom(const QHostAddress &poller)
    {
        // Throws away what was recorded before, so a test must check earlier datagrams before it
        // polls.
        sent.clear();
        node->handlePacket(artPoll(), poller);
        // Two replies count as a failure just like none, and so does a reply sent to the broadcast
        // address instead of the poller. Callers see an empty array, which fails their size or
        // byte comparison.
        if (sent.size() != 1 || sent.front().destination != poller)
            return QByteArray();
        return sent.front().datagram;
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no universe,
    // target or chosen interface carries over.
    void init()
    {
        sent.clear();
        node = std::make_unique<artnet>(false, twoNetworks(), recorder());
        applyNodeIdentity(*node);
    }
    void cleanup() { node.reset(); }

    void timeCodeGoesToEveryInterfaceInDiscoveryOrder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("all") << "255.255.255.255";
        QTest::newRow("empty") << "";
        // No interface has this subnet; the setting then falls back to both networks instead of
        // silencing the time code.
        QTest::newRow("gone") << "172.16.0.0";
    }
    void timeCodeGoesToEveryInterfaceInDiscoveryOrder()
    {
        QFETCH(QString, setting);
        // One network is chosen first, so the test shows that the second setting really widens the
        // choice again and does not just leave the default in place.
        node->setSendInterface(QStringLiteral("10.20.0.0"));
        node->setSendInterface(setting);
        QVERIFY(node->timeCodeSender()->send(code(12, 34, 56, 7, 1)));
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent.at(0).destination, Broadcast0);
        QCOMPARE(sent.at(1).destination, Broadcast1);
        // The explicit length 8 keeps the zero after the name. Then come opcode 0x9700 with its
        // low byte first and, from offset 14, frame 07, seconds 38 (56), minutes 22 (34), hours 0c
        // (12) and type 01.
        const QByteArray expected = QByteArray("Art-Net\0", 8) + QByteArray::fromHex("0097000e00000738220c0100");
        for (const Sent &one : sent)
            QCOMPARE(one.datagram.toHex(), expected.toHex());
    }

    void chosenSubnetGetsTheOnlyTimeCode()
    {
        node->setSendInterface(QStringLiteral("10.20.0.0"));
        QVERIFY(node->timeCodeSender()->send(code(1, 2, 3, 4, 3)));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().destination, Broadcast1);
        // Offset 14 holds the frame, the first of the time values on the wire.
        QCOMPARE(int(sent.front().datagram.at(14)), 4);
    }

    // With targets, each frame goes once to each of them and not to
    // broadcast, whichever interface is chosen; without, broadcast again.
    void targetsGetTheTimeCodeInsteadOfBroadcast()
    {
        const QHostAddress console(QStringLiteral("192.168.1.20"));
        const QHostAddress server(QStringLiteral("10.20.1.2"));
        node->setSendInterface(QStringLiteral("10.20.0.0"));
        node->setTimeCodeTargets({console, server});
        QVERIFY(node->timeCodeSender()->send(code(1, 2, 3, 4, 3)));
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent.at(0).destination, console);
        QCOMPARE(sent.at(1).destination, server);
        // Frame 4, second 3, minute 2, hour 1, type 3.
        QCOMPARE(sent.at(1).datagram.mid(14, 5).toHex(), QByteArray("0403020103"));

        sent.clear();
        // An empty list switches back to broadcast, and the interface chosen before the targets
        // were set still applies.
        node->setTimeCodeTargets({});
        QVERIFY(node->timeCodeSender()->send(code(1, 2, 3, 5, 3)));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().destination, Broadcast1);
    }

    // A target on this computer brings its copy back to the node's socket;
    // one elsewhere does not. Either way, a copy beyond those is another
    // generator's.
    void copiesOfTargetedTimeCodeAreToldApart_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("ownCopies");
        QTest::newRow("another computer") << "192.168.1.20" << 0;
        QTest::newRow("this computer") << "192.168.1.10" << 1;
        QTest::newRow("loopback") << "127.0.0.1" << 1;
        QTest::newRow("a network's broadcast") << "10.20.255.255" << 1;
        QTest::newRow("limited broadcast") << "255.255.255.255" << 1;
    }
    void copiesOfTargetedTimeCodeAreToldApart()
    {
        QFETCH(QString, target);
        QFETCH(int, ownCopies);
        node->setTimeCodeTargets({QHostAddress(target)});
        // The spy must be connected before the packets go in, as a signal emitted earlier would
        // not be counted.
        QSignalSpy foreign(node.get(), &artnet::signalForeignTimeCode);
        QVERIFY(node->timeCodeSender()->send(code(1, 2, 3, 4, 3)));
        // These are the copies the node has to expect after its own send(). They come from Net0 in
        // each row, so the sender's address alone cannot decide; the number of copies does.
        for (int i = 0; i < ownCopies; ++i)
            node->handlePacket(artTimeCode(1, 2, 3, 4, 3), Net0);
        QCOMPARE(foreign.size(), 0);
        // The same datagram once more. For a target on this computer the first copy was swallowed
        // and this second one is reported; for another computer this is the first copy and is
        // reported at once.
        node->handlePacket(artTimeCode(1, 2, 3, 4, 3), Net0);
        QCOMPARE(foreign.size(), 1);
    }

    void explicitDestinationGetsTheTimeCode()
    {
        // Stranger is in no known subnet, so sendTo() may not depend on the interface list or on
        // the chosen network.
        QVERIFY(node->timeCodeSender()->sendTo(code(23, 59, 59, 29, 2), Stranger));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().destination, Stranger);
        // 1d is frame 29, 3b and 3b are second and minute 59, 17 is hour 23, 02 the type; the last
        // byte is a zero filler.
        QCOMPARE(sent.front().datagram.mid(14, 6).toHex(), QByteArray("1d3b3b170200"));
    }

    // As the calculator's sink: frames go out while sending is switched on,
    // and a frame that reached no network is counted, not retried.
    void timeCodeSinkSendsWhileSwitchedOn()
    {
        node->setSendInterface(QStringLiteral("10.20.0.0"));
        const std::shared_ptr<ArtnetTimeCodeSender> sender = node->timeCodeSender();
        TimeCodeSink &sink = *sender;
        // Sending is off at first, yet the other tests call send() without switching it on: the
        // switch governs the sink calls, not a direct send().
        QVERIFY(!sender->isEnabled());
        sink.transport(TimeCodeSink::Transport::Located, FrameTick{code(1, 0, 0, 0, 1)});
        // Neither the transport change nor the frame may produce a datagram while the switch is
        // off.
        sink.frame(FrameTick{code(1, 0, 0, 0, 1)});
        QCOMPARE(sent.size(), size_t(0));

        sender->setEnabled(true);
        sink.frame(FrameTick{code(1, 0, 0, 1, 1)});
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().destination, Broadcast1);
        QCOMPARE(sent.front().datagram.mid(14, 5).toHex(), QByteArray("0100000101"));
        QCOMPARE(sender->droppedFrames(), quint64(0));

        // This sender is never given an interface, so its frame has nowhere to go. It writes into
        // the same sent list, where the size staying at 1 proves that nothing went out.
        ArtnetTimeCodeSender noNetwork(recorder());
        noNetwork.setEnabled(true);
        noNetwork.frame(FrameTick{code(1, 0, 0, 2, 1)});
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(noNetwork.droppedFrames(), quint64(1));
    }

    // Each row names the address and MAC of the interface that shares the poller's subnet; a reply
    // carrying the other interface's data would send the console to the wrong network.
    void pollIsAnsweredFromThePollersSubnet_data()
    {
        QTest::addColumn<QHostAddress>("poller");
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<QByteArray>("mac");
        QTest::newRow("192.168.1.0/24") << Poller0 << QByteArray::fromHex("c0a8010a") << QByteArray::fromHex("02000000000a");
        QTest::newRow("10.20.0.0/16") << Poller1 << QByteArray::fromHex("0a141e28") << QByteArray::fromHex("02000000000b");
    }
    void pollIsAnsweredFromThePollersSubnet()
    {
        QFETCH(QHostAddress, poller);
        QFETCH(QByteArray, ip);
        QFETCH(QByteArray, mac);
        const QByteArray reply = pollReplyFrom(poller);
        QCOMPARE(reply.size(), ArtnetPacket::PollReplySize);
        QCOMPARE(reply.left(10), QByteArray("Art-Net\0\x00\x21", 10));
        QCOMPARE(reply.mid(10, 4).toHex(), ip.toHex());
        // Port 6454 is 0x1936, sent low byte first as 36 19. The version comes from
        // KelvaneVersion, so a new release does not break the test; then follow two zero switch
        // bytes and the OEM code 0c 11.
        QByteArray portVersionOem = QByteArray::fromHex("3619");
        portVersionOem += char(KelvaneVersion::Major);
        portVersionOem += char(KelvaneVersion::Minor);
        portVersionOem += QByteArray::fromHex("00000c11");
        QCOMPARE(reply.mid(14, 8).toHex(), portVersionOem.toHex());
        QCOMPARE(reply.mid(26, 8), QByteArray("Kelvane\0", 8));
        QCOMPARE(reply.mid(ArtnetPacket::PollReply::Mac, 6).toHex(), mac.toHex());
        // No DMX universe has been set on this node, so it announces no port.
        QCOMPARE(int(reply.at(ArtnetPacket::PollReply::NumPortsLo)), 0);
        // One reply per poll, also for a second poll right after it.
        QCOMPARE(pollReplyFrom(poller).size(), ArtnetPacket::PollReplySize);
    }

    // The computer's interfaces change under the node: its poll replies,
    // its own copies, the chosen network's broadcast and what it says all
    // follow.
    void followsTheInterfacesAsTheyChange()
    {
        const QHostAddress Moved(QStringLiteral("192.168.1.11"));
        node->setSendInterface(QStringLiteral("192.168.1.0"));
        node->bLogNetworkReports = true;
        node->setAnswerPoll(true);
        QSignalSpy foreign(node.get(), &artnet::signalForeignTimeCode);
        QSignalSpy gone(node.get(), &artnet::signalNetworkGone);
        StdoutCapture capture;
        // Changes only the first interface. The second stays up throughout, so a wrong fallback to
        // it would show as a datagram to Broadcast1.
        const auto machine = [](const QHostAddress &address, bool bLink) {
            QList<ArtnetInterfaceSource> sources = twoNetworks();
            sources[0].addressEntries = {entryOf(address, "255.255.255.0", Broadcast0)};
            sources[0].bRunning = bLink;
            return sources;
        };
        const auto sendOne = [this](int iFrame) {
            sent.clear();
            return node->timeCodeSender()->send(code(1, 2, 3, iFrame, 1));
        };

        // Only the interface change is captured. A new address in the same subnet neither counts
        // as a lost network nor writes a line, which the signal count and the text at the end
        // confirm.
        capture.record([&] { node->setInterfaceSources(machine(Moved, true)); });
        QCOMPARE(pollReplyFrom(Poller0).mid(ArtnetPacket::PollReply::IpAddress, 4).toHex(), QByteArray("c0a8010b"));
        QVERIFY(sendOne(2));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().destination, Broadcast0);
        // The frame has to match the one just sent, or the node would be right to call it foreign.
        node->handlePacket(artTimeCode(1, 2, 3, 2, 1), Moved); // its own copy, from its new address
        QCOMPARE(foreign.size(), 0);
        QCOMPARE(gone.size(), 0);

        // The link goes: nothing goes out, to no other network either.
        capture.record([&] { node->setInterfaceSources(machine(Moved, false)); });
        QCOMPARE(gone.size(), 1);
        // takeFirst() also empties the spy, so the next check sees the next signal. The flag is
        // true when the network goes and false when it returns.
        QCOMPARE(gone.takeFirst(), (QVariantList{true, QStringLiteral("192.168.1.0 (kvtest0)")}));
        QCOMPARE(node->goneNetwork(), QStringLiteral("192.168.1.0 (kvtest0)"));
        // send() has to report the failure rather than return true for a frame that reached
        // nobody.
        QVERIFY(!sendOne(3));
        QCOMPARE(sent.size(), size_t(0));
        capture.record([&] { node->setInterfaceSources(machine(Moved, true)); });
        QCOMPARE(gone.takeFirst(), (QVariantList{false, QStringLiteral("192.168.1.0 (kvtest0)")}));
        QVERIFY(sendOne(4));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().destination, Broadcast0);

        // The address goes: no reply from it either.
        QList<ArtnetInterfaceSource> withoutIt = twoNetworks();
        // Here the whole interface disappears, where before it was listed without a link; both
        // must be reported in the same way.
        withoutIt.removeFirst();
        capture.record([&] { node->setInterfaceSources(withoutIt); });
        QCOMPARE(gone.size(), 1);
        QCOMPARE(node->goneNetwork(), QStringLiteral("192.168.1.0 (kvtest0)"));
        QCOMPARE(pollReplyFrom(Poller0), QByteArray());
        QVERIFY(!sendOne(5));
        QCOMPARE(sent.size(), size_t(0));
        capture.record([&] { node->setInterfaceSources(twoNetworks()); });
        // The signals for going and for coming back, neither of them taken from the spy this time.
        QCOMPARE(gone.size(), 2);
        QCOMPARE(node->goneNetwork(), QString());
        QCOMPARE(pollReplyFrom(Poller0).mid(ArtnetPacket::PollReply::IpAddress, 4).toHex(), QByteArray("c0a8010a"));

        // Two losses and two returns give four lines. The report must name the network even while
        // its interface is missing from the list.
        QCOMPARE(capture.text(), QByteArray("Art-Net network 192.168.1.0 (kvtest0) is gone: no time code goes out until it is back\n"
                                            "Art-Net network 192.168.1.0 (kvtest0) is there: time code goes out\n"
                                            "Art-Net network 192.168.1.0 (kvtest0) is gone: no time code goes out until it is back\n"
                                            "Art-Net network 192.168.1.0 (kvtest0) is there: time code goes out\n"));
    }

    void unknownSubnetAndAnsweringOffGetNoReply()
    {
        node->handlePacket(artPoll(), Stranger);
        QCOMPARE(sent.size(), size_t(0));
        node->setAnswerPoll(false);
        node->handlePacket(artPoll(), Poller0);
        QCOMPARE(sent.size(), size_t(0));
        node->setAnswerPoll(true);
        // Answering works again once switched on, so the silence before came from the switch and
        // not from a broken poll.
        QCOMPARE(pollReplyFrom(Poller0).size(), ArtnetPacket::PollReplySize);
    }

    void onlyTheFirstItemOnASubnetAnswers()
    {
        const QNetworkAddressEntry entry = entryOf(Net0, "255.255.255.0", Broadcast0);
        // Replaces the node from init(), so the identity has to be applied again. Both items share
        // one address and differ in their MAC, which tells who answered; two answers would make
        // pollReplyFrom() return nothing.
        node = std::make_unique<artnet>(false,
                                        QList<ArtnetInterfaceSource>{{QStringLiteral("first"), QStringLiteral("0A:0A:0A:0A:0A:0A"), {entry}},
                                                                     {QStringLiteral("second"), QStringLiteral("0B:0B:0B:0B:0B:0B"), {entry}}},
                                        recorder());
        applyNodeIdentity(*node);
        QCOMPARE(pollReplyFrom(Poller0).mid(ArtnetPacket::PollReply::Mac, 6).toHex(), QByteArray("0a0a0a0a0a0a"));
    }

    void portIsAnnouncedOnceDmxIsCollected()
    {
        QCOMPARE(int(pollReplyFrom(Poller0).at(ArtnetPacket::PollReply::NumPortsLo)), 0);

        uchar buffer[19];
        quint16 iLength = sizeof buffer;
        QVERIFY(!node->getDmxIn(buffer, &iLength)); // activates input, no frame yet
        // Collecting alone is not enough: a port is announced once input is on and a universe is
        // set.
        QCOMPARE(int(pollReplyFrom(Poller0).at(ArtnetPacket::PollReply::NumPortsLo)), 0); // still no universe

        QVERIFY(node->setDmxInUniverse(255)); // the configured default 256
        const QByteArray reply = pollReplyFrom(Poller0);
        QCOMPARE(int(reply.at(ArtnetPacket::PollReply::NumPortsLo)), 1);
        // Port-Address 255 is Net 0, Sub-Net 15, universe 15.
        QCOMPARE(reply.mid(ArtnetPacket::PollReply::NetSwitch, 2).toHex(), QByteArray("000f"));
        QCOMPARE(reply.mid(ArtnetPacket::PollReply::SwOut, 4).toHex(), QByteArray("ff000000"));
        QCOMPARE(reply.mid(ArtnetPacket::PollReply::PortTypes, 4).toHex(), QByteArray("85000000"));

        node->disableDmxIn();
        // Switching input off withdraws the port even though the universe was set.
        QCOMPARE(int(pollReplyFrom(Poller0).at(ArtnetPacket::PollReply::NumPortsLo)), 0);
    }

    void dmxFrameIsHandedOutOnceAndNeverTooLong()
    {
        QVERIFY(node->setDmxInUniverse(255));
        std::vector<uchar> buffer(19);
        quint16 iLength = 19;
        // The first call switches collecting on and finds no frame yet.
        QVERIFY(!node->getDmxIn(buffer.data(), &iLength));

        node->handlePacket(artDmx(255, 600, 512), Poller0);
        // The length goes in as the room in the buffer and comes back as the number of values
        // copied, so it is set to 19 again before each call. The assignment yields iLength itself,
        // whose address is then passed.
        QVERIFY(node->getDmxIn(buffer.data(), &(iLength = 19)));
        QCOMPARE(int(iLength), 19);
        QCOMPARE(int(buffer[18]), 19);
        // The frame was used up by the previous call; without a new one there is nothing to hand
        // out.
        QVERIFY(!node->getDmxIn(buffer.data(), &(iLength = 19)));

        // Ten values counting up from 100, so the tenth is 109. Index 10 still holds 11 from the
        // frame before.
        node->handlePacket(artDmx(255, 10, 10, 100), Poller0);
        QVERIFY(node->getDmxIn(buffer.data(), &(iLength = 19)));
        QCOMPARE(int(iLength), 10);
        QCOMPARE(int(buffer[9]), 109);
        QCOMPARE(int(buffer[10]), 11); // beyond the frame: untouched

        node->handlePacket(artDmx(255, 40, 5, 50), Poller0); // truncated: 5 values present
        QVERIFY(node->getDmxIn(buffer.data(), &(iLength = 19)));
        QCOMPARE(int(iLength), 5);

        // Neither this datagram nor the next may be stored, so the read after them finds nothing.
        node->handlePacket(artDmx(255, 512, 0).left(17), Poller0); // ends inside the header
        node->handlePacket(artDmx(0x0100 | 255, 5, 5), Poller0); // Net 1
        QVERIFY(!node->getDmxIn(buffer.data(), &(iLength = 19)));

        node->handlePacket(artDmx(255, 5, 5), Poller0);
        // A null buffer, no room or a null length is refused without using up the frame, which the
        // proper call after them still gets.
        QVERIFY(!node->getDmxIn(nullptr, &(iLength = 19)));
        QVERIFY(!node->getDmxIn(buffer.data(), &(iLength = 0)));
        QVERIFY(!node->getDmxIn(buffer.data(), nullptr));
        QVERIFY(node->getDmxIn(buffer.data(), &(iLength = 19)));
        QCOMPARE(sent.size(), size_t(0)); // DMX is taken in, never answered
    }

    void changingTheUniverseDiscardsTheStoredFrame()
    {
        QVERIFY(node->setDmxInUniverse(255));
        uchar buffer[512];
        quint16 iLength = 512;
        // Called just to switch collecting on; there is no frame yet, so the result does not
        // matter.
        node->getDmxIn(buffer, &iLength);
        node->handlePacket(artDmx(255, 5, 5), Poller0);

        QVERIFY(!node->setDmxInUniverse(65536)); // refused, frame and universe kept
        // Setting the universe already in use is not a change and must keep the stored frame.
        QVERIFY(node->setDmxInUniverse(255));
        QVERIFY(node->getDmxIn(buffer, &(iLength = 512)));

        node->handlePacket(artDmx(255, 5, 5), Poller0);
        // The frame came from universe 255 and would be wrong data for universe 3, so the change
        // drops it.
        QVERIFY(node->setDmxInUniverse(3));
        QVERIFY(!node->getDmxIn(buffer, &(iLength = 512)));
        // Universe 255 is now a foreign one; its frames must no longer be stored.
        node->handlePacket(artDmx(255, 5, 5), Poller0);
        QVERIFY(!node->getDmxIn(buffer, &(iLength = 512)));
        node->handlePacket(artDmx(3, 7, 7), Poller0);
        QVERIFY(node->getDmxIn(buffer, &(iLength = 512)));
        QCOMPARE(int(iLength), 7);
    }
};

QTEST_GUILESS_MAIN(TestArtnetNode)
#include "tst_artnetnode.moc"
