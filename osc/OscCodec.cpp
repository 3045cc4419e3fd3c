/*
 * Converts OSC datagrams to messages and back, and renders messages as text. parsePacket() wraps
 * the bytes in a Reader and lets readElement() choose between a message and a bundle; a bundle
 * calls readElement() again for each element, on a Reader limited to that element's bytes. A
 * failure travels back as false, with its reason kept in the Reader. The encoders write the same
 * layout: big-endian numbers, with strings and blobs padded to four bytes. An argument's cType
 * decides which of its fields counts, so reading, encoding and describing must agree on the type
 * letters.
 */
#include "osc/OscCodec.h"

#include <QtEndian>

#include <cstring>

namespace Osc {

OscArgumentStructItem OscArgumentStructItem::int32(qint32 iValue)
{
    OscArgumentStructItem item;
    item.cType = 'i';
    item.iInt = iValue;
    return item;
}

OscArgumentStructItem OscArgumentStructItem::float32(float fValue)
{
    OscArgumentStructItem item;
    item.cType = 'f';
    item.fNumber = fValue;
    return item;
}

OscArgumentStructItem OscArgumentStructItem::string(const QByteArray &sValue)
{
    OscArgumentStructItem item;
    item.cType = 's';
    item.sBytes = sValue;
    return item;
}

OscArgumentStructItem OscArgumentStructItem::blob(const QByteArray &sValue)
{
    OscArgumentStructItem item;
    item.cType = 'b';
    item.sBytes = sValue;
    return item;
}

// The type tag alone carries the value; no other field is set and no argument bytes are encoded.
OscArgumentStructItem OscArgumentStructItem::flag(bool bValue)
{
    OscArgumentStructItem item;
    item.cType = bValue ? 'T' : 'F';
    return item;
}

// Leaves out 'r', 'm' and 't', although they too are kept in iInt.
bool OscArgumentStructItem::isNumber() const
{
    return cType == 'i' || cType == 'h' || cType == 'f' || cType == 'd' || cType == 'c';
}

// Gives 0 for anything that is no number, so isNumber() is needed to tell that from a real 0. An
// 'h' beyond 53 bits may be rounded in the double.
double OscArgumentStructItem::number() const
{
    switch (cType) {
    case 'i': case 'h': case 'c': return double(iInt);
    case 'f': case 'd': return fNumber;
    default: return 0;
    }
}

namespace {

// Rounds up to a multiple of four: 5 becomes 8, while 4 and 0 stay as they are.
constexpr qsizetype padded(qsizetype iLength)
{
    return (iLength + 3) & ~qsizetype(3);
}

// A bounded cursor: every read checks the bytes left first and fails with a
// reason instead of reading on.
class Reader
{
public:
    Reader(const char *pData, qsizetype iSize) : pPos(pData), pEnd(pData + iSize) {}

    qsizetype left() const { return pEnd - pPos; }
    bool atEnd() const { return pPos == pEnd; }
    const QString &error() const { return sError; }

    // Keeps the first reason, the one nearest the cause, when callers further up fail too.
    // Returning false lets a caller fail and return in one statement.
    bool fail(const QString &sReason)
    {
        if (sError.isEmpty())
            sError = sReason;
        return false;
    }

    // Like the other reads, moves the cursor and sets the output only on success.
    bool readUInt32(quint32 *piValue)
    {
        if (left() < 4)
            return fail(QStringLiteral("truncated 32-bit value"));
        *piValue = qFromBigEndian<quint32>(pPos);
        pPos += 4;
        return true;
    }

    bool readUInt64(quint64 *piValue)
    {
        if (left() < 8)
            return fail(QStringLiteral("truncated 64-bit value"));
        *piValue = qFromBigEndian<quint64>(pPos);
        pPos += 8;
        return true;
    }

    // A nul-terminated string padded with nuls to a multiple of four bytes.
    bool readString(QByteArray *psValue)
    {
        // The search ends at this reader's last byte, so a string cannot borrow its nul from a
        // following element.
        const void *pNul = std::memchr(pPos, 0, size_t(left()));
        if (!pNul)
            return fail(QStringLiteral("string without terminating nul"));
        const qsizetype iLength = static_cast<const char *>(pNul) - pPos;
        // The nul counts towards the padded length: "/ab" takes 4 bytes, "/abc" takes 8.
        const qsizetype iTotal = padded(iLength + 1);
        if (iTotal > left())
            return fail(QStringLiteral("string padding runs past the end"));
        if (!zeroPadding(iLength + 1, iTotal))
            return fail(QStringLiteral("string padding is not nul"));
        *psValue = QByteArray(pPos, iLength);
        pPos += iTotal;
        return true;
    }

