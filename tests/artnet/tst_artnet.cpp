// The node's receive handling without a socket: nothing here opens one.
#include "tools/ArtnetDatagrams.h"
#include "StdoutCapture.h"
#include "artnet/ArtnetNode.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QSignalSpy>
#include <QtTest>

using namespace ArtnetDatagrams;

namespace {
// No interfaces: discovery falls back to loopback without a line, so only
// what the receive path writes is seen.
const QList<ArtnetInterfaceSource> noInterfaces;

// Sender address given to every datagram fed through run(), so it is also the address that the
// expected time code lines name.
const QHostAddress poller(QStringLiteral("192.168.1.20"));

// One interface, 192.168.1.10/24.
ArtnetInterfaceSource kv0()
{
    // The three values have to agree: own copies are recognised by the address, and the broadcast
    // is the one destination each sent time code goes to.
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(QStringLiteral("192.168.1.10")));
    entry.setNetmask(QHostAddress(QStringLiteral("255.255.255.0")));
    entry.setBroadcast(QHostAddress(QStringLiteral("192.168.1.255")));
    return {QStringLiteral("kv0"), QStringLiteral("02:00:00:00:00:01"), {entry}};
}

// Feeds the datagrams to the node in order and returns everything written to stdout meanwhile as
// one text. The node is the caller's, so what it learned from one run() is still there in the
// next.
QByteArray run(artnet &node, const QList<QByteArray> &datagrams)
{
    return stdoutOf([&] {
        for (const QByteArray &datagram : datagrams)
            node.handlePacket(datagram, poller);
    });
}
}

// Each test builds its own nodes, so sources, sent values and settings start fresh. Only the
// process-wide first-packet flags carry over from one test to the next.
class TestArtnet : public QObject
{
    Q_OBJECT

private slots:
    // First in this file: the first-packet flags are process-wide.
    void firstSyncIsAnnouncedOncePerProcess()
    {
        // Both nodes are verbose and exist before the first packet. The second one printing only
        // the short line therefore shows that the flag belongs to the process and not to the node.
        artnet first(true, noInterfaces);
        artnet second(true, noInterfaces);
        QCOMPARE(run(first, {artSync()}), QByteArray("receiving Art-Net SYNC ...\nART SYNC \n"));
        QCOMPARE(run(second, {artSync()}), QByteArray("ART SYNC \n"));
    }

    void firstTimeCodeFlagIsClearedEvenWhenQuiet()
    {
        artnet quiet(false, noInterfaces);
        artnet verbose(true, noInterfaces);
        // The quiet node uses up the first-time-code flag without printing. Were the flag left
        // set, the verbose node would put one more line in front of the expected text.
        QCOMPARE(run(quiet, {artTimeCode()}), QByteArray());
        // The source line still appears although the quiet node heard the same sender before,
        // since each node keeps its own sources. Two equal packets give one line: the second comes
        // from a source already known.
        QCOMPARE(run(verbose, {artTimeCode(), artTimeCode()}),
                 QByteArray("Art-Net TIMECODE from another source: 192.168.1.20, 24 fps, 00:00:00:00\n"));
    }

