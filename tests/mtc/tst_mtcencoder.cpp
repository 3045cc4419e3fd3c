/*
 * Checks the bytes MIDI time code uses for a time, as eight quarter-frame pieces and as one
 * full-frame message, and the way back. Each table row pairs a time with fixed hex bytes. The
 * encoder must produce those bytes, and the decoder is fed the same fixed bytes rather than the
 * encoder's output, so matching mistakes in the two cannot hide each other. The remaining cases
 * feed the decoders damaged messages that they must refuse.
 */
#include "mtc/MtcEncoder.h"

#include <QtTest>

// Lets the test tables store a TimeCode in a column and QFETCH read it back.
Q_DECLARE_METATYPE(TimeCode)

using namespace MtcEncoder;

namespace {
// Takes the fields in reading order, hours first; TimeCode itself lists the frame first.
TimeCode code(int h, int m, int s, int f, int type)
{
    return TimeCode{quint8(f), quint8(s), quint8(m), quint8(h), quint8(type)};
}

// Only the data bytes, piece 0 first and without the status byte, which is the layout
// decodeSequence() reads.
QByteArray pieces(const TimeCode &value)
{
    QByteArray bytes;
    for (int piece = 0; piece < PiecesPerSequence; ++piece)
        bytes.append(char(quarterFrameData(value, piece)));
    return bytes;
}

// The length is passed explicitly because the message contains zero bytes, which would end a C
// string early.
QByteArray fullFrameBytes(const TimeCode &value)
{
    const auto bytes = fullFrame(value);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}
} // namespace

