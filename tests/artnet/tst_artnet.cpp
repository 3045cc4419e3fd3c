// The node's receive handling without a socket: nothing here opens one.
#include "tools/ArtnetDatagrams.h"
#include "StdoutCapture.h"
#include "artnet/ArtnetNode.h"

#include <QHostAddress>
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
        QCOMPARE(run(first, {artSync(), artSync()}), QByteArray("receiving Art-Net SYNC ...\nART SYNC \nART SYNC \n"));
        QCOMPARE(run(second, {artSync()}), QByteArray("ART SYNC \n"));
    }

    void firstTimeCodeFlagIsClearedEvenWhenQuiet()
    {
        artnet quiet(false, noInterfaces);
        artnet verbose(true, noInterfaces);
        QCOMPARE(run(quiet, {artTimeCode()}), QByteArray());
        QCOMPARE(run(verbose, {artTimeCode(), artTimeCode()}), QByteArray());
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

    void universeAbove65535IsRefused()
    {
        artnet node(false, noInterfaces);
        QVERIFY(node.setDmxInUniverse(255));
        QVERIFY(!node.setDmxInUniverse(65536));
        QVERIFY(!node.setDmxInUniverse(uint(-1))); // configured universe 0
        QVERIFY(node.setDmxInUniverse(65535));
        QVERIFY(node.setDmxInUniverse(0));
    }
};

QTEST_GUILESS_MAIN(TestArtnet)
#include "tst_artnet.moc"
