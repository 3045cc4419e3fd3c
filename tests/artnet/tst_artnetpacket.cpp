/*
 * Checks the Art-Net builders and readers byte by byte, without a node or a socket. Incoming
 * datagrams are put together by header() and dmx(), which can also make them too short or
 * contradictory, and go through classify(), readDmx() and readTimeCode(). Outgoing ones are
 * written by buildTimeCode() and buildPollReply() and compared with bytes spelled out in the test.
 * Buffers are often filled with 0xEE beforehand, so a byte that was skipped or written past the
 * end shows up. One test joins both directions: the address a poll reply announces must be
 * accepted by readDmx().
 */
#include "artnet/ArtnetPacket.h"

#include <QtTest>

#include <array>
#include <cstring>

using namespace ArtnetPacket;

namespace {
// iSize is the length of the whole datagram and must be at least 10, as the opcode is written at
// offsets 8 and 9, low byte first.
QByteArray header(quint16 iOpCode, int iSize)
{
    QByteArray datagram(iSize, '\0');
    // Eight bytes include the literal's closing zero, which is part of the Art-Net ID.
    std::memcpy(datagram.data(), "Art-Net", 8);
    datagram[8] = char(iOpCode & 0xFF);
    datagram[9] = char(iOpCode >> 8);
    return datagram;
}

// The declared length and the number of bytes carried are separate, so a test can make them
// disagree. The length goes high byte first, unlike the opcode: 512 becomes 02 00. Values count up
// from 1 and wrap at 256, so the 512th is 0.
QByteArray dmx(quint8 iSubUni, quint8 iNet, quint16 iLength, int iDataBytes)
{
    QByteArray datagram = header(OpDmx, DmxHeaderSize + iDataBytes);
    datagram[14] = char(iSubUni);
    datagram[15] = char(iNet);
    datagram[16] = char(iLength >> 8);
    datagram[17] = char(iLength & 0xFF);
    for (int i = 0; i < iDataBytes; ++i)
        datagram[DmxHeaderSize + i] = char(i + 1);
    return datagram;
}

std::array<uchar, PollReplySize> pollReply(const PollReplyFields &fields)
{
    std::array<uchar, PollReplySize> buffer;
    buffer.fill(0xEE); // shows any byte the builder forgets
    buildPollReply(fields, buffer.data());
    return buffer;
}

// Copies by length, so zero bytes inside the data do not cut it short.
QByteArray bytes(const uchar *pData, int iSize)
{
    return QByteArray(reinterpret_cast<const char *>(pData), iSize);
}
}

class TestArtnetPacket : public QObject
{
    Q_OBJECT

private slots:
    void timeCodeIsTwentyBytesInWireOrder()
    {
        // Four bytes more than the datagram needs, to catch a builder that writes too far.
        std::array<uchar, 24> buffer;
        buffer.fill(0xEE);
        TimeCode code; // 12:34:56:07, 25 fps
        code.Hour = 12;
        code.Minute = 34;
        code.Seconds = 56;
        code.Frame = 7;
        code.Type = Fps25;
        buildTimeCode(code, buffer.data());
        const QByteArray expected = QByteArray("Art-Net\0", 8) + QByteArray::fromHex("0097000e00000738220c0100");
        QCOMPARE(bytes(buffer.data(), TimeCodeSize).toHex(), expected.toHex());
        QCOMPARE(buffer[TimeCodeSize], uchar(0xEE)); // nothing written past 20 bytes
    }

    void timeCodeBytesAreCopiedUnchecked()
    {
        uchar buffer[TimeCodeSize];
        TimeCode code;
        code.Frame = 99;
        code.Seconds = 255;
        code.Minute = 61;
        code.Hour = 24;
        code.Type = 7;
        buildTimeCode(code, buffer);
        // Frame 99 is 63, second 255 is ff, minute 61 is 3d, hour 24 is 18 and type 7 is 07. The
        // builder does not limit them, so a caller that needs a valid time has to check it first.
        QCOMPARE(bytes(buffer + 14, 6), QByteArray::fromHex("63ff3d180700"));
    }

