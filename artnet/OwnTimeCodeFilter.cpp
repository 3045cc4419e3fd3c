/*
 * Builds a small BPF program and attaches it to the socket, so the kernel discards matching
 * datagrams before they reach the reader. The program tests length, opcode, frame and source
 * address in that order, and each test jumps forward to a later test, to Keep or to Drop. The
 * targets are instruction indices, so the order of the push_back() calls must match the numbers
 * given to jumpAt().
 */
#include "artnet/OwnTimeCodeFilter.h"

#ifdef Q_OS_LINUX
#include <linux/filter.h>
#include <sys/socket.h>

#include <vector>

namespace {
// Jump offsets are one byte wide.
constexpr int MaxAddresses = 200;

// A socket filter sees the datagram from its UDP header on; the IP header
// lies before it.
constexpr quint32 UdpLength = 4;
constexpr quint32 OpCode = 8 + 8; // after the UDP header and "Art-Net\0"
constexpr quint32 Frames = 8 + 14;
constexpr quint32 MinimumLength = Frames + 1;
constexpr quint32 IpSource = quint32(SKF_NET_OFF) + 12;
constexpr quint32 OpTimeCodeReadBigEndian = 0x0097; // 0x9700 is sent low byte first
constexpr quint32 LoopbackFirst = 0x7F000000;
constexpr quint32 LoopbackEnd = 0x80000000;
constexpr quint32 Keep = 0xFFFFFFFF;
constexpr quint32 Drop = 0;

sock_filter loadPacketField(quint16 iSize, quint32 iOffset)
{
    return sock_filter{quint16(BPF_LD | iSize | BPF_ABS), 0, 0, iOffset};
}

// iTrue and iFalse are instruction indices, not offsets.
sock_filter jumpAt(int iHere, quint16 iTest, quint32 iValue, int iTrue, int iFalse)
{
    // BPF counts a jump from the instruction after it, so going from 1 to 2 is offset 0, and a
    // target must lie ahead.
    return sock_filter{quint16(BPF_JMP | iTest | BPF_K), quint8(iTrue - iHere - 1), quint8(iFalse - iHere - 1),
                       iValue};
}
}

bool dropOwnTimeCode(qintptr iSocket, const QList<quint32> &ownAddresses)
{
    if (iSocket < 0 || ownAddresses.size() > MaxAddresses)
        return false;
    const int iAddresses = int(ownAddresses.size());
    // Instructions 0 to 8 are the fixed tests. With two addresses, 9 and 10 compare them, 11 keeps
    // and 12 drops.
    const int iFirstAddress = 9;
    const int iKeep = iFirstAddress + iAddresses;
    const int iDrop = iKeep + 1;
    std::vector<sock_filter> program;
    program.push_back(loadPacketField(BPF_H, UdpLength));
    // A load beyond the end of a packet ends the filter with 0, which drops it; short datagrams go
    // to Keep before that can happen.
    program.push_back(jumpAt(1, BPF_JGE, MinimumLength, 2, iKeep));
    program.push_back(loadPacketField(BPF_H, OpCode));
    program.push_back(jumpAt(3, BPF_JEQ, OpTimeCodeReadBigEndian, 4, iKeep));
    program.push_back(loadPacketField(BPF_B, Frames));
    program.push_back(jumpAt(5, BPF_JEQ, OwnTimeCodeSampledFrame, iKeep, 6));
    program.push_back(loadPacketField(BPF_W, IpSource));
    program.push_back(jumpAt(7, BPF_JGE, LoopbackFirst, 8, iFirstAddress));
    program.push_back(jumpAt(8, BPF_JGE, LoopbackEnd, iFirstAddress, iDrop));
    for (int i = 0; i < iAddresses; ++i) {
        const int iHere = iFirstAddress + i;
        // A miss on the last address lands on iKeep; with no addresses, iFirstAddress is already
        // iKeep.
        program.push_back(jumpAt(iHere, BPF_JEQ, ownAddresses.at(i), iDrop, iHere + 1));
    }
    program.push_back(sock_filter{BPF_RET | BPF_K, 0, 0, Keep});
    program.push_back(sock_filter{BPF_RET | BPF_K, 0, 0, Drop});
    const sock_fprog filter{quint16(program.size()), program.data()};
    return ::setsockopt(int(iSocket), SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) == 0;
}
#else
bool dropOwnTimeCode(qintptr, const QList<quint32> &)
{
    return false;
}
#endif
