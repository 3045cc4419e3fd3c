// The OSC codec: datagrams in, messages out, never a byte past the end.
#include "osc/OscCodec.h"
#include "OscBytes.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace OscBytes;
using namespace Osc;

namespace {
// A QByteArray keeps a nul after its end, which would hide a read one byte
// too far; the parser gets an exact heap copy so AddressSanitizer sees it.
OscPacketStruct parseExact(const QByteArray &datagram)
{
    std::unique_ptr<char[]> copy(new char[size_t(qMax<qsizetype>(datagram.size(), 1))]);
    std::memcpy(copy.get(), datagram.constData(), size_t(datagram.size()));
    // The copy is freed on return, so the packet has to own its addresses and argument bytes; a
    // view into the datagram would dangle by the time described() reads it.
    return parsePacket(copy.get(), datagram.size());
}

// Turns each message into its log text, so that a table row can state its expectation as plain
// strings. A change to the format of describeMessage therefore breaks the parser's rows too.
QStringList described(const OscPacketStruct &packet)
{
    QStringList lines;
    for (const OscMessageStruct &message : packet.stMessages)
        lines.append(describeMessage(message));
    return lines;
}

// Each level wraps the content in one element of one bundle and adds 20 bytes: 16 of bundle header
// and 4 of element size. Depth 0 returns the content bare.
QByteArray nested(int depth, const QByteArray &content)
{
    QByteArray out = content;
    for (int i = 0; i < depth; ++i)
        out = bundle(element(out));
    return out;
}
}

