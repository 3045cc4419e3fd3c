#include "artnet/ArtnetTimeCodeSender.h"

#include "artnet/ArtnetPacket.h"
#include "artnet/PeerSocket.h"

#include <QMutexLocker>

#include <cerrno>

#include <utility>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_WIN
using NativeSocket = SOCKET;
constexpr int SendFlags = 0;

// Windows has no plain duplicate of a socket: the node's own is borrowed,
// and the node clears it here before it closes it.
qintptr duplicateOf(qintptr)
{
    return -1;
}
void closeDescriptor(qintptr) {}
bool isQueueFull()
{
    return false;
}
#else
using NativeSocket = int;
// The node's socket is non-blocking already; this holds for every send
// whatever the node does with its flags.
#if defined(MSG_DONTWAIT) && defined(MSG_NOSIGNAL)
constexpr int SendFlags = MSG_DONTWAIT | MSG_NOSIGNAL;
#elif defined(MSG_DONTWAIT)
constexpr int SendFlags = MSG_DONTWAIT;
#else
constexpr int SendFlags = 0;
#endif

qintptr duplicateOf(qintptr iDescriptor)
{
    return ::fcntl(int(iDescriptor), F_DUPFD_CLOEXEC, 0);
}
void closeDescriptor(qintptr iDescriptor)
{
    ::close(int(iDescriptor));
}

bool isQueueFull()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS;
}
#endif
}

ArtnetTimeCodeSender::Destinations::Destinations(Destinations &&other) noexcept
    : addresses(std::move(other.addresses)), connected(std::move(other.connected)),
      bUnreachable(other.bUnreachable), iCopiesComingBack(other.iCopiesComingBack)
{
    other.connected.clear();
}

ArtnetTimeCodeSender::Destinations &ArtnetTimeCodeSender::Destinations::operator=(Destinations &&other) noexcept
{
    std::swap(addresses, other.addresses);
    std::swap(connected, other.connected);
    std::swap(bUnreachable, other.bUnreachable);
    std::swap(iCopiesComingBack, other.iCopiesComingBack);
    return *this;
}

ArtnetTimeCodeSender::Destinations::~Destinations()
{
    for (const int iFd : connected)
        PeerSocket::close(iFd);
}

ArtnetTimeCodeSender::ArtnetTimeCodeSender(DatagramSink datagramSink) : datagramSink(std::move(datagramSink)) {}

ArtnetTimeCodeSender::~ArtnetTimeCodeSender()
{
    if (bOwnsSocket)
        closeDescriptor(iSocket);
}

void ArtnetTimeCodeSender::setSocketDescriptor(qintptr iDescriptor)
{
    qintptr iNew = iDescriptor < 0 ? -1 : duplicateOf(iDescriptor);
    bool bOwnsNew = iNew >= 0;
    // Without a duplicate (none here, or no descriptor left) the node's own
    // is borrowed: the node clears it here before it closes it.
    if (!bOwnsNew)
        iNew = iDescriptor;
    QMutexLocker configuration(&configurationMutex);
    {
        QMutexLocker locker(&mutex);
        std::swap(iSocket, iNew);
        std::swap(bOwnsSocket, bOwnsNew);
    }
    if (bOwnsNew)
        closeDescriptor(iNew);
    // The connected sockets live while the node's does, so that they never
    // hold port 6454 against a node that binds it anew.
    bNodeSocketOpen = iDescriptor >= 0;
    installDestinations();
}

void ArtnetTimeCodeSender::setBroadcasts(const QList<QHostAddress> &all)
{
    QMutexLocker locker(&configurationMutex);
    broadcasts = all;
    installDestinations();
}

void ArtnetTimeCodeSender::setChosenBroadcast(std::optional<QHostAddress> chosen)
{
    QMutexLocker locker(&configurationMutex);
    chosenBroadcast = std::move(chosen);
    installDestinations();
}

ArtnetTimeCodeSender::Destinations ArtnetTimeCodeSender::destinationsFor(const QList<QHostAddress> &addresses)
{
    Destinations result;
    result.addresses.reserve(size_t(addresses.size()));
    for (const QHostAddress &address : addresses) {
        bool bIpV4 = false;
        const quint32 iAddress = address.toIPv4Address(&bIpV4);
        if (bIpV4)
            result.addresses.push_back(iAddress);
        else
            result.bUnreachable = true;
    }
    return result;
}

void ArtnetTimeCodeSender::setTargets(const QList<QHostAddress> &addresses, int iCopiesComingBack)
{
    QMutexLocker locker(&configurationMutex);
    targets = addresses;
    iTargetCopiesComingBack = iCopiesComingBack;
    installDestinations();
}

void ArtnetTimeCodeSender::setTargetSockets(const QHash<quint32, int> &sockets)
{
    QMutexLocker locker(&configurationMutex);
    targetSockets = sockets;
    installDestinations();
}