    // A second generator on this computer sends from the same addresses as
    // this one: what a copy carries tells them apart. Each row sends values
    // (frames at 25 fps, one broadcast each), then receives "address/frame".
    void ownCopiesAreToldFromAnotherGeneratorsByContent_data()
    {
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("own copy") << QList<int>{5} << QStringList{"192.168.1.10/5"} << QStringList{};
        // Copies may arrive in another order than they were sent: 6 is taken before 5, and 5 must
        // still be found.
        QTest::newRow("own copies of several frames")
            << QList<int>{5, 6, 7} << QStringList{"192.168.1.10/6", "192.168.1.10/5", "192.168.1.10/7"}
            << QStringList{};
        QTest::newRow("own copy by loopback") << QList<int>{5} << QStringList{"127.0.0.1/5"} << QStringList{};
        // Another generator here is one source, whichever address it sends from.
        const QStringList here{"127.0.0.1"};
        QTest::newRow("nothing sent") << QList<int>{} << QStringList{"192.168.1.10/5"} << here;
        QTest::newRow("a value not sent") << QList<int>{5} << QStringList{"192.168.1.10/6"} << here;
        // One broadcast accounts for one copy. The first 5 uses up the sent value, so the second
        // has nothing left to match and is reported.
        QTest::newRow("same value once more") << QList<int>{5} << QStringList{"192.168.1.10/5", "192.168.1.10/5"}
                                              << here;
        // Equal values cannot be told apart, so whichever comes first passes as the own copy and
        // the later one is reported. The outcome is the same single report.
        QTest::newRow("same value, the other first") << QList<int>{5} << QStringList{"127.0.0.1/5", "192.168.1.10/5"}
                                                     << here;
        QTest::newRow("from two addresses") << QList<int>{} << QStringList{"192.168.1.10/5", "127.0.0.1/5"} << here;
        // The value matches one that was sent, but the address is not this computer's, so the
        // content does not excuse it.
        QTest::newRow("same value from another computer") << QList<int>{5} << QStringList{"192.168.1.20/5"}
                                                          << QStringList{"192.168.1.20"};
        // Frame 5 followed by Capacity newer values, which pushes it out. The fillers run from 10
        // to 19, so none equals 5 and all are valid at 25 fps.
        QList<int> many{5};
        for (int i = 0; i < OwnTimeCodeEchoes::Capacity; ++i)
            many << 10 + i % 10;
        QTest::newRow("sent too long ago") << many << QStringList{"192.168.1.10/5"} << here;
        // The row above already holds its own copy of the list. One filler fewer leaves exactly
        // Capacity values with 5 as the oldest, which must still be recognised.
        many.removeLast();
        QTest::newRow("oldest still known") << many << QStringList{"192.168.1.10/5"} << QStringList{};
    }
    void ownCopiesAreToldFromAnotherGeneratorsByContent()
    {
        QFETCH(QList<int>, sent);
        QFETCH(QStringList, received);
        QFETCH(QStringList, reported);
        // The send function does nothing, so no copy comes back by itself and the test plays each
        // one in by hand.
        artnet node(false, {kv0()}, [](const QByteArray &, const QHostAddress &) {});
        QSignalSpy foreign(&node, &artnet::signalForeignTimeCode);
        for (int iFrame : sent) {
            QVERIFY(node.timeCodeSender()->send(TimeCode{quint8(iFrame), 2, 3, 4, Fps25}));
        }
        for (const QString &sCopy : received) {
            const QStringList parts = sCopy.split(QLatin1Char('/'));
            // artTimeCode() takes hours first while TimeCode starts with the frame: {5, 2, 3, 4}
            // and (4, 3, 2, 5) are both 04:03:02:05. With the order mixed up, no own copy would
            // match.
            node.handlePacket(artTimeCode(4, 3, 2, parts.at(1).toInt(), Fps25), QHostAddress(parts.at(0)));
        }
        // Comparing the whole list checks the number of reports as well as the sender in each.
        QStringList senders;
        for (const QList<QVariant> &arguments : std::as_const(foreign))
            senders << arguments.first().toString();
        QCOMPARE(senders, reported);
    }

