// Feeds arbitrary datagrams through the node's receive path and the packet
// readers. Byte 0 of an input steers the node (verbose, answering polls,
// sender, universe); the rest is the datagram. The node opens its socket and
// may answer polls, so run this only inside scripts/netns.sh.
#include "artnet/ArtnetPacket.h"
#include "artnet/ArtnetNode.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
struct Nodes
{
    Nodes()
    {
        static int argc = 1;
        static char name[] = "fuzz_artnet_receive";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        quiet = makeNode(false);
        verbose = makeNode(true);
    }

    static artnet *makeNode(bool bVerbose)
    {
        auto *node = new artnet(bVerbose);
        node->setAnswerPoll(true);
        node->setDmxInUniverse(255);
        uchar buffer[1];
        quint16 iLength = 1;
        node->getDmxIn(buffer, &iLength); // activates DMX input
        return node;
    }

    QCoreApplication *app;
    artnet *quiet;
    artnet *verbose;
};

const char *const Senders[] = {"192.168.1.20", "10.20.1.1", "127.0.0.1", "172.16.0.1"};

void checkReaders(const char *pData, size_t iSize, quint32 iUniverse)
{
    quint16 iOpCode = 0;
    if (ArtnetPacket::classify(pData, qsizetype(iSize), &iOpCode) && iSize < ArtnetPacket::MinimumSize)
        std::abort();
    const uchar *pDmx = nullptr;
    quint16 iLength = 0;
    if (ArtnetPacket::readDmx(pData, qsizetype(iSize), iUniverse, &pDmx, &iLength)
        == ArtnetPacket::DmxResult::Accepted) {
        const auto *pEnd = reinterpret_cast<const uchar *>(pData) + iSize;
        if (iLength > ArtnetPacket::DmxMaxChannels || pDmx + iLength > pEnd)
            std::abort();
        volatile uchar sum = 0;
        for (quint16 i = 0; i < iLength; ++i)
            sum = uchar(sum + pDmx[i]);
    }
    [[maybe_unused]] volatile const quint8 hour = ArtnetPacket::readTimeCode(pData, qsizetype(iSize)).Hour;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Nodes nodes;
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    const char *pDatagram = reinterpret_cast<const char *>(data + 1);
    const size_t iSize = size - 1;

    artnet *node = (control & 1) ? nodes.verbose : nodes.quiet;
    node->setAnswerPoll(control & 2);
    quint32 iUniverse = 255;
    if ((control & 0x10) && iSize >= 16)
        iUniverse = uchar(pDatagram[14]) | (uchar(pDatagram[15]) << 8); // a frame for the node
    else if (control & 0x20)
        iUniverse = 0x10000 + control; // refused: the universe stays
    node->setDmxInUniverse(iUniverse);

    checkReaders(pDatagram, iSize, iUniverse);
    // fromRawData keeps the exact bounds, so any read past the datagram is caught.
    node->handlePacket(QByteArray::fromRawData(pDatagram, qsizetype(iSize)),
                       QHostAddress(QString::fromLatin1(Senders[(control >> 2) & 3])));

    // Hand-out never writes more than asked for.
    const quint16 iAsked = quint16((control >> 6) == 3 ? 600 : (control >> 6) * 7 + 1);
    std::vector<uchar> buffer(iAsked);
    quint16 iLength = iAsked;
    if (node->getDmxIn(buffer.data(), &iLength) && iLength > iAsked)
        std::abort();
    return 0;
}