void ArtnetTimeCodeSender::installDestinations()
{
    Destinations installed;
    if (!targets.isEmpty()) {
        installed = destinationsFor(targets);
        installed.iCopiesComingBack = iTargetCopiesComingBack;
        useTargetSockets(installed);
    } else {
        installed = destinationsFor(chosenBroadcast ? QList<QHostAddress>{*chosenBroadcast} : broadcasts);
        // Every broadcast comes back to the node's socket once.
        installed.iCopiesComingBack = int(installed.addresses.size());
        connectBroadcasts(installed);
    }
    installed.connected.resize(installed.addresses.size(), -1);
    {
        QMutexLocker locker(&mutex);
        std::swap(destinations, installed);
    }
    // The old list and its sockets are closed here, outside the lock.
}

void ArtnetTimeCodeSender::connectBroadcasts(Destinations &installed) const
{
    if (datagramSink || !bNodeSocketOpen)
        return;
    installed.connected.reserve(installed.addresses.size());
    for (const quint32 iAddress : installed.addresses)
        installed.connected.push_back(PeerSocket::open(iAddress, PeerSocket::Kind::Broadcast));
}

void ArtnetTimeCodeSender::useTargetSockets(Destinations &installed) const
{
    if (datagramSink || !bNodeSocketOpen)
        return;
    installed.connected.reserve(installed.addresses.size());
    for (const quint32 iAddress : installed.addresses) {
        const auto found = targetSockets.constFind(iAddress);
        installed.connected.push_back(found == targetSockets.cend() ? -1 : int(duplicateOf(*found)));
    }
}

bool ArtnetTimeCodeSender::canSend() const
{
    QMutexLocker locker(&mutex);
    return datagramSink || iSocket >= 0;
}

bool ArtnetTimeCodeSender::send(const TimeCode &value)
{
    uchar datagram[ArtnetPacket::TimeCodeSize];
    ArtnetPacket::buildTimeCode(value, datagram);
    iFramesSent.fetch_add(1, std::memory_order_relaxed);
    QMutexLocker locker(&mutex);
    // Before the datagrams leave: no copy may come back before it is known.
    echoes.noteSent(value, destinations.iCopiesComingBack);
    bool bAllSent = !destinations.addresses.empty() && !destinations.bUnreachable;
    for (std::size_t i = 0; i < destinations.addresses.size(); ++i)
        bAllSent = sendLocked(datagram, i) && bAllSent;
    return bAllSent;
}

bool ArtnetTimeCodeSender::sendTo(const TimeCode &value, const QHostAddress &destination)
{
    bool bIpV4 = false;
    const quint32 iDestination = destination.toIPv4Address(&bIpV4);
    if (!bIpV4)
        return false;
    uchar datagram[ArtnetPacket::TimeCodeSize];
    ArtnetPacket::buildTimeCode(value, datagram);
    echoes.noteSent(value, 1);
    QMutexLocker locker(&mutex);
    return sendToLocked(datagram, iDestination);
}

void ArtnetTimeCodeSender::frame(const FrameTick &tick)
{
    if (isEnabled() && !send(tick.value))
        iDroppedFrames.fetch_add(1, std::memory_order_relaxed);
}

bool ArtnetTimeCodeSender::sendLocked(const uchar *pDatagram, std::size_t iIndex)
{
    int &iConnected = destinations.connected[iIndex];
    if (iConnected >= 0 && !datagramSink && iSocket >= 0) {
        const auto sendConnected = [&] {
            return ::send(NativeSocket(iConnected), reinterpret_cast<const char *>(pDatagram),
                          ArtnetPacket::TimeCodeSize, SendFlags)
                   == ArtnetPacket::TimeCodeSize;
        };
        if (sendConnected())
            return true;
        // A full send queue drops this frame, as below.
        if (isQueueFull())
            return false;
        // A connected socket reports what came back for an earlier datagram
        // (a peer where nothing listens on the port) in place of this send,
        // once: the second try sends.
        if (sendConnected())
            return true;
        // It keeps the source address it was connected from: when that
        // address has gone, this frame and every later one go through the
        // node's socket, which picks the source for each datagram.
        PeerSocket::close(iConnected);
        iConnected = -1;
    }
    return sendToLocked(pDatagram, destinations.addresses[iIndex]);
}

bool ArtnetTimeCodeSender::sendToLocked(const uchar *pDatagram, quint32 iDestination)
{
    if (datagramSink) {
        datagramSink(QByteArray(reinterpret_cast<const char *>(pDatagram), ArtnetPacket::TimeCodeSize),
                     QHostAddress(iDestination));
        return true;
    }
    if (iSocket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ArtnetPacket::Port);
    address.sin_addr.s_addr = htonl(iDestination);
    // A full send queue drops this frame rather than holding the frame clock.
    const auto iSent = ::sendto(NativeSocket(iSocket), reinterpret_cast<const char *>(pDatagram),
                                ArtnetPacket::TimeCodeSize, SendFlags, reinterpret_cast<const sockaddr *>(&address),
                                sizeof address);
    return iSent == ArtnetPacket::TimeCodeSize;
}
