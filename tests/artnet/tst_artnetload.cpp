// The load tool's mix: each kind is what its name promises to the node's
// packet reader, and the weights are kept.
#include "tools/ArtnetLoadMix.h"
#include "artnet/ArtnetPacket.h"

#include <QtTest>

using namespace ArtnetLoad;

// Datagrams go from Generator straight into the reader functions of ArtnetPacket, so a load kind
// that drifts from what the node reads fails here without a socket.
class TestArtnetLoad : public QObject
{
    Q_OBJECT

private slots:
    void mixIsParsedOrRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << "poll=1,dmx=4,dmx-wrong=2,dmx-short=1,sync=1,timecode=1,junk=2" << true;
        QTest::newRow("one kind") << "junk=1" << true;
        QTest::newRow("unknown kind") << "poll=1,storm=3" << false;
        QTest::newRow("no weight") << "poll" << false;
        QTest::newRow("negative") << "poll=-1,dmx=1" << false;
        // A weight of zero is well formed, but it leaves nothing to send, so the mix as a whole is
        // refused.
        QTest::newRow("nothing") << "poll=0" << false;
        QTest::newRow("empty") << "" << false;
    }
    void mixIsParsedOrRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        Mix mix;
        QString sError;
        QCOMPARE(mix.parse(text, &sError), valid);
        // The error text must be filled exactly when parse() refuses: a valid mix leaves it empty,
        // a refused one gives a reason.
        QCOMPARE(sError.isEmpty(), valid);
    }

    void schedulerKeepsTheWeightsEvenlySpread()
    {
        Mix mix;
        QString sError;
        QVERIFY(mix.parse(QStringLiteral("poll=1,dmx=4,junk=2"), &sError));
        Scheduler scheduler(mix);
        std::array<int, KindCount> counts{};
        int iLongestDmxGap = 0;
        int iSinceDmx = 0;
        // The weights 1, 4 and 2 add up to 7, so 700 picks are 100 whole rounds and the counts
        // below are exact.
        for (int i = 0; i < 7 * 100; ++i) {
            const int iKind = scheduler.next();
            ++counts[iKind];
            iSinceDmx = iKind == Dmx ? 0 : iSinceDmx + 1;
            iLongestDmxGap = std::max(iLongestDmxGap, iSinceDmx);
        }
        QCOMPARE(counts[Poll], 100);
        QCOMPARE(counts[Dmx], 400);
        QCOMPARE(counts[Junk], 200);
        QCOMPARE(counts[Sync], 0);
        // A round holds four DMX picks and three others. Bunching the three others together would
        // give a gap of 3 and fail, so they have to be spread between the DMX picks.
        QVERIFY(iLongestDmxGap <= 2);
    }

    void everyKindReadsAsNamed()
    {
        // Net 1 with SubUni 7, so both bytes of the universe matter when the reader compares it.
        constexpr quint16 Universe = 0x0107;
        Generator generator(Universe, 9, 42);
        for (int iRound = 0; iRound < 50; ++iRound) {
            for (int iKind = 0; iKind < KindCount; ++iKind) {
                const QByteArray datagram = generator.make(iKind);
                quint16 iOpCode = 0;
                const bool bArtnet = ArtnetPacket::classify(datagram.constData(), datagram.size(), &iOpCode);
                const uchar *pData = nullptr;
                quint16 iLength = 0;
                const auto dmx = [&] {
                    return ArtnetPacket::readDmx(datagram.constData(), datagram.size(), Universe, &pData, &iLength);
                };
                switch (iKind) {
                case Poll:
                    QVERIFY(bArtnet && iOpCode == ArtnetPacket::OpPoll);
                    break;
                case Dmx:
                    QVERIFY(bArtnet && iOpCode == ArtnetPacket::OpDmx);
                    QCOMPARE(dmx(), ArtnetPacket::DmxResult::Accepted);
                    QCOMPARE(int(iLength), 512);
                    QCOMPARE(int(pData[511]), 9);
                    break;
                case DmxWrong:
                    QVERIFY(bArtnet && iOpCode == ArtnetPacket::OpDmx);
                    QCOMPARE(dmx(), ArtnetPacket::DmxResult::OtherUniverse);
                    break;
                case DmxShort:
                    QVERIFY(bArtnet && iOpCode == ArtnetPacket::OpDmx);
                    // dmx() has to stand on the left, since it writes the iLength that the right
                    // side reads.
                    QVERIFY(dmx() == ArtnetPacket::DmxResult::Truncated || iLength < 100);
                    break;
                case Sync:
                    QVERIFY(bArtnet && iOpCode == ArtnetPacket::OpSync);
                    break;
                case ArtnetLoad::TimeCode:
                    QVERIFY(bArtnet && iOpCode == ArtnetPacket::OpTimeCode);
                    // Fourteen header bytes plus frame, seconds, minutes, hours and type make 19;
                    // the node's own builder writes a twentieth byte, so the two sizes differ.
                    QCOMPARE(datagram.size(), 19);
                    break;
                default:
                    // Junk may still carry a valid Art-Net header, but then its opcode must lie in
                    // 0x6000 to 0x8FFF.
                    QVERIFY(!bArtnet
                            || (iOpCode >> 8 >= 0x60 && iOpCode >> 8 < 0x90)); // handled by nobody
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestArtnetLoad)
#include "tst_artnetload.moc"