class TestMtcEncoder : public QObject
{
    Q_OBJECT

private slots:
    void quarterFrames_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::addColumn<QByteArray>("expected");
        // Piece n in the high nibble, then frame low/high, seconds low/high,
        // minutes low/high, hours low, and rate code with the hour's bit 4.
        QTest::newRow("zero at 24") << code(0, 0, 0, 0, Fps24) << QByteArray::fromHex("0010203040506070");
        QTest::newRow("zero at 25") << code(0, 0, 0, 0, Fps25) << QByteArray::fromHex("0010203040506072");
        QTest::newRow("zero at 30 drop") << code(0, 0, 0, 0, Fps30Drop) << QByteArray::fromHex("0010203040506074");
        QTest::newRow("zero at 30") << code(0, 0, 0, 0, Fps30) << QByteArray::fromHex("0010203040506076");
        // Frame 4 gives 04 10, seconds 23 30, minutes 42 50 and hour 61; the last piece is 72
        // because rate code 1 sits one bit up, above the hour's bit 4.
        QTest::newRow("01:02:03:04 at 25") << code(1, 2, 3, 4, Fps25) << QByteArray::fromHex("0410233042506172");
        QTest::newRow("frame 17 (bit 4)") << code(0, 0, 0, 17, Fps24) << QByteArray::fromHex("0111203040506070");
        // Hour 23 is 0x17: its low nibble gives 67 and its bit 4 sets the lowest bit of the last
        // piece, 71. Seconds and minutes of 59 are 0x3b, split into b and 3.
        QTest::newRow("day's last frame at 24")
            << code(23, 59, 59, 23, Fps24) << QByteArray::fromHex("07112b334b536771");
        QTest::newRow("day's last frame at 25")
            << code(23, 59, 59, 24, Fps25) << QByteArray::fromHex("08112b334b536773");
        QTest::newRow("day's last frame at 30 drop")
            << code(23, 59, 59, 29, Fps30Drop) << QByteArray::fromHex("0d112b334b536775");
        QTest::newRow("day's last frame at 30")
            << code(23, 59, 59, 29, Fps30) << QByteArray::fromHex("0d112b334b536777");
        // Drop-frame labels go out as given: 00:01:00:02 is the minute's first.
        QTest::newRow("drop label minute 1")
            << code(0, 1, 0, 2, Fps30Drop) << QByteArray::fromHex("0210203041506074");
        QTest::newRow("drop label minute 10")
            << code(0, 10, 0, 0, Fps30Drop) << QByteArray::fromHex("001020304a506074");
        // Out-of-range fields keep the bits MIDI time code has for them.
        QTest::newRow("hour 16 (bit 4)") << code(16, 0, 0, 0, Fps30) << QByteArray::fromHex("0010203040506077");
        // 6 is binary 110, and its low two bits are 2, so the last piece equals that of 30 drop.
        QTest::newRow("type 6 keeps its low two bits") << code(0, 0, 0, 0, 6) << QByteArray::fromHex("0010203040506074");
    }

    void quarterFrames()
    {
        QFETCH(TimeCode, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(pieces(value).toHex(), expected.toHex());
        TimeCode decoded;
        QVERIFY(decodeSequence(reinterpret_cast<const std::uint8_t *>(expected.constData()), &decoded));
        // Compared field by field with masks, since type 6 comes back as 2 and a comparison of the
        // whole value would fail on that row.
        QCOMPARE(decoded.Frame, quint8(value.Frame & 0x1F));
        QCOMPARE(decoded.Seconds, value.Seconds);
        QCOMPARE(decoded.Minute, value.Minute);
        QCOMPARE(decoded.Hour, quint8(value.Hour & 0x1F));
        QCOMPARE(decoded.Type, quint8(value.Type & 0x03));
    }

    void fullFrames_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("zero at 24") << code(0, 0, 0, 0, Fps24) << QByteArray::fromHex("f07f7f010100000000f7");
        // The rate shares the hour byte, from bit 5 up: rate code 1 and hour 1 make 0x21. Minutes,
        // seconds and frame follow in a byte each.
        QTest::newRow("01:02:03:04 at 25") << code(1, 2, 3, 4, Fps25) << QByteArray::fromHex("f07f7f010121020304f7");
        QTest::newRow("day's last at 30 drop")
            << code(23, 59, 59, 29, Fps30Drop) << QByteArray::fromHex("f07f7f0101573b3b1df7");
        QTest::newRow("day's last at 30") << code(23, 59, 59, 29, Fps30) << QByteArray::fromHex("f07f7f0101773b3b1df7");
        QTest::newRow("drop label minute 1")
            << code(0, 1, 0, 2, Fps30Drop) << QByteArray::fromHex("f07f7f010140010002f7");
    }

    void fullFrames()
    {
        QFETCH(TimeCode, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(fullFrameBytes(value).toHex(), expected.toHex());
        TimeCode decoded;
        QVERIFY(decodeFullFrame(reinterpret_cast<const std::uint8_t *>(expected.constData()), expected.size(), &decoded));
        // The whole value can be compared here because these rows keep their fields within range.
        QCOMPARE(decoded, value);
    }

    void sequenceDecodingRefusesPiecesOutOfOrder()
    {
        QByteArray bytes = pieces(code(1, 2, 3, 4, Fps25));
        TimeCode decoded;
        // The eight bytes stay valid one by one, but 42 now comes before 30, so the piece numbers
        // in the high nibbles no longer match their positions.
        std::swap(bytes[3], bytes[4]);
        QVERIFY(!decodeSequence(reinterpret_cast<const std::uint8_t *>(bytes.constData()), &decoded));
    }

    // Each row departs from the valid message for zero at 24 in one respect: the final f7 missing,
    // a 00 in its place, 02 as the fifth byte, or 7e as the second.
    void fullFrameDecodingRefusesOtherMessages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("short") << QByteArray::fromHex("f07f7f010100000000");
        QTest::newRow("no end") << QByteArray::fromHex("f07f7f01010000000000");
        QTest::newRow("user bits") << QByteArray::fromHex("f07f7f010200000000f7");
        QTest::newRow("non-real-time") << QByteArray::fromHex("f07e7f010100000000f7");
    }

    void fullFrameDecodingRefusesOtherMessages()
    {
        QFETCH(QByteArray, bytes);
        TimeCode decoded;
        QVERIFY(!decodeFullFrame(reinterpret_cast<const std::uint8_t *>(bytes.constData()), bytes.size(), &decoded));
    }
};

QTEST_APPLESS_MAIN(TestMtcEncoder)
#include "tst_mtcencoder.moc"
