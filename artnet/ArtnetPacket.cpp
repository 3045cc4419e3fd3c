/*
 * Builds ArtTimeCode and ArtPollReply datagrams in buffers the caller supplies, and picks received
 * datagrams apart. On the receive side classify() comes first: it checks the ID and yields the
 * OpCode, which readDmx() and readTimeCode() do not check again. Both builders zero their whole
 * buffer before writing, so a field they leave out goes out as 0. No state is kept between calls.
 */
#include "artnet/ArtnetPacket.h"

#include <algorithm>
#include <cstring>

namespace ArtnetPacket {

const char Id[IdSize] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};

namespace {
void writeHeader(uchar *pBuffer, quint16 iOpCode)
{
    std::memcpy(pBuffer, Id, IdSize);
    // The OpCode travels low byte first: 0x9700 becomes 0x00, 0x97.
    pBuffer[8] = uchar(iOpCode & 0xFF);
    pBuffer[9] = uchar(iOpCode >> 8);
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
}

void buildTimeCode(const TimeCode &value, uchar *pBuffer)
{
    std::memset(pBuffer, 0, TimeCodeSize);
    writeHeader(pBuffer, OpTimeCode);
    pBuffer[10] = 0; // ProtVerHi
    pBuffer[11] = 14; // ProtVerLo
    pBuffer[TimeCodeField::Frames] = value.Frame;
    pBuffer[TimeCodeField::Seconds] = value.Seconds;
    pBuffer[TimeCodeField::Minutes] = value.Minute;
    pBuffer[TimeCodeField::Hours] = value.Hour;
    pBuffer[TimeCodeField::Type] = value.Type;
}

void parseMacAddress(const QString &sMacAddress, uchar *pMac)
{
    // The loop below shifts digits into these bytes, so they must start at 0; text with fewer than
    // 12 digits leaves the rest 0.
    std::memset(pMac, 0, MacSize);
    QString sHex = sMacAddress;
    sHex.remove(QLatin1Char(':'));
    // At most 12 characters count, which keeps i / 2 within the six bytes.
    const int iChars = int(std::min<qsizetype>(sHex.size(), 2 * MacSize));
    for (int i = 0; i < iChars; ++i) {
        const int iDigit = hexDigit(sHex.at(i));
        // A skipped character still uses up its position: "5G" gives 0x05, not half of a pair with
        // the next digit.
        if (iDigit >= 0)
            pMac[i / 2] = uchar(pMac[i / 2] * 16 + iDigit);
    }
}

void fillName(const QString &sName, uchar *pField, int iLimit)
{
    const QByteArray bytes = sName.toLatin1();
    const qsizetype iCount = std::min<qsizetype>(bytes.size(), iLimit);
    if (iCount > 0)
        std::memcpy(pField, bytes.constData(), size_t(iCount));
}

void buildPollReply(const PollReplyFields &fields, uchar *pBuffer)
{
    using namespace PollReply;
    std::memset(pBuffer, 0, PollReplySize);
    writeHeader(pBuffer, OpPollReply);
    pBuffer[IpAddress] = uchar(fields.iIpAddress >> 24);
    pBuffer[IpAddress + 1] = uchar(fields.iIpAddress >> 16);
    pBuffer[IpAddress + 2] = uchar(fields.iIpAddress >> 8);
    pBuffer[IpAddress + 3] = uchar(fields.iIpAddress);
    // Low byte first, unlike the address above: 6454 is 0x1936, sent as 0x36, 0x19.
    pBuffer[PollReply::Port] = uchar(ArtnetPacket::Port & 0xFF);
    pBuffer[PollReply::Port + 1] = uchar(ArtnetPacket::Port >> 8);
    pBuffer[VersInfoH] = fields.iVersionHi;
    pBuffer[VersInfoL] = fields.iVersionLo;
    pBuffer[OemHi] = fields.iOemHi;
    pBuffer[Oem] = fields.iOemLo;
    fillName(fields.sShortName, pBuffer + ShortName, ShortNameLimit);
    fillName(fields.sLongName, pBuffer + LongName, LongNameLimit);
    fillName(fields.sNodeReport, pBuffer + NodeReport, NodeReportLimit);
    pBuffer[NumPortsLo] = fields.iPorts;
    if (fields.iPorts > 0) {
        // Port-Address 0x1234 gives Net 0x12 and Sub-Net 3; SwOut[0] below becomes 0x34.
        const PortAddress address = splitPortAddress(quint16(fields.iUniverse));
        pBuffer[NetSwitch] = address.iNet;
        pBuffer[SubSwitch] = address.iSubNet;
    }
    // Each per-port array has four bytes, so a larger iPorts must not run into the next field.
    for (int i = 0; i < std::min<int>(fields.iPorts, 4); ++i) {
        pBuffer[PortTypes + i] = 0x85; // outputs data from the network, protocol Art-Net
        pBuffer[GoodOutput + i] = 0x80; // data is being transmitted
        pBuffer[SwOut + i] = uchar((fields.iUniverse + quint32(i)) & 0xFF);
    }
    pBuffer[Status2] = Status2PortAddress15Bit;
    parseMacAddress(fields.sMacAddress, pBuffer + Mac);
}

bool classify(const char *pData, qsizetype iSize, quint16 *piOpCode)
{
    // The size is tested before memcmp() and covers the OpCode bytes read below; on false
    // *piOpCode stays untouched.
    if (!pData || iSize < MinimumSize || std::memcmp(pData, Id, IdSize) != 0)
        return false;
    if (piOpCode)
        *piOpCode = quint16(uchar(pData[8]) | (uchar(pData[9]) << 8));
    return true;
}

DmxResult readDmx(const char *pData, qsizetype iSize, quint32 iUniverse, const uchar **ppData,
                  quint16 *piLength)
{
    if (!pData || iSize < DmxHeaderSize)
        return DmxResult::Truncated;
    const auto *pBytes = reinterpret_cast<const uchar *>(pData);
    // Without the range test, 0x8001 would match a datagram whose Net byte is 0x80.
    if (iUniverse > MaxPortAddress || pBytes[14] != (iUniverse & 0xFF) || pBytes[15] != (iUniverse >> 8))
        return DmxResult::OtherUniverse;
    // The length is high byte first. If 512 is declared but the datagram has 118 bytes, 100 are
    // present and *piLength is 100; a bare 18-byte header is accepted with length 0.
    const int iDeclared = std::min(pBytes[16] * 256 + pBytes[17], DmxMaxChannels);
    const int iPresent = int(std::min<qsizetype>(iSize - DmxHeaderSize, DmxMaxChannels));
    if (ppData)
        *ppData = pBytes + DmxHeaderSize;
    if (piLength)
        *piLength = quint16(std::min(iDeclared, iPresent));
    return DmxResult::Accepted;
}

TimeCode readTimeCode(const char *pData, qsizetype iSize)
{
    // The zeroed copy lets every field be read whatever iSize is: 16 bytes give frames and
    // seconds, the rest 0.
    uchar buffer[TimeCodeSize] = {};
    if (pData && iSize > 0)
        std::memcpy(buffer, pData, size_t(std::min<qsizetype>(iSize, TimeCodeSize)));
    TimeCode value;
    value.Frame = buffer[TimeCodeField::Frames];
    value.Seconds = buffer[TimeCodeField::Seconds];
    value.Minute = buffer[TimeCodeField::Minutes];
    value.Hour = buffer[TimeCodeField::Hours];
    value.Type = buffer[TimeCodeField::Type];
    return value;
}

} // namespace ArtnetPacket