    // Once when a source appears and once when it goes, its value at most
    // once a second in between; logged without verbose where asked (headless).
    void otherSourceIsReportedWhenItAppearsAndWhenItGoes_data()
    {
        QTest::addColumn<bool>("bVerbose");
        QTest::addColumn<bool>("bReport");
        QTest::addColumn<bool>("bLogged");
        QTest::newRow("quiet") << false << false << false;
        QTest::newRow("verbose") << true << false << true;
        QTest::newRow("reported") << false << true << true;
    }
    void otherSourceIsReportedWhenItAppearsAndWhenItGoes()
    {
        QFETCH(bool, bVerbose);
        QFETCH(bool, bReport);
        QFETCH(bool, bLogged);
        artnet node(bVerbose, {kv0()}, [](const QByteArray &, const QHostAddress &) {});
        node.bLogNetworkReports = bReport;
        qint64 iNow = 1000;
        // Time stands still unless the test changes iNow, so the limits below are met to the
        // millisecond without waiting. Set before the first packet, so that every time the node
        // notes comes from this clock.
        node.monotonicMs = [&iNow] { return iNow; };
        QSignalSpy foreign(&node, &artnet::signalForeignTimeCode);
        QSignalSpy gone(&node, &artnet::signalForeignTimeCodeGone);
        const QHostAddress other(QStringLiteral("192.168.1.20"));
        // A separate quiet node uses up that flag, so the expected text does not depend on which
        // tests ran before. Its sources are its own and do not count in the spies.
        artnet warmUp(false, noInterfaces); // the process-wide first-time-code line
        StdoutCapture capture;
        capture.record([&] {
            warmUp.handlePacket(artTimeCode(), other);
            // Packets arrive at 1000, 1040 and so on up to 1960 ms, all within a second of the
            // first report. The loop leaves iNow at 2000.
            for (int iFrame = 0; iFrame < 25; ++iFrame, iNow += 40)
                node.handlePacket(artTimeCode(10, 0, 1, iFrame, Fps25), other);
        });
        QCOMPARE(foreign.size(), 1); // appeared; the next value is due a second later
        // At 2000 ms, exactly one second after the first report, the next value is due.
        capture.record([&] { node.handlePacket(artTimeCode(10, 0, 2, 0, Fps25), other); });
        QCOMPARE(foreign.size(), 2);
        QCOMPARE(foreign.last().at(1).value<TimeCode>(), (TimeCode{0, 2, 0, 10, Fps25}));

        // The last packet came at 2000 ms. One millisecond short of GoneAfterMs the source still
        // counts as present; at exactly GoneAfterMs it is gone.
        iNow += ForeignTimeCodeSources::GoneAfterMs - 1;
        capture.record([&] { node.checkForeignTimeCodeSources(); });
        QCOMPARE(gone.size(), 0);
        iNow += 1;
        // The second check at the same time must not report the source as gone again.
        capture.record([&] {
            node.checkForeignTimeCodeSources();
            node.checkForeignTimeCodeSources();
        });
        QCOMPARE(gone.size(), 1);
        QCOMPARE(gone.first().first().toString(), QStringLiteral("192.168.1.20"));
        capture.record([&] { node.handlePacket(artTimeCode(11, 0, 0, 0, Fps30), other); }); // back again
        QCOMPARE(foreign.size(), 3);

        // Only appearing and stopping are logged. The value signalled at 10:00:02:00 has no line
        // here.
        const QByteArray expected = bLogged ? QByteArray("Art-Net TIMECODE from another source: 192.168.1.20, 25 fps, 10:00:01:00\n"
                                                         "Art-Net TIMECODE from another source has stopped: 192.168.1.20\n"
                                                         "Art-Net TIMECODE from another source: 192.168.1.20, 30 fps, 11:00:00:00\n")
                                            : QByteArray();
        QCOMPARE(capture.text(), expected);
    }

    // A sender address is the sender's to choose: forged ones by the
    // thousand must not grow the table or the log.
    void otherSourcesAreBounded()
    {
        artnet node(false, {kv0()}, [](const QByteArray &, const QHostAddress &) {});
        QSignalSpy foreign(&node, &artnet::signalForeignTimeCode);
        for (quint32 i = 0; i < 1000; ++i)
            node.handlePacket(artTimeCode(), QHostAddress(0x0A000000 + i));
        QCOMPARE(foreign.size(), ForeignTimeCodeSources::MaxSources);
    }

