#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// OSC 1.0 encoding, written here rather than taken from liblo: the program
// needs a few hundred lines of it, wants Qt types at the edges, and this way
// the parser is fuzzed with full coverage inside the tree and adds no runtime
// dependency to a Windows or macOS build.
//
// Every function is pure. The parser never reads outside [pData, pData + iSize)
// and takes a datagram whole or not at all: one malformed element anywhere,
// nested bundles included, drops the whole datagram, so a bundle is never
// half obeyed.
namespace Osc {

// One argument. Which member holds the value depends on cType:
//   'i' 'c' 'r' 'm' 'h'  iInt (32-bit types as unsigned for 'r' and 'm')
//   'f' 'd'              fNumber
//   's' 'S' 'b'          sBytes (strings without their terminating nul)
//   't'                  iInt (the 64-bit time tag)
//   'T' 'F' 'N' 'I'      no value
struct OscArgumentStructItem
{
    char cType = 'N';
    qint64 iInt = 0;
    double fNumber = 0;
    QByteArray sBytes;

    static OscArgumentStructItem int32(qint32 iValue);
    static OscArgumentStructItem float32(float fValue);
    static OscArgumentStructItem string(const QByteArray &sValue);
    static OscArgumentStructItem blob(const QByteArray &sValue);
    static OscArgumentStructItem flag(bool bValue); // 'T' or 'F'

    bool isNumber() const; // i h f d c: a value that reads as a number
    double number() const; // that value; 0 for any other type
};

struct OscMessageStruct
{
    QByteArray sAddress;
    QList<OscArgumentStructItem> stArguments;
};

// Nested bundles deeper than this are refused.
constexpr int MaxBundleDepth = 8;
// A datagram with more messages than this is refused whole; no surface
// sends that many at once, and reading them all would be work for a flood.
constexpr int MaxMessagesPerDatagram = 64;

struct OscPacketStruct
{
    bool bValid = false;
    QString sError; // why the datagram was dropped, for the verbose log
    // Every message in the order it appears; bundle time tags are ignored and
    // all of it acts at once, which is what a live operator expects.
    QList<OscMessageStruct> stMessages;
};

OscPacketStruct parsePacket(const char *pData, qsizetype iSize);
inline OscPacketStruct parsePacket(const QByteArray &datagram)
{
    return parsePacket(datagram.constData(), datagram.size());
}

// Encodes a message with the types 'i' 'f' 's' 'b' 'h' 'd' 't' 'c' 'r' 'm'
// 'S' 'T' 'F' 'N' 'I'; an argument of any other type is left out.
QByteArray encodeMessage(const OscMessageStruct &stMessage);
// A bundle of already encoded elements; time tag 1 means "immediately".
QByteArray encodeBundle(const QList<QByteArray> &elements, quint64 iTimeTag = 1);

// Bytes from the network reach the log only as printable ASCII ('?' for the
// rest), so a line end or escape sequence in a packet cannot forge log lines.
QString printable(const QByteArray &bytes);

// "/kelvane/fps 25 \"30drop\" 1.5" for the verbose log.
QString describeMessage(const OscMessageStruct &stMessage);

} // namespace Osc