    bool readBlob(QByteArray *psValue)
    {
        quint32 iSize = 0;
        if (!readUInt32(&iSize))
            return false;
        // The size on the wire leaves out the padding, which must be there as well: a blob of 5
        // needs 8 bytes left.
        if (iSize > 0x7fffffffU || padded(qsizetype(iSize)) > left())
            return fail(QStringLiteral("blob size %1 runs past the end").arg(iSize));
        const qsizetype iTotal = padded(qsizetype(iSize));
        if (!zeroPadding(qsizetype(iSize), iTotal))
            return fail(QStringLiteral("blob padding is not nul"));
        *psValue = QByteArray(pPos, qsizetype(iSize));
        pPos += iTotal;
        return true;
    }

    // Hands out the next iSize bytes as a reader of their own.
    bool take(qsizetype iSize, Reader *pPart)
    {
        // The part views the same bytes without copying them, and starts with no error of its own.
        if (iSize > left())
            return fail(QStringLiteral("element size %1 runs past the end").arg(iSize));
        *pPart = Reader(pPos, iSize);
        pPos += iSize;
        return true;
    }

    // The 0 at the end matches neither '/' nor '#', so readElement() rejects an element with
    // nothing in it.
    char peek() const { return atEnd() ? 0 : *pPos; }

private:
    // Looks ahead from the cursor without a bounds check; callers first make sure that iTo is
    // within left().
    bool zeroPadding(qsizetype iFrom, qsizetype iTo) const
    {
        for (qsizetype i = iFrom; i < iTo; ++i) {
            if (pPos[i] != 0)
                return false;
        }
        return true;
    }

