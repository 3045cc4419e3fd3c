/*
 * Builds Art-Net datagrams byte by byte. Each builder starts from header, which zero-fills the
 * full packet size and sets the common fields; artDmx then writes its own fields and data over the
 * zeros.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

// Datagrams as other Art-Net devices send them.
namespace TestPackets {

inline QByteArray header(quint16 iOpCode, int iSize)
{
    QByteArray datagram(iSize, '\0');
    // Eight bytes take in the terminating zero of the string.
    std::memcpy(datagram.data(), "Art-Net", 8);
    datagram[8] = char(iOpCode & 0xFF);
    datagram[9] = char(iOpCode >> 8);
    datagram[11] = 14;
    return datagram;
}

inline QByteArray artPoll() { return header(0x2000, 14); }
inline QByteArray artPollReply() { return header(0x2100, 239); }
inline QByteArray artSync() { return header(0x5200, 14); }
inline QByteArray artTimeCode() { return header(0x9700, 19); }

// iCount data bytes valued iFirst, iFirst + 1, ...; Length field iDeclared.
inline QByteArray artDmx(quint16 iUniverse, quint16 iDeclared, int iCount, uchar iFirst = 1)
{
    QByteArray datagram = header(0x5000, 18 + iCount);
    datagram[14] = char(iUniverse & 0xFF);
    datagram[15] = char(iUniverse >> 8);
    // High byte first, unlike the universe above: 512 becomes 02 00. It is independent of iCount,
    // so the two may disagree.
    datagram[16] = char(iDeclared >> 8);
    datagram[17] = char(iDeclared & 0xFF);
    for (int i = 0; i < iCount; ++i)
        datagram[18 + i] = char(uchar(iFirst + i));
    return datagram;
}

} // namespace TestPackets
