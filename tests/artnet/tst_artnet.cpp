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

const QHostAddress poller(QStringLiteral("192.168.1.20"));

QByteArray run(artnet &node, const QList<QByteArray> &datagrams)
{
    StdoutCapture capture;
    for (const QByteArray &datagram : datagrams)
        node.handlePacket(datagram, poller);
    return capture.text();
}
}

class TestArtnet : public QObject
{
    Q_OBJECT

private slots:
    // First in this file: the first-packet flags are process-wide.
    void firstSyncIsAnnouncedOncePerProcess()
    {
        artnet first(true, noInterfaces);
        artnet second(true, noInterfaces);
        QCOMPARE(run(first, {artSync()}), QByteArray("receiving Art-Net SYNC ...\nART SYNC \n"));
        QCOMPARE(run(second, {artSync()}), QByteArray("ART SYNC \n"));
    }

    void firstTimeCodeFlagIsClearedEvenWhenQuiet()
    {
        artnet quiet(false, noInterfaces);
        artnet verbose(true, noInterfaces);
        QCOMPARE(run(quiet, {artTimeCode()}), QByteArray());
        QCOMPARE(run(verbose, {artTimeCode(), artTimeCode()}),
                 QByteArray("Art-Net TIMECODE from another source: 192.168.1.20\n"));
    }

    // A second generator on the network interleaves its values with ours.
    void timeCodeFromAnotherSourceIsReportedOncePerMinute()
    {
        QNetworkAddressEntry entry;
        entry.setIp(QHostAddress(QStringLiteral("192.168.1.10")));
        entry.setNetmask(QHostAddress(QStringLiteral("255.255.255.0")));
        entry.setBroadcast(QHostAddress(QStringLiteral("192.168.1.255")));
        artnet node(true, {{QStringLiteral("kv0"), QStringLiteral("02:00:00:00:00:01"), {entry}}},
                    [](const QByteArray &, const QHostAddress &) {});
        qint64 iNow = 1000;
        node.monotonicMs = [&iNow] { return iNow; };
        QSignalSpy foreign(&node, &artnet::signalForeignTimeCode);
        StdoutCapture capture;
        const QHostAddress other(QStringLiteral("192.168.1.20"));
        const QHostAddress third(QStringLiteral("192.168.1.30"));
        node.handlePacket(artTimeCode(), QHostAddress(QStringLiteral("192.168.1.10"))); // our own, come back
        node.handlePacket(artTimeCode(), QHostAddress(QStringLiteral("127.0.0.1")));
        node.handlePacket(artTimeCode(), other);
        iNow += 59999;
        node.handlePacket(artTimeCode(), other);
        node.handlePacket(artTimeCode(), third);
        iNow += 1;
        node.handlePacket(artTimeCode(), other);
        QCOMPARE(capture.text(), QByteArray("Art-Net TIMECODE from another source: 192.168.1.20\n"
                                            "Art-Net TIMECODE from another source: 192.168.1.30\n"
                                            "Art-Net TIMECODE from another source: 192.168.1.20\n"));
        QCOMPARE(foreign.size(), 3);
        QCOMPARE(foreign.at(1).first().toString(), QStringLiteral("192.168.1.30"));
    }

    void verboseLines_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("poll reply") << artPollReply() << QByteArray("Art-Net PollReply\n");
        QTest::newRow("OpCode 0x2400") << header(0x2400, 14)
                                       << QByteArray("receive not implemented OpCode at time 0x2400\n\n");
        QTest::newRow("OpCode 0x00AB") << header(0x00AB, 13)
                                       << QByteArray("receive not implemented OpCode at time 0xAB\n\n");
        QTest::newRow("12 bytes") << header(0x2400, 12) << QByteArray();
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
        QTest::newRow("own address on a /31 link") << "10.0.0.0" << true;
        QTest::newRow("peer at the low end of a /31 link") << "10.1.0.0" << true;
        QTest::newRow("own address on a /32 link") << "10.9.9.9" << true;
    }
    void pollFromAnAddressNoPollerHasGetsNoReply()
    {
        QFETCH(QString, source);
        QFETCH(bool, bAnswered);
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
        QList<QHostAddress> destinations;
        artnet node(false, sources,
                    [&](const QByteArray &, const QHostAddress &destination) { destinations << destination; });
        node.setAnswerPoll(true);
        node.handlePacket(artPoll(), QHostAddress(source));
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
        QVERIFY(!node.setDmxInUniverse(65536));
        QVERIFY(!node.setDmxInUniverse(uint(-1))); // configured universe 0
        QVERIFY(!node.setDmxInUniverse(32768));
        QVERIFY(node.setDmxInUniverse(32767));
        QVERIFY(node.setDmxInUniverse(0));
    }
};

QTEST_GUILESS_MAIN(TestArtnet)
#include "tst_artnet.moc"