    void classifyNeedsThirteenBytesAndTheExactId_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("opCode");
        // The opcode is already complete at 10 bytes, so it is the length alone that gets this one
        // refused.
        QTest::newRow("12 bytes") << header(OpPoll, 12) << false << 0;
        QTest::newRow("13 bytes") << header(OpPoll, 13) << true << int(OpPoll);
        // Stored as 00 24; read in the wrong order it would come out as 0x0024. It also shows that
        // classify() passes on an opcode other than the ones tested elsewhere here.
        QTest::newRow("little-endian") << header(0x2400, 14) << true << 0x2400;
        QByteArray wrongEighth = header(OpPoll, 14);
        // The zero after the name belongs to the ID and is compared too.
        wrongEighth[7] = '!';
        QTest::newRow("non-zero eighth byte") << wrongEighth << false << 0;
        QByteArray wrongCase = header(OpPoll, 14);
        wrongCase[0] = 'a';
        QTest::newRow("wrong first byte") << wrongCase << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
    }
    void classifyNeedsThirteenBytesAndTheExactId()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, valid);
        QFETCH(int, opCode);
        quint16 iOpCode = 0;
        QCOMPARE(classify(datagram.constData(), datagram.size(), &iOpCode), valid);
        // After a refusal the opcode has no promised value, so it is compared for valid datagrams
        // only.
        if (valid)
            QCOMPARE(int(iOpCode), opCode);
    }

    // The length handed out is the smallest of the declared length, the bytes present after the
    // header and 512. Declaring 100 and carrying 40 gives 40; declaring 600 and carrying 520 gives
    // 512.
    void dmxLengthIsClampedToDataAndTo512_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("length");
        const int accepted = int(DmxResult::Accepted);
        QTest::newRow("0x0200") << dmx(0, 0, 0x0200, 512) << accepted << 512;
        QTest::newRow("0xFFFF") << dmx(0, 0, 0xFFFF, 512) << accepted << 512;
        // 511 uses both length bytes and stays below the limit, so swapped bytes would show:
        // 0xFF01 would be cut to 512.
        QTest::newRow("0x01FF") << dmx(0, 0, 0x01FF, 512) << accepted << 511;
        QTest::newRow("600 declared, 520 sent") << dmx(0, 0, 600, 520) << accepted << 512;
        QTest::newRow("0") << dmx(0, 0, 0, 10) << accepted << 0;
        QTest::newRow("declares 100, carries 40") << dmx(0, 0, 100, 40) << accepted << 40;
        // A complete header without values is accepted with length 0, unlike the next row, which
        // is one byte short of the 18-byte header.
        QTest::newRow("header only") << dmx(0, 0, 512, 0) << accepted << 0;
        QTest::newRow("ends inside header") << dmx(0, 0, 512, 0).left(17) << int(DmxResult::Truncated) << 0;
    }
    void dmxLengthIsClampedToDataAndTo512()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, result);
        QFETCH(int, length);
        // A detached copy, so AddressSanitizer sees any read past its end.
        std::vector<char> exact(datagram.begin(), datagram.end());
        const uchar *pData = nullptr;
        // A starting value that no row expects, so a length the reader fails to write cannot pass
        // by chance.
        quint16 iLength = 0xBEEF;
        QCOMPARE(int(readDmx(exact.data(), qsizetype(exact.size()), 0, &pData, &iLength)), result);
        if (result == int(DmxResult::Accepted)) {
            QCOMPARE(int(iLength), length);
            QCOMPARE(pData, reinterpret_cast<const uchar *>(exact.data()) + DmxHeaderSize);
            // With length 0 the pointer may stand one past the end and must not be read. Otherwise
            // the last value equals the length modulo 256: 255 for 511 and 0 for 512.
            if (length > 0)
                QCOMPARE(pData[length - 1], uchar(length));
        }
    }

    void dmxUniverseComparesSubUniAndNetWhole_data()
    {
        QTest::addColumn<uint>("universe");
        QTest::addColumn<int>("subUni");
        QTest::addColumn<int>("net");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("255, Net 0") << 255u << 255 << 0 << true;
        QTest::newRow("255, Net 1") << 255u << 255 << 1 << false;
        QTest::newRow("256, Net 1") << 256u << 0 << 1 << true;
        QTest::newRow("256, Net 0") << 256u << 0 << 0 << false;
        QTest::newRow("0x1234") << 0x1234u << 0x34 << 0x12 << true;
        QTest::newRow("highest Port-Address") << 0x7FFFu << 0xFF << 0x7F << true;
        // Bit 7 of Net is not masked away; if it were, 0xFF would become 0x7F and match.
        QTest::newRow("Net with bit 7") << 0x7FFFu << 0xFF << 0xFF << false;
        // The bytes would match, but 0x8000 is above the highest Port-Address 0x7FFF and is
        // refused as a universe.
        QTest::newRow("above the Port-Addresses") << 0x8000u << 0x00 << 0x80 << false;
        // The upper four bits of SubUni count: 0x11 is Sub-Net 1, universe 1, and not universe 1
        // of Sub-Net 0.
        QTest::newRow("SubUni not masked") << 0x0001u << 0x11 << 0 << false;
        QTest::newRow("0") << 0u << 0 << 0 << true;
        // Cut to 16 bits this would be 0xFFFF and match the datagram, so the comparison has to use
        // the full width.
        QTest::newRow("no universe") << 0xFFFFFFFFu << 255 << 255 << false;
    }
    void dmxUniverseComparesSubUniAndNetWhole()
    {
        QFETCH(uint, universe);
        QFETCH(int, subUni);
        QFETCH(int, net);
        QFETCH(bool, accepted);
        const QByteArray datagram = dmx(quint8(subUni), quint8(net), 2, 2);
        const uchar *pData = nullptr;
        quint16 iLength = 0;
        const DmxResult result = readDmx(datagram.constData(), datagram.size(), universe, &pData, &iLength);
        QCOMPARE(result == DmxResult::Accepted, accepted);
        // The header is complete, so the reason must be the universe and not a truncated datagram.
        if (!accepted)
            QCOMPARE(result, DmxResult::OtherUniverse);
    }

    void timeCodeReaderZeroFillsShortDatagrams()
    {
        QByteArray datagram = header(OpTimeCode, 20);
        datagram.replace(14, 5, QByteArray::fromHex("0102030401"));
        // Frames, seconds, minutes, hours, type on the wire.
        QCOMPARE(readTimeCode(datagram.constData(), datagram.size()), (TimeCode{1, 2, 3, 4, Fps25}));

        // Offsets 14 and 15 are all that is left, so frames and seconds survive and the rest reads
        // as 0, which for the type means Fps24. The vector has exactly 16 bytes, so reading
        // further would leave it.
        std::vector<char> shortOne(datagram.begin(), datagram.begin() + 16);
        QCOMPARE(readTimeCode(shortOne.data(), qsizetype(shortOne.size())), (TimeCode{1, 2, 0, 0, Fps24}));
        // A null pointer gives an empty time code even when the size claims 20 bytes.
        QCOMPARE(readTimeCode(nullptr, 20), TimeCode());
    }

    void pollReplyCarriesEveryFieldAtItsOffset()
    {
        PollReplyFields fields;
        // The first part of the address sits in the highest byte and goes out first, as c0 a8 01
        // 0a.
        fields.iIpAddress = 0xC0A8010A; // 192.168.1.10
        fields.sMacAddress = QStringLiteral("00:1A:2B:3C:4D:5E");
        fields.iVersionHi = 2;
        fields.iVersionLo = 1;
        fields.iOemHi = 12;
        fields.iOemLo = 17;
        fields.sShortName = QStringLiteral("Kelvane");
        fields.sLongName = QStringLiteral("ArtnetKelvane v2.1 by https://kelvane.example/");
        fields.iPorts = 1;
        // Port-Address 511 splits into Net 1, Sub-Net 15 and universe 15, so each of the three
        // switch fields gets a value other than 0.
        fields.iUniverse = 0x01FF;
        const auto buffer = pollReply(fields);

        // The expected reply starts as zeros and gets the known fields, so a stray value in any
        // other byte fails as well.
        QByteArray expected(PollReplySize, '\0');
        expected.replace(0, 10, QByteArray("Art-Net\0\x00\x21", 10));
        expected.replace(10, 4, QByteArray::fromHex("c0a8010a"));
        expected.replace(14, 2, QByteArray::fromHex("3619"));
        expected.replace(16, 2, QByteArray::fromHex("0201"));
        expected.replace(20, 2, QByteArray::fromHex("0c11"));
        // Seven letters in an 18-byte field; the rest must be zero and not the 0xEE of the
        // prefilled buffer.
        expected.replace(26, 7, "Kelvane");
        expected.replace(44, fields.sLongName.size(), fields.sLongName.toLatin1());
        expected[18] = 1; // NetSwitch
        expected[19] = 15; // SubSwitch
        expected[173] = 1;
        expected[174] = char(0x85); // the one port's type; the others stay 0
        expected[182] = char(0x80);
        expected[190] = char(0xFF); // the Port-Address's low eight bits
        expected.replace(201, 6, QByteArray::fromHex("001a2b3c4d5e"));
        expected[212] = 0x08; // Status2: 15-bit Port-Address
        QCOMPARE(bytes(buffer.data(), PollReplySize).toHex(), expected.toHex());
    }

    // A console reads NetSwitch, SubSwitch and SwOut: an Art-Net 4 reader
    // takes SwOut's low nibble, an older one compares the whole byte with a
    // universe's low eight bits. Both find the Port-Address where the node
    // takes ArtDmx. Status2 says that the node takes 15-bit Port-Addresses.
    void pollReplyAnnouncesThePortAddress_data()
    {
        QTest::addColumn<uint>("portAddress");
        QTest::addColumn<int>("ports");
        QTest::addColumn<QByteArray>("switches"); // NetSwitch, SubSwitch
        QTest::addColumn<QByteArray>("portTypes");
        QTest::addColumn<QByteArray>("goodOutput");
        QTest::addColumn<QByteArray>("swOut");
        const QByteArray one = QByteArray::fromHex("85000000");
        const QByteArray good = QByteArray::fromHex("80000000");
        const QByteArray none = QByteArray::fromHex("00000000");
        // Without a port the switches stay 0 although the universe is 255, so the reply does not
        // announce an address where nothing is taken.
        QTest::newRow("no port") << 255u << 0 << QByteArray::fromHex("0000") << none << none << none;
        QTest::newRow("0") << 0u << 1 << QByteArray::fromHex("0000") << one << good << QByteArray::fromHex("00000000");
        QTest::newRow("15") << 15u << 1 << QByteArray::fromHex("0000") << one << good << QByteArray::fromHex("0f000000");
        QTest::newRow("16") << 16u << 1 << QByteArray::fromHex("0001") << one << good << QByteArray::fromHex("10000000");
        QTest::newRow("255") << 255u << 1 << QByteArray::fromHex("000f") << one << good << QByteArray::fromHex("ff000000");
        QTest::newRow("256") << 256u << 1 << QByteArray::fromHex("0100") << one << good << QByteArray::fromHex("00000000");
        // 4660 is 0x1234: Net 0x12, Sub-Net 3, and 0x34 as the whole low byte in SwOut.
        QTest::newRow("4660") << 4660u << 1 << QByteArray::fromHex("1203") << one << good << QByteArray::fromHex("34000000");
        QTest::newRow("32767") << 32767u << 1 << QByteArray::fromHex("7f0f") << one << good << QByteArray::fromHex("ff000000");
        // 500 is 0x01F4. The ports take consecutive universes, f4 to f7, and share one NetSwitch
        // and one SubSwitch, here 1 and 15.
        QTest::newRow("four ports from 500") << 500u << 4 << QByteArray::fromHex("010f") << QByteArray::fromHex("85858585")
                                             << QByteArray::fromHex("80808080") << QByteArray::fromHex("f4f5f6f7");
    }
    void pollReplyAnnouncesThePortAddress()
    {
        QFETCH(uint, portAddress);
        QFETCH(int, ports);
        QFETCH(QByteArray, switches);
        QFETCH(QByteArray, portTypes);
        QFETCH(QByteArray, goodOutput);
        QFETCH(QByteArray, swOut);
        PollReplyFields fields;
        fields.iIpAddress = 0x0A000005; // 10.0.0.5
        fields.sMacAddress = QStringLiteral("02:00:00:00:00:01");
        fields.iVersionHi = 2;
        fields.iVersionLo = 1;
        fields.iOemHi = 12;
        fields.iOemLo = 17;
        fields.sShortName = QStringLiteral("Kelvane");
        fields.iPorts = quint8(ports);
        fields.iUniverse = portAddress;
        const auto buffer = pollReply(fields);

        QByteArray expected(PollReplySize, '\0');
        expected.replace(0, 10, QByteArray("Art-Net\0\x00\x21", 10));
        // Twelve bytes from offset 10: address, port and version are fixed, the two switch bytes
        // come from the row at offsets 18 and 19, and the OEM code ends at offset 21.
        expected.replace(10, 12, QByteArray::fromHex("0a00000536190201") + switches + QByteArray::fromHex("0c11"));
        expected.replace(26, 7, "Kelvane");
        expected[173] = char(ports);
        expected.replace(174, 4, portTypes);
        expected.replace(182, 4, goodOutput);
        expected.replace(190, 4, swOut);
        expected.replace(201, 6, QByteArray::fromHex("020000000001"));
        expected[212] = 0x08; // Status2: 15-bit Port-Address
        QCOMPARE(bytes(buffer.data(), PollReplySize).toHex(), expected.toHex());

        if (ports == 0)
            return;
        // What the reply announces is where ArtDmx is taken, read either way.
        const quint8 iNet = quint8(buffer[PollReply::NetSwitch]);
        // Puts SubUni together from its two nibbles: for 500 that is 15 shifted up to 0xF0 plus 4,
        // giving 0xF4, the same as the whole SwOut byte.
        const quint8 iArtnet4SubUni = quint8(buffer[PollReply::SubSwitch] << 4 | (buffer[PollReply::SwOut] & 0x0F));
        const quint8 iWholeByteSubUni = quint8(buffer[PollReply::SwOut]);
        QCOMPARE(iWholeByteSubUni, iArtnet4SubUni);
        const QByteArray datagram = dmx(iArtnet4SubUni, iNet, 1, 1);
        // Only the verdict is wanted; readDmx() has to accept null for both outputs.
        QCOMPARE(readDmx(datagram.constData(), datagram.size(), portAddress, nullptr, nullptr), DmxResult::Accepted);
    }

    // Fields left at their defaults still have to give a defined OEM code, high byte 0 and low
    // byte 255.
    void defaultsGiveOemLowByte255()
    {
        const auto buffer = pollReply(PollReplyFields());
        QCOMPARE(int(buffer[PollReply::OemHi]), 0);
        QCOMPARE(int(buffer[PollReply::Oem]), 255);
    }

    // A field keeps one byte for the closing zero, so 18 bytes hold 17 characters. Length 17 just
    // fits, while 20 is cut to 17.
    void namesAreCutAndZeroTerminated_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("fieldSize");
        QTest::addColumn<int>("kept");
        QTest::newRow("short name 20") << 20 << int(PollReply::ShortName) << 18 << 17;
        QTest::newRow("short name 17") << 17 << int(PollReply::ShortName) << 18 << 17;
        QTest::newRow("long name 70") << 70 << int(PollReply::LongName) << 64 << 63;
        QTest::newRow("report 64") << 64 << int(PollReply::NodeReport) << 64 << 63;
    }
    void namesAreCutAndZeroTerminated()
    {
        QFETCH(int, length);
        QFETCH(int, offset);
        QFETCH(int, fieldSize);
        QFETCH(int, kept);
        QString sName;
        // Running through the alphabet makes a shifted or repeated character visible, which a row
        // of equal letters would hide.
        for (int i = 0; i < length; ++i)
            sName.append(QChar('A' + i % 26));
        PollReplyFields fields;
        if (offset == PollReply::ShortName)
            fields.sShortName = sName;
        else if (offset == PollReply::LongName)
            fields.sLongName = sName;
        else
            fields.sNodeReport = sName;
        const auto buffer = pollReply(fields);
        QByteArray expected = sName.left(kept).toLatin1();
        // The rest of the field must be zero as well, not just the byte after the text.
        expected.append(QByteArray(fieldSize - kept, '\0'));
        QCOMPARE(bytes(buffer.data() + offset, fieldSize), expected);
        // The three names lie one after another and only one is set, so the byte behind it must be
        // 0; an overlong name would spill into it.
        QCOMPARE(buffer[offset + fieldSize], uchar(0)); // the next field is untouched
    }

    void macIsParsedFromItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("mac");
        QTest::newRow("upper case") << "00:1A:2B:3C:4D:5E" << QByteArray::fromHex("001a2b3c4d5e");
        // Lower-case letters are passed over like separators, so 1a leaves just the 1 and becomes
        // 01. Whoever supplies the address has to write it in upper case.
        QTest::newRow("lower case skipped") << "00:1a:2b:3c:4d:5e" << QByteArray::fromHex("000102030405");
        QTest::newRow("none") << "00:00:00:00:00:00" << QByteArray::fromHex("000000000000");
        QTest::newRow("empty") << "" << QByteArray::fromHex("000000000000");
        // A single digit before the end of the text counts as a whole byte, 0c, and the bytes
        // after it are filled with zero.
        QTest::newRow("short") << "AB:C" << QByteArray::fromHex("ab0c00000000");
        QTest::newRow("long") << "01:02:03:04:05:06:07:08" << QByteArray::fromHex("010203040506");
        // Without separators a byte ends after two digits.
        QTest::newRow("no colons") << "0A0B0C0D0E0F" << QByteArray::fromHex("0a0b0c0d0e0f");
    }
    void macIsParsedFromItsText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, mac);
        // One byte more than the address, to show that eight groups of text still write six bytes.
        uchar buffer[MacSize + 1];
        std::memset(buffer, 0xEE, sizeof buffer);
        parseMacAddress(text, buffer);
        QCOMPARE(bytes(buffer, MacSize).toHex(), mac.toHex());
        QCOMPARE(buffer[MacSize], uchar(0xEE));
    }
};

QTEST_APPLESS_MAIN(TestArtnetPacket)
#include "tst_artnetpacket.moc"
