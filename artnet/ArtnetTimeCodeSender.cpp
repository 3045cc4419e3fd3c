#include "artnet/ArtnetTimeCodeSender.h"

#include "artnet/ArtnetPacket.h"

#include <QMutexLocker>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace {
#ifdef Q_OS_WIN
using NativeSocket = SOCKET;
#else
using NativeSocket = int;
#endif
}

ArtnetTimeCodeSender::ArtnetTimeCodeSender(DatagramSink datagramSink) : datagramSink(std::move(datagramSink)) {}

void ArtnetTimeCodeSender::setSocketDescriptor(qintptr iDescriptor)
{
    QMutexLocker locker(&mutex);
    iSocket = iDescriptor;
}

void ArtnetTimeCodeSender::setBroadcasts(const QList<QHostAddress> &all)
{
    QMutexLocker locker(&mutex);
    broadcasts = all;
}

void ArtnetTimeCodeSender::setChosenBroadcast(std::optional<QHostAddress> chosen)
{
    QMutexLocker locker(&mutex);
    chosenBroadcast = std::move(chosen);
}

bool ArtnetTimeCodeSender::canSend() const
{
    QMutexLocker locker(&mutex);
    return datagramSink || iSocket >= 0;
}

bool ArtnetTimeCodeSender::send(const uchar *pCode)
{
    uchar datagram[ArtnetPacket::TimeCodeSize];
    ArtnetPacket::buildTimeCode(pCode, datagram);
    const TimeCode value{pCode[0], pCode[1], pCode[2], pCode[3], pCode[4]};
    const std::shared_ptr<const ArtnetTimeCodeTargets::List> pTargets = targets.current();
    QMutexLocker locker(&mutex);
    if (pTargets) {
        echoes.noteSent(value, pTargets->iCopiesComingBack);
        bool bAllSent = true;
        for (const QHostAddress &target : pTargets->addresses)
            bAllSent = sendLocked(datagram, target) && bAllSent;
        return bAllSent;
    }
    // Every broadcast comes back to the node's socket once.
    echoes.noteSent(value, chosenBroadcast ? 1 : int(broadcasts.size()));
    if (chosenBroadcast)
        return sendLocked(datagram, *chosenBroadcast);
    bool bAllSent = !broadcasts.isEmpty();
    for (const QHostAddress &broadcast : std::as_const(broadcasts))
        bAllSent = sendLocked(datagram, broadcast) && bAllSent;
    return bAllSent;
}

bool ArtnetTimeCodeSender::sendTo(const uchar *pCode, const QHostAddress &destination)
{
    uchar datagram[ArtnetPacket::TimeCodeSize];
    ArtnetPacket::buildTimeCode(pCode, datagram);
    echoes.noteSent(TimeCode{pCode[0], pCode[1], pCode[2], pCode[3], pCode[4]}, 1);
    QMutexLocker locker(&mutex);
    return sendLocked(datagram, destination);
}

bool ArtnetTimeCodeSender::sendLocked(const uchar *pDatagram, const QHostAddress &destination)
{
    if (datagramSink) {
        datagramSink(QByteArray(reinterpret_cast<const char *>(pDatagram), ArtnetPacket::TimeCodeSize), destination);
        return true;
    }
    bool bIpV4 = false;
    const quint32 iDestination = destination.toIPv4Address(&bIpV4);
    if (iSocket < 0 || !bIpV4)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ArtnetPacket::Port);
    address.sin_addr.s_addr = htonl(iDestination);
    // The node's socket is non-blocking: a full send queue drops this frame
    // rather than holding the frame clock.
    const auto iSent = ::sendto(NativeSocket(iSocket), reinterpret_cast<const char *>(pDatagram), ArtnetPacket::TimeCodeSize, 0,
                                reinterpret_cast<const sockaddr *>(&address), sizeof address);
    return iSent == ArtnetPacket::TimeCodeSize;
}