    const char *pPos;
    const char *pEnd;
    QString sError;
};

// Reads the bytes belonging to one type tag into the field that number(), encodeMessage() and
// describeMessage() use for that letter.
bool readArgument(Reader &reader, char cType, OscArgumentStructItem *pArgument)
{
    pArgument->cType = cType;
    quint32 i32 = 0;
    quint64 i64 = 0;
    switch (cType) {
    case 'i':
        if (!reader.readUInt32(&i32))
            return false;
        // The cast restores the sign: 0xFFFFFFFF arrives as -1. The 'c', 'r' and 'm' values below
        // are stored without it.
        pArgument->iInt = qint32(i32);
        return true;
    case 'c': case 'r': case 'm':
        if (!reader.readUInt32(&i32))
            return false;
        pArgument->iInt = i32;
        return true;
    case 'f': {
        if (!reader.readUInt32(&i32))
            return false;
        float fValue;
        // readUInt32() has already put the bytes in host order; copying the bits keeps the value
        // exact, where a conversion would turn the bit pattern into a number.
        std::memcpy(&fValue, &i32, sizeof fValue);
        pArgument->fNumber = fValue;
        return true;
    }
    case 'h': case 't':
        if (!reader.readUInt64(&i64))
            return false;
        pArgument->iInt = qint64(i64);
        return true;
    case 'd': {
        if (!reader.readUInt64(&i64))
            return false;
        double fValue;
        std::memcpy(&fValue, &i64, sizeof fValue);
        pArgument->fNumber = fValue;
        return true;
    }
    case 's': case 'S':
        return reader.readString(&pArgument->sBytes);
    case 'b':
        return reader.readBlob(&pArgument->sBytes);
    case 'T': case 'F': case 'N': case 'I':
        // These have no bytes in the argument data, so the cursor stays put.
        return true;
    default:
        // Without knowing its size nothing after it can be read.
        return reader.fail(QStringLiteral("unknown type tag '%1'").arg(QLatin1Char(cType)));
    }
}

bool readMessage(Reader &reader, QList<OscMessageStruct> *pMessages)
{
    // Checked before the message is read: a flood of huge bundles costs
    // little more than its first messages.
    if (pMessages->size() >= MaxMessagesPerDatagram)
        return reader.fail(QStringLiteral("more than %1 messages in one datagram").arg(MaxMessagesPerDatagram));
    OscMessageStruct message;
    if (!reader.readString(&message.sAddress))
        return false;
    if (!message.sAddress.startsWith('/'))
        return reader.fail(QStringLiteral("address does not begin with '/'"));
    // Early senders left out the type tags; such a message has no arguments.
    if (!reader.atEnd()) {
        QByteArray sTags;
        if (!reader.readString(&sTags))
            return false;
        if (!sTags.startsWith(','))
            return reader.fail(QStringLiteral("type tags do not begin with ','"));
        // Starts behind the comma. The argument bytes follow in the order of the tags, without
        // markers between them, so each read has to leave the cursor exactly at the next argument.
        for (qsizetype i = 1; i < sTags.size(); ++i) {
            OscArgumentStructItem argument;
            if (!readArgument(reader, sTags.at(i), &argument))
                return false;
            message.stArguments.append(argument);
        }
        // Leftover bytes mean that tags and data disagree, so the whole message is refused.
        if (!reader.atEnd())
            return reader.fail(QStringLiteral("%1 bytes after the last argument").arg(reader.left()));
    }
    pMessages->append(message);
    return true;
}

// Eight bytes with the nul, so it needs no further padding. Built without a length, a QByteArray
// ends before the nul and equals what readString() returns; encodeBundle() passes the size to keep
// it.
const char BundleTag[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0};

// Declared ahead because readBundle() and readElement() call each other.
bool readElement(Reader &reader, int iDepth, QList<OscMessageStruct> *pMessages);

bool readBundle(Reader &reader, int iDepth, QList<OscMessageStruct> *pMessages)
{
    // parsePacket() starts at depth 1, so exactly MaxBundleDepth levels are accepted. The limit
    // also bounds the recursion.
    if (iDepth > MaxBundleDepth)
        return reader.fail(QStringLiteral("bundles nested deeper than %1").arg(MaxBundleDepth));
    QByteArray sTag;
    if (!reader.readString(&sTag))
        return false;
    if (sTag != QByteArray(BundleTag))
        return reader.fail(QStringLiteral("'#' element is no '#bundle'"));
    quint64 iTimeTag = 0;
    if (!reader.readUInt64(&iTimeTag))
        return false;
    // A bundle may end right after its time tag; it then adds no messages.
    while (!reader.atEnd()) {
        quint32 iSize = 0;
        if (!reader.readUInt32(&iSize))
            return false;
        // A size of 0 would give an element without a first character to tell its kind, and other
        // sizes would break the four-byte layout.
        if (iSize == 0 || iSize % 4 != 0)
            return reader.fail(QStringLiteral("bundle element size %1 is no positive multiple of 4").arg(iSize));
        if (iSize > quint32(reader.left()))
            return reader.fail(QStringLiteral("bundle element size %1 runs past the end").arg(iSize));
        // A reader of its own keeps an element from reading into the next one. The check above has
        // already made sure that take() succeeds.
        Reader element(nullptr, 0);
        reader.take(qsizetype(iSize), &element);
        // The reason sits in the element's reader, so it is copied outwards level by level;
        // parsePacket() asks only the outermost one.
        if (!readElement(element, iDepth + 1, pMessages))
            return reader.fail(element.error());
    }
    return true;
}

bool readElement(Reader &reader, int iDepth, QList<OscMessageStruct> *pMessages)
{
    // Only looks at the first character, since the chosen function reads the address or tag from
    // its beginning.
    switch (reader.peek()) {
    case '/': return readMessage(reader, pMessages);
    case '#': return readBundle(reader, iDepth, pMessages);
    default: return reader.fail(QStringLiteral("neither a message nor a bundle"));
    }
}

void appendUInt32(QByteArray &out, quint32 iValue)
{
    char bytes[4];
    qToBigEndian(iValue, bytes);
    out.append(bytes, 4);
}

void appendUInt64(QByteArray &out, quint64 iValue)
{
    char bytes[8];
    qToBigEndian(iValue, bytes);
    out.append(bytes, 8);
}

// iUnpadded is the length to round up, including a string's nul. The string "abcd" passes 5 and
// gets four nuls; a blob of four bytes passes 4 and gets none.
void appendPadded(QByteArray &out, const QByteArray &bytes, qsizetype iUnpadded)
{
    out.append(bytes);
    out.append(padded(iUnpadded) - bytes.size(), '\0');
}

// A string stops at its first nul, as a reader will see it.
void appendString(QByteArray &out, const QByteArray &sValue)
{
    const qsizetype iNul = sValue.indexOf('\0');
    const QByteArray sText = iNul < 0 ? sValue : sValue.left(iNul);
    appendPadded(out, sText, sText.size() + 1);
}

// Must list exactly the letters that encodeMessage() can write. A tag without its bytes would make
// a reader take the next argument's bytes for this one.
bool isEncodable(char cType)
{
    return QByteArrayView("ifsbhdtcrmSTFNI").contains(cType);
}

} // namespace

// All or nothing: one bad element also discards the messages read before it, so a caller never
// acts on part of a datagram. On failure sError says why and stMessages is empty.
OscPacketStruct parsePacket(const char *pData, qsizetype iSize)
{
    OscPacketStruct packet;
    if (!pData || iSize <= 0) {
        packet.sError = QStringLiteral("empty datagram");
        return packet;
    }
    if (iSize % 4 != 0) {
        packet.sError = QStringLiteral("size %1 is no multiple of 4").arg(iSize);
        return packet;
    }
    Reader reader(pData, iSize);
    if (!readElement(reader, 1, &packet.stMessages)) {
        packet.sError = reader.error();
        packet.stMessages.clear();
        return packet;
    }
    packet.bValid = true;
    return packet;
}

// Goes through the arguments twice, as all tags precede all data. An argument of unknown type is
// left out both times, which keeps the remaining tags and data in step.
QByteArray encodeMessage(const OscMessageStruct &stMessage)
{
    QByteArray out;
    appendString(out, stMessage.sAddress);
    QByteArray sTags(",");
    for (const OscArgumentStructItem &argument : stMessage.stArguments) {
        if (isEncodable(argument.cType))
            sTags.append(argument.cType);
    }
    appendString(out, sTags);
    for (const OscArgumentStructItem &argument : stMessage.stArguments) {
        switch (argument.cType) {
        case 'i': case 'c': case 'r': case 'm':
            appendUInt32(out, quint32(argument.iInt));
            break;
        case 'f': {
            // Narrowed to float first, because the tag promises four bytes and fNumber may hold
            // more precision.
            const float fValue = float(argument.fNumber);
            quint32 iBits;
            std::memcpy(&iBits, &fValue, sizeof iBits);
            appendUInt32(out, iBits);
            break;
        }
        case 'h': case 't':
            appendUInt64(out, quint64(argument.iInt));
            break;
        case 'd': {
            quint64 iBits;
            std::memcpy(&iBits, &argument.fNumber, sizeof iBits);
            appendUInt64(out, iBits);
            break;
        }
        case 's': case 'S':
            appendString(out, argument.sBytes);
            break;
        case 'b':
            // The count is that of the data alone; the reader works out the padding from it.
            appendUInt32(out, quint32(argument.sBytes.size()));
            appendPadded(out, argument.sBytes, argument.sBytes.size());
            break;
        default:
            break;
        }
    }
    return out;
}

// Elements must be encoded already, as encodeMessage() or another encodeBundle() returns them;
// their sizes are then multiples of four, as readBundle() demands. A single 12-byte message gives
// 8 + 8 + 4 + 12 = 32 bytes.
QByteArray encodeBundle(const QList<QByteArray> &elements, quint64 iTimeTag)
{
    QByteArray out(BundleTag, sizeof BundleTag);
    appendUInt64(out, iTimeTag);
    for (const QByteArray &element : elements) {
        appendUInt32(out, quint32(element.size()));
        out.append(element);
    }
    return out;
}

QString printable(const QByteArray &bytes)
{
    QString sText;
    sText.reserve(bytes.size());
    for (const char c : bytes)
        sText += (c >= 0x20 && c < 0x7f) ? QLatin1Char(c) : QLatin1Char('?');
    return sText;
}

// Puts address and arguments on one line: "/cue" with the integer 5 and the string "go" reads /cue
// 5 "go". Quotes inside a string are not escaped, so the text is for reading, not for parsing
// back.
QString describeMessage(const OscMessageStruct &stMessage)
{
    QString sText = printable(stMessage.sAddress);
    for (const OscArgumentStructItem &argument : stMessage.stArguments) {
        sText += QLatin1Char(' ');
        switch (argument.cType) {
        case 'i': case 'h': case 'c': case 'r': case 'm': case 't':
            sText += QString::number(argument.iInt);
            break;
        case 'f': case 'd':
            // Nine significant digits are enough to tell any two floats apart; a double may be
            // shortened.
            sText += QString::number(argument.fNumber, 'g', 9);
            break;
        case 's': case 'S':
            sText += QLatin1Char('"') + printable(argument.sBytes) + QLatin1Char('"');
            break;
        case 'b':
            sText += QStringLiteral("<blob %1 bytes>").arg(argument.sBytes.size());
            break;
        case 'T': sText += QLatin1String("true"); break;
        case 'F': sText += QLatin1String("false"); break;
        case 'N': sText += QLatin1String("nil"); break;
        case 'I': sText += QLatin1String("infinitum"); break;
        default: sText += QLatin1Char('?'); break;
        }
    }
    return sText;
}

} // namespace Osc
