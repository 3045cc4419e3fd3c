#pragma once

#include "base/TimeCode.h"

#include <QString>
#include <QtGlobal>

// Byte-exact Art-Net datagrams as this node writes and reads them. Plain
// functions on caller-owned buffers: no socket, no allocation on the send
// path, and no reader ever looks past the size it is given.
namespace ArtnetPacket {

constexpr quint16 OpPoll = 0x2000;
constexpr quint16 OpPollReply = 0x2100;
constexpr quint16 OpDmx = 0x5000;
constexpr quint16 OpSync = 0x5200;
constexpr quint16 OpTimeCode = 0x9700;

constexpr quint16 Port = 6454;
constexpr int IdSize = 8;
constexpr int MinimumSize = 13;
constexpr int TimeCodeSize = 20;
constexpr int PollReplySize = 240;
constexpr int PollSize = 14; // an ArtPoll as controllers send it
constexpr int DmxHeaderSize = 18;
constexpr int DmxMaxChannels = 512;
constexpr int ShortNameLimit = 17;
constexpr int LongNameLimit = 63;
constexpr int NodeReportLimit = 63;
constexpr int MacSize = 6;

// A universe as Art-Net 4 addresses it: the 15-bit Port-Address, Net in bits
// 14-8, Sub-Net in bits 7-4 and the universe nibble in bits 3-0. A console
// patches it as Net:Sub-Net:Universe, or as the Port-Address counted from 0.
constexpr quint32 MaxPortAddress = 0x7FFF;
struct PortAddress
{
    quint8 iNet = 0;
    quint8 iSubNet = 0;
    quint8 iUniverse = 0;
};
constexpr PortAddress splitPortAddress(quint16 iPortAddress)
{
    return {quint8((iPortAddress >> 8) & 0x7F), quint8((iPortAddress >> 4) & 0x0F), quint8(iPortAddress & 0x0F)};
}

// Offsets into the 240-byte ArtPollReply.
namespace PollReply {
constexpr int IpAddress = 10;
constexpr int Port = 14;
constexpr int VersInfoH = 16;
constexpr int VersInfoL = 17;
constexpr int NetSwitch = 18;
constexpr int SubSwitch = 19;
constexpr int OemHi = 20;
constexpr int Oem = 21;
constexpr int ShortName = 26;
constexpr int LongName = 44;
constexpr int NodeReport = 108;
constexpr int NumPortsHi = 172;
constexpr int NumPortsLo = 173;
constexpr int PortTypes = 174;
constexpr int GoodInput = 178;
constexpr int GoodOutput = 182;
constexpr int SwIn = 186;
constexpr int SwOut = 190;
constexpr int Style = 200;
constexpr int Mac = 201;
constexpr int Status2 = 212;
}

// Status2 bit 3: the node takes 15-bit Port-Addresses (Net in NetSwitch).
constexpr quint8 Status2PortAddress15Bit = 0x08;

// "Art-Net" and a zero byte.
extern const char Id[IdSize];

// Offsets of the time code fields in the 20-byte ArtTimeCode.
namespace TimeCodeField {
constexpr int Frames = 14;
constexpr int Seconds = 15;
constexpr int Minutes = 16;
constexpr int Hours = 17;
constexpr int Type = 18;
}

// The fields are copied unchecked: what the calculator made goes out as it
// is. pBuffer receives exactly TimeCodeSize bytes.
void buildTimeCode(const TimeCode &value, uchar *pBuffer);

struct PollReplyFields
{
    quint32 iIpAddress = 0;
    QString sMacAddress;
    quint8 iVersionHi = 0;
    quint8 iVersionLo = 0;
    quint8 iOemHi = 0;
    quint8 iOemLo = 255;
    QString sShortName;
    QString sLongName;
    QString sNodeReport;
    quint8 iPorts = 0; // P
    quint32 iUniverse = 0; // U, the Port-Address of the first port
};

// pBuffer receives exactly PollReplySize bytes, zeroed first. With ports, U
// goes out as Art-Net 4 lays it out: Net in NetSwitch, Sub-Net in SubSwitch,
// and the low eight bits of port i's Port-Address (U + i) in SwOut[i]: a
// reader that masks SwOut's low nibble and one that compares the whole byte
// with a universe's low eight bits both find U. The ports share one Net and
// Sub-Net, so U + P - 1 must stay in U's Sub-Net. PortTypes and GoodOutput
// describe the ports there are; the bytes of ports that do not exist stay 0.
void buildPollReply(const PollReplyFields &fields, uchar *pBuffer);

// Hardware-address text to six bytes: colons removed, pairs of "0"-"9" and
// "A"-"F" only; any other character (lower case too) is skipped.
void parseMacAddress(const QString &sMacAddress, uchar *pMac);

// Copies at most iLimit 8-bit characters of sName to pField; the caller's
// field is already zero, so the name stays zero-terminated.
void fillName(const QString &sName, uchar *pField, int iLimit);

// At least MinimumSize bytes and the right ID: returns true and the OpCode.
bool classify(const char *pData, qsizetype iSize, quint16 *piOpCode);

enum class DmxResult {
    Accepted,
    OtherUniverse,
    Truncated // ends inside its 18-byte header
};

// Reads an ArtDmx for the Port-Address iUniverse (SubUni holds its bits 0-7,
// Net its bits 8-14; both bytes are compared whole, so a Net with bit 7 set
// matches nothing). A value above MaxPortAddress is "no universe" and matches
// nothing. On Accepted,
// *ppData points into pData and *piLength is the declared length clamped to
// 512 and to the data actually present.
DmxResult readDmx(const char *pData, qsizetype iSize, quint32 iUniverse, const uchar **ppData,
                  quint16 *piLength);

// The time code of an ArtTimeCode, unchecked; fields missing from a short
// datagram read as 0.
TimeCode readTimeCode(const char *pData, qsizetype iSize);

} // namespace ArtnetPacket
