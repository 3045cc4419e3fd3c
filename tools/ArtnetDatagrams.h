#pragma once

#include "artnet/ArtnetPacket.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

// Datagrams as other Art-Net devices send them, for the load tool and the
// tests alike. Fields that do not fit a short datagram are left out.
namespace ArtnetDatagrams {

inline QByteArray header(quint16 iOpCode, int iSize)
{
    QByteArray datagram(iSize, '\0');
    std::memcpy(datagram.data(), ArtnetPacket::Id, size_t(std::min(iSize, ArtnetPacket::IdSize)));
    if (iSize > 9) {
        datagram[8] = char(iOpCode & 0xFF);
        datagram[9] = char(iOpCode >> 8);
    }
    if (iSize > 11)
        datagram[11] = 14; // ProtVerLo
    return datagram;
}

inline QByteArray artPoll(uchar iTalkToMe = 0)
{
    QByteArray datagram = header(ArtnetPacket::OpPoll, ArtnetPacket::PollSize);
    datagram[12] = char(iTalkToMe);
    return datagram;
}
// 239 bytes, as nodes of older protocol versions send it.
inline QByteArray artPollReply() { return header(ArtnetPacket::OpPollReply, 239); }
inline QByteArray artSync() { return header(ArtnetPacket::OpSync, ArtnetPacket::PollSize); }

inline QByteArray artTimeCode(int iHour = 0, int iMinute = 0, int iSecond = 0, int iFrame = 0, int iType = 0)
{
    QByteArray datagram = header(ArtnetPacket::OpTimeCode, 19);
    datagram[14] = char(iFrame);
    datagram[15] = char(iSecond);
    datagram[16] = char(iMinute);
    datagram[17] = char(iHour);
    datagram[18] = char(iType);
    return datagram;
}

// An ArtDmx of iSize bytes whose Length field says iDeclared.
inline QByteArray artDmxSized(quint16 iUniverse, quint16 iDeclared, int iSize)
{
    QByteArray datagram = header(ArtnetPacket::OpDmx, iSize);
    if (iSize > 15) {
        datagram[14] = char(iUniverse & 0xFF);
        datagram[15] = char(iUniverse >> 8);
    }
    if (iSize > 17) {
        datagram[16] = char(iDeclared >> 8);
        datagram[17] = char(iDeclared & 0xFF);
    }
    return datagram;
}

// iCount data bytes valued iFirst, iFirst + 1, ...; Length field iDeclared.
inline QByteArray artDmx(quint16 iUniverse, quint16 iDeclared, int iCount, uchar iFirst = 1)
{
    QByteArray datagram = artDmxSized(iUniverse, iDeclared, ArtnetPacket::DmxHeaderSize + iCount);
    for (int i = 0; i < iCount; ++i)
        datagram[ArtnetPacket::DmxHeaderSize + i] = char(uchar(iFirst + i));
    return datagram;
}

} // namespace ArtnetDatagrams