// Parsing is checked against a table of datagrams and by cutting a good one at each length;
// encoding is checked against bytes from OscBytes, then by parsing the result back.
class TestOscCodec : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QStringList>("expected"); // empty: dropped

        // 20 bytes: the address takes 13 characters and is padded to 16, the lone comma is padded
        // to 4. Many rows below reuse it as the known good message.
        const QByteArray play = message("/kelvane/play", ",");
        QTest::newRow("no arguments") << play << QStringList{"/kelvane/play"};
        // Only the padded address, without even a comma: taken as a message without arguments,
        // just like the row above.
        QTest::newRow("no type tags at all") << str("/kelvane/play") << QStringList{"/kelvane/play"};
        QTest::newRow("int") << message("/kelvane/fps", ",i", u32(25)) << QStringList{"/kelvane/fps 25"};
        QTest::newRow("negative int") << message("/a", ",i", u32(quint32(-7))) << QStringList{"/a -7"};
        QTest::newRow("float") << message("/kelvane/fps", ",f", f32(29.5f)) << QStringList{"/kelvane/fps 29.5"};
        QTest::newRow("string padded by 2") << message("/kelvane/fps", ",s", str("30drop"))
                                            << QStringList{"/kelvane/fps \"30drop\""};
        QTest::newRow("string of 3 fills 4") << message("/a", ",s", str("abc")) << QStringList{"/a \"abc\""};
        QTest::newRow("string of 4 takes 8") << message("/a", ",s", str("abcd")) << QStringList{"/a \"abcd\""};
        QTest::newRow("empty string") << message("/a", ",s", str("")) << QStringList{"/a \"\""};
        QTest::newRow("four ints") << message("/kelvane/goto", ",iiii", u32(10) + u32(0) + u32(5) + u32(12))
                                   << QStringList{"/kelvane/goto 10 0 5 12"};
        // The 5 bytes are followed by 3 of padding that the size does not count. The int behind
        // them reads as 3 only if the parser steps over 8 bytes, not 5.
        QTest::newRow("blob skipped to the int after it")
            << message("/a", ",bi", u32(5) + QByteArray("hello\0\0\0", 8) + u32(3))
            << QStringList{"/a <blob 5 bytes> 3"};
        QTest::newRow("empty blob") << message("/a", ",bi", u32(0) + u32(3)) << QStringList{"/a <blob 0 bytes> 3"};
        QTest::newRow("flags without data") << message("/a", ",TFNIi", u32(1))
                                            << QStringList{"/a true false nil infinitum 1"};
        // One argument for each tag, in tag order. The character, colour and MIDI values are
        // expected as plain unsigned numbers: 'x' as 120, 0xff0000ff as 4278190335, 0x00904000 as
        // 9453568. The h value must keep its sign, and S reads like s.
        QTest::newRow("64-bit and other 32-bit types")
            << message("/a", ",hdtcrmS", u64(quint64(-2)) + f64(0.25) + u64(9) + u32('x') + u32(0xff0000ffU)
                                             + u32(0x00904000U) + str("sym"))
            << QStringList{"/a -2 0.25 9 120 4278190335 9453568 \"sym\""};
        QTest::newRow("bundle of two") << bundle(element(play) + element(message("/kelvane/place", ",i", u32(3))))
                                       << QStringList{"/kelvane/play", "/kelvane/place 3"};
        // Messages come out depth first: the inner bundle's /b and /c stand between the outer
        // neighbours, not after /d.
        QTest::newRow("nested bundles keep order")
            << bundle(element(play) + element(bundle(element(message("/b", ",")) + element(message("/c", ","))))
                      + element(message("/d", ",")))
            << QStringList{"/kelvane/play", "/b", "/c", "/d"};
        // Eight levels are the deepest accepted; the row with nine further down holds the other
        // side of the limit.
        QTest::newRow("bundles nested 8 deep") << nested(8, play) << QStringList{"/kelvane/play"};

        // Left empty on purpose: parse() takes an empty expectation to mean that the datagram must
        // be invalid and carry an error text.
        const QStringList dropped;
        QTest::newRow("empty datagram") << QByteArray() << dropped;
        QTest::newRow("size no multiple of 4") << play.left(play.size() - 1) << dropped;
        // The address takes 16 bytes, so 20 leave ",iii" with no nul. The length is still a
        // multiple of 4, so the size check alone cannot catch it.
        QTest::newRow("truncated into the type tags")
            << message("/kelvane/goto", ",iiii", u32(1) + u32(2) + u32(3) + u32(4)).left(20) << dropped;
        QTest::newRow("address without nul") << QByteArray("/abc") << dropped;
        QTest::newRow("address not beginning with /") << message("kelvane", ",") << dropped;
        // The size is given because the literal holds nuls. The address ends after "/a", but the
        // fourth byte, which should pad it, is an x.
        QTest::newRow("address padding not nul") << QByteArray("/a\0x,\0\0\0", 8) << dropped;
        QTest::newRow("string argument padding not nul") << message("/a", ",s", QByteArray("ab\0z", 4)) << dropped;
        QTest::newRow("type tags without comma") << str("/a") + str("i") + u32(1) << dropped;
        QTest::newRow("int missing") << message("/a", ",i") << dropped;
        QTest::newRow("second int missing") << message("/a", ",ii", u32(1)) << dropped;
        QTest::newRow("64-bit value cut to 4") << message("/a", ",h", u32(1)) << dropped;
        QTest::newRow("string argument runs to the end") << message("/a", ",s", QByteArray("abcd")) << dropped;
        QTest::newRow("unknown type tag") << message("/a", ",x", u32(1)) << dropped;
        QTest::newRow("array tags are not taken") << message("/a", ",[i]", u32(1)) << dropped;
        QTest::newRow("bytes after the last argument") << message("/a", ",i", u32(1) + u32(2)) << dropped;
        QTest::newRow("blob size past the end") << message("/a", ",b", u32(100) + u32(0)) << dropped;
        // Rounding this size up to a multiple of 4 in 32 bits would wrap to 0, and as a signed
        // number it is -1. Either way a careless bounds check would let it pass.
        QTest::newRow("blob size 2^32-1") << message("/a", ",b", u32(0xffffffffU) + u32(0)) << dropped;
        QTest::newRow("blob padding runs past the end") << message("/a", ",b", u32(5) + QByteArray("hell")) << dropped;
        QTest::newRow("blob padding not nul") << message("/a", ",b", u32(1) + QByteArray("h\0\0x", 4)) << dropped;
        // 12 bytes, where the header needs 16: 8 for the name and 8 for the time tag.
        QTest::newRow("bundle time tag truncated") << str("#bundle") + u32(0) << dropped;
        QTest::newRow("not #bundle") << str("#bundlx") + u64(1) << dropped;
        QTest::newRow("element size past the end") << bundle(u32(64) + play) << dropped;
        // A multiple of 4, so the alignment check does not stop it. Read as signed it is -4, which
        // would move the parser backwards.
        QTest::newRow("element size 2^32-4") << bundle(u32(0xfffffffcU) + play) << dropped;
        QTest::newRow("element size no multiple of 4") << bundle(u32(6) + play) << dropped;
        QTest::newRow("element size 0") << bundle(u32(0) + play) << dropped;
        QTest::newRow("element size cut") << bundle(element(play) + QByteArray("\0\0", 2) + QByteArray(2, 0)) << dropped;
        QTest::newRow("element neither message nor bundle") << bundle(element(str("abc"))) << dropped;
        // The inner bundle's element claims the outer's next element: it may
        // not reach beyond its own size.
        QTest::newRow("inner element past its bundle")
            << bundle(element(bundle(u32(play.size() + 4) + u32(0))) + element(play)) << dropped;
        // The 12 bytes are "/kelvane/pla": the element size is right and aligned, but the address
        // finds no nul inside its element.
        QTest::newRow("short element inside a bundle") << bundle(element(play.left(12))) << dropped;
        // The good first message must not survive: parse() expects no messages at all from a
        // dropped datagram, not those read before the error.
        QTest::newRow("one bad message drops the whole bundle")
            << bundle(element(play) + element(message("/a", ",i"))) << dropped;
        QTest::newRow("bundles nested 9 deep") << nested(9, play) << dropped;
        QTest::newRow("datagram of nuls") << QByteArray(16, 0) << dropped;
        // A datagram's messages are bounded, nested bundles counted together.
        QByteArray full;
        // The loop and the expected list follow the constant, while the row names spell out 64 and
        // 65, so a new limit needs new names.
        for (int n = 0; n < MaxMessagesPerDatagram; ++n)
            full += element(play);
        QTest::newRow("64 messages") << bundle(full) << QStringList(MaxMessagesPerDatagram, QStringLiteral("/kelvane/play"));
        QTest::newRow("65 messages") << bundle(full + element(play)) << dropped;
        // The inner bundle alone is at the limit and the outer adds one message. A count kept for
        // each bundle would accept both.
        QTest::newRow("65 messages in nested bundles") << bundle(element(bundle(full)) + element(play)) << dropped;
    }

    void parse()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QStringList, expected);
        const OscPacketStruct packet = parseExact(datagram);
        QCOMPARE(described(packet), expected);
        // An empty list can only mean dropped here, so a valid packet without messages cannot be a
        // row of the table; emptyBundleIsValid() covers that case.
        if (expected.isEmpty()) {
            QVERIFY(!packet.bValid);
            QVERIFY2(!packet.sError.isEmpty(), "a dropped datagram says why");
        } else {
            QVERIFY2(packet.bValid, qPrintable(packet.sError));
        }
    }

    void emptyBundleIsValid()
    {
        // Just the 16 bytes of header, with no element after it.
        const OscPacketStruct packet = parseExact(bundle({}));
        QVERIFY(packet.bValid);
        QVERIFY(packet.stMessages.isEmpty());
    }

    // Cut anywhere but between two elements, a datagram is dropped.
    void everyCutOfAGoodDatagramIsDropped()
    {
        const QByteArray first = message("/kelvane/goto", ",sb", str("10:00:00:00") + u32(1) + QByteArray("x\0\0\0", 4));
        const QByteArray datagram = bundle(element(first) + element(message("/kelvane/play", ",f", f32(1))));
        // The whole datagram has to parse first; otherwise the loop below would pass for a
        // datagram that is bad at any length.
        QCOMPARE(described(parseExact(datagram)), (QStringList{"/kelvane/goto \"10:00:00:00\" <blob 1 bytes>",
                                                               "/kelvane/play 1"}));
        // The first message is 40 bytes: 16 address, 4 tags, 12 string, 4 blob size, 4 blob. So a
        // cut at 16 leaves an empty bundle and one at 60 a bundle of the first message, both
        // valid. The full length is 88, which the loop stops short of.
        const qsizetype boundaries[] = {16, 16 + 4 + first.size()};
        for (qsizetype i = 0; i < datagram.size(); ++i) {
            if (std::find(std::begin(boundaries), std::end(boundaries), i) == std::end(boundaries))
                QVERIFY2(!parseExact(datagram.left(i)).bValid, qPrintable(QString::number(i)));
        }
    }

    void encodeMessageBytes()
    {
        OscMessageStruct stMessage;
        stMessage.sAddress = "/kelvane/state";
        stMessage.stArguments = {OscArgumentStructItem::string("10:00:00:00"), OscArgumentStructItem::int32(-1),
                                 OscArgumentStructItem::float32(0.5f), OscArgumentStructItem::blob("xyz"),
                                 OscArgumentStructItem::flag(true)};
        // The flag shows up only as T among the tags and adds no bytes. The blob's size stays 3
        // although a nul pads it to 4.
        QCOMPARE(encodeMessage(stMessage), message("/kelvane/state", ",sifbT", str("10:00:00:00") + u32(0xffffffffU)
                                                                                  + f32(0.5f) + u32(3)
                                                                                  + QByteArray("xyz\0", 4)));
    }

    void encodeRoundTripsEveryType()
    {
        OscMessageStruct stMessage;
        stMessage.sAddress = "/all";
        // Has to list each type the codec takes; one added to the codec is not covered until its
        // tag stands here.
        const char types[] = "ifsbhdtcrmSTFNI";
        for (const char *p = types; *p; ++p) {
            OscArgumentStructItem argument;
            argument.cType = *p;
            argument.iInt = (*p == 'i') ? -5 : 77;
            // Every field is filled whatever the type. The values survive the trip exactly: 77
            // fits the 32-bit types as well as the 64-bit ones, and 1.5 has no rounding error as a
            // float.
            argument.fNumber = 1.5;
            // The length follows the position in the list, to vary the padding: s at 2 gets "te",
            // b at 3 gets "tex", S at 10 gets an empty string.
            argument.sBytes = QByteArray("text").left(int(p - types) % 5);
            stMessage.stArguments.append(argument);
        }
        const OscPacketStruct packet = parseExact(encodeMessage(stMessage));
        QVERIFY2(packet.bValid, qPrintable(packet.sError));
        // Compared as text, since a field its type does not use, such as iInt of an f, is not in
        // the datagram and cannot come back.
        QCOMPARE(described(packet), QStringList{describeMessage(stMessage)});
    }

    void encodeBundleBytes()
    {
        const QByteArray a = message("/a", ",");
        const QByteArray b = message("/b", ",i", u32(2));
        // Without a time tag the encoder must write the same default as bundle() does, which is 1.
        QCOMPARE(encodeBundle({a, b}), bundle(element(a) + element(b)));
        // All eight bytes of the tag differ, so a wrong byte order or a swapped half would show.
        QCOMPARE(encodeBundle({}, 0x0102030405060708ULL), bundle({}, 0x0102030405060708ULL));
    }

    // Holds for the address and for string arguments. Were the bytes after the nul written too, a
    // reader would end the text at the nul and find "/b" where padding belongs, which the parser
    // rejects.
    void stringStopsAtItsFirstNul()
    {
        OscMessageStruct stMessage;
        stMessage.sAddress = QByteArray("/a\0/b", 5);
        stMessage.stArguments = {OscArgumentStructItem::string(QByteArray("x\0y", 3))};
        QCOMPARE(encodeMessage(stMessage), message("/a", ",s", str("x")));
    }

    // A newline in a received address would otherwise start a log line of its own, and an escape
    // character could drive a terminal. Each becomes one question mark, while the printable
    // characters around it stay.
    void logTextIsPrintable()
    {
        OscMessageStruct stMessage;
        stMessage.sAddress = "/a\nOSC: forged";
        stMessage.stArguments = {OscArgumentStructItem::string("\x1b[2J")};
        QCOMPARE(describeMessage(stMessage), QStringLiteral("/a?OSC: forged \"?[2J\""));
    }
};

QTEST_GUILESS_MAIN(TestOscCodec)
#include "tst_osccodec.moc"