    void verboseLines_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("poll reply") << artPollReply() << QByteArray("Art-Net PollReply\n");
        QTest::newRow("OpCode 0x2400") << header(0x2400, 14)
                                       << QByteArray("receive not implemented OpCode at time 0x2400\n\n");
        // The OpCode is printed without leading zeros. At 13 bytes the datagram is still handled,
        // while the 12-byte one below is dropped without a line.
        QTest::newRow("OpCode 0x00AB") << header(0x00AB, 13)
                                       << QByteArray("receive not implemented OpCode at time 0xAB\n\n");
        QTest::newRow("12 bytes") << header(0x2400, 12) << QByteArray();
        // Byte 7 is the zero that ends the "Art-Net" id, so all eight bytes have to match and not
        // just the readable ones.
        QTest::newRow("wrong id") << header(0x2400, 14).replace(7, 1, "x") << QByteArray();
        QTest::newRow("poll, answering off") << artPoll() << QByteArray();
        QTest::newRow("dmx, input inactive") << artDmx(0, 10, 10) << QByteArray();
    }
    void verboseLines()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QByteArray, output);
        artnet verbose(true, noInterfaces);
        QCOMPARE(run(verbose, {datagram}), output);
        artnet quiet(false, noInterfaces);
        // The sync and time code packets are added here only. In the verbose half their output
        // would depend on the process-wide flags.
        QCOMPARE(run(quiet, {datagram, artSync(), artTimeCode()}), QByteArray());
    }

    // One forged 14-byte poll must not become a reply to a whole subnet, or
    // to the node itself.
    void pollFromAnAddressNoPollerHasGetsNoReply_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("bAnswered");
        QTest::newRow("poller on the subnet") << "192.168.1.20" << true;
        QTest::newRow("poller on the second subnet") << "10.20.0.1" << true;
        QTest::newRow("subnet broadcast") << "192.168.1.255" << false;
        QTest::newRow("subnet network") << "192.168.1.0" << false;
        // Refused because of the /16 mask of the second interface: every interface's network
        // counts, not just the first.
        QTest::newRow("second subnet broadcast") << "10.20.255.255" << false;
        QTest::newRow("second subnet network") << "10.20.0.0" << false;
        QTest::newRow("limited broadcast") << "255.255.255.255" << false;
        QTest::newRow("any") << "0.0.0.0" << false;
        QTest::newRow("multicast") << "224.0.0.1" << false;
        QTest::newRow("multicast top") << "239.255.255.250" << false;
        // A controller on the same machine.
        QTest::newRow("own address") << "192.168.1.10" << true;
        // Point-to-point links: the system reports the peer of a /31 as its
        // broadcast, and a /32's own address; neither is one.
        QTest::newRow("peer on a /31 link") << "10.0.0.1" << true;
        // By mask arithmetic this is the network address of the /31, yet both addresses of such a
        // link are hosts.
        QTest::newRow("own address on a /31 link") << "10.0.0.0" << true;
        QTest::newRow("peer at the low end of a /31 link") << "10.1.0.0" << true;
        QTest::newRow("own address on a /32 link") << "10.9.9.9" << true;
    }
    void pollFromAnAddressNoPollerHasGetsNoReply()
    {
        QFETCH(QString, source);
        QFETCH(bool, bAnswered);
        // QNetworkAddressEntry does not work out the broadcast from address and mask, so each
        // entry can state it just as the system would.
        auto entry = [](const char *sIp, const char *sMask, const char *sBroadcast) {
            QNetworkAddressEntry result;
            result.setIp(QHostAddress(QString::fromLatin1(sIp)));
            result.setNetmask(QHostAddress(QString::fromLatin1(sMask)));
            result.setBroadcast(QHostAddress(QString::fromLatin1(sBroadcast)));
            return result;
        };
        const QList<ArtnetInterfaceSource> sources{
            {QStringLiteral("kv0"), QStringLiteral("02:00:00:00:00:01"),
             {entry("192.168.1.10", "255.255.255.0", "192.168.1.255")}},
            {QStringLiteral("kv1"), QStringLiteral("02:00:00:00:00:02"),
             {entry("10.20.30.40", "255.255.0.0", "10.20.255.255")}},
            // As the system reports them (ip addr add 10.0.0.0/31 ...).
            {QStringLiteral("kv31"), QStringLiteral("02:00:00:00:00:03"),
             {entry("10.0.0.0", "255.255.255.254", "10.0.0.1"), entry("10.1.0.1", "255.255.255.254", "10.1.0.1")}},
            {QStringLiteral("kv32"), QStringLiteral("02:00:00:00:00:04"),
             {entry("10.9.9.9", "255.255.255.255", "10.9.9.9")}}};
        // Declared before the node, whose send function writes into it by reference.
        QList<QHostAddress> destinations;
        artnet node(false, sources,
                    [&](const QByteArray &, const QHostAddress &destination) { destinations << destination; });
        // Without this no poll is answered, and the rows that expect silence would pass without
        // testing the address.
        node.setAnswerPoll(true);
        node.handlePacket(artPoll(), QHostAddress(source));
        // Exactly one reply, to the poller alone; a further one to a broadcast address would fail
        // the comparison too.
        if (bAnswered)
            QCOMPARE(destinations, QList<QHostAddress>{QHostAddress(source)});
        else
            QCOMPARE(destinations, QList<QHostAddress>{});
    }

    // A Port-Address has 15 bits: no ArtDmx can reach anything above.
    void universeAbovePortAddressRangeIsRefused()
    {
        artnet node(false, noInterfaces);
        QVERIFY(node.setDmxInUniverse(255));
        // 65536 has its low 16 bits all zero: cut down to 16 bits before the check, it would pass
        // as universe 0.
        QVERIFY(!node.setDmxInUniverse(65536));
        QVERIFY(!node.setDmxInUniverse(uint(-1))); // configured universe 0
        // 32768 is the first value that needs a 16th bit, and 32767 below is the highest one
        // accepted.
        QVERIFY(!node.setDmxInUniverse(32768));
        QVERIFY(node.setDmxInUniverse(32767));
        QVERIFY(node.setDmxInUniverse(0));
    }
};

// Runs the slots in the order they are declared, which the first sync test relies on.
QTEST_GUILESS_MAIN(TestArtnet)
#include "tst_artnet.moc"
