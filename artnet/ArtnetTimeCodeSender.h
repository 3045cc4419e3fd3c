#pragma once

#include "artnet/OwnTimeCodeEchoes.h"
#include "base/TimeCodeSink.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// The Art-Net time code output: one ArtTimeCode per frame to the broadcast
// address of the chosen network, or of every network, or to each of a list
// of addresses instead. As the calculator's
// first sink it sends from the calculator's thread the moment the frame
// begins: handing every frame to the node's thread would wake a second
// thread per frame.
//
// It sends through a descriptor of its own onto the node's socket (a
// duplicate where the system has them): the datagrams leave from port 6454
// as the node's do, a second socket bound there would take unicast polls
// away from the node, and the node's close never pulls the descriptor from
// under a send. To a broadcast address it sends, where the system lets it,
// through a socket of its own connected there (PeerSocket), which keeps the
// route and takes no datagram from anyone. To a target elsewhere it sends
// through the node's socket for that target (PeerSocket too, whose datagrams
// the node reads), so that a target that never answers fills only its own
// send queue. The node and the calculator both hold this object, so either
// may end first.
class ArtnetTimeCodeSender : public TimeCodeSink
{
public:
    using DatagramSink = std::function<void(const QByteArray &datagram, const QHostAddress &destination)>;

    // With a sink, every datagram goes there instead of to a socket.
    explicit ArtnetTimeCodeSender(DatagramSink datagramSink = {});
    ~ArtnetTimeCodeSender() override;
    ArtnetTimeCodeSender(const ArtnetTimeCodeSender &) = delete;
    ArtnetTimeCodeSender &operator=(const ArtnetTimeCodeSender &) = delete;

    // The node's open UDP socket, or -1 before the node closes it. The
    // sender keeps a duplicate, closed at the next call and at its end;
    // where it cannot make one it borrows the node's.
    void setSocketDescriptor(qintptr iDescriptor);
    // Every network's broadcast address, and the one chosen in the settings
    // (none: all of them; a null address: the chosen network is gone, and
    // nothing goes out).
    void setBroadcasts(const QList<QHostAddress> &all);
    void setChosenBroadcast(std::optional<QHostAddress> chosen);
    // With addresses, each frame goes once to each of them and to no
    // broadcast address; none: broadcast again. iCopiesComingBack: how many
    // of one frame's datagrams come back to the node's socket (those to this
    // computer or to a broadcast address).
    void setTargets(const QList<QHostAddress> &addresses, int iCopiesComingBack);
    // The node's socket for each target that has one (IPv4 in host order to
    // descriptor), used while the node's socket is open; the sender keeps
    // duplicates, so the node closes its own once this has returned. A
    // target without one goes through the node's socket.
    void setTargetSockets(const QHash<quint32, int> &sockets);
    bool canSend() const;

    // Whether frames go out: Art-Net sending switched on. Off at first.
    void setEnabled(bool bOn) { bEnabled.store(bOn, std::memory_order_relaxed); }
    bool isEnabled() const { return bEnabled.load(std::memory_order_relaxed); }

    // Safe from any thread; never waits on the network (a full send queue
    // drops the datagram). False when not every destination got it: no
    // socket yet, the port is held, or the send failed.
    bool send(const TimeCode &value);
    bool sendTo(const TimeCode &value, const QHostAddress &destination);

    // As the calculator's sink: sends while enabled. A frame that could not
    // go out is dropped and counted, never retried.
    void frame(const FrameTick &tick) override;
    // Frames dropped while enabled.
    quint64 droppedFrames() const { return iDroppedFrames.load(std::memory_order_relaxed); }
    // Calls of send(), whether or not every destination took the frame.
    quint64 framesSent() const { return iFramesSent.load(std::memory_order_relaxed); }

    // What was sent, for the node to know its own copies coming back.
    OwnTimeCodeEchoes &ownEchoes() { return echoes; }

private:
    // IPv4 destinations in host order; a destination that is not IPv4 can
    // never be sent to and makes every send report a failure.
    struct Destinations
    {
        Destinations() = default;
        Destinations(Destinations &&other) noexcept;
        Destinations &operator=(Destinations &&other) noexcept;
        ~Destinations();

        std::vector<quint32> addresses;
        // Per address, a socket of its own connected there (owned), or -1:
        // the broadcast addresses' own, or a duplicate of the node's for a
        // target.
        std::vector<int> connected;
        bool bUnreachable = false;
        int iCopiesComingBack = 0;
    };
    static Destinations destinationsFor(const QList<QHostAddress> &addresses);
    // Built outside the lock, swapped in under it: the sending thread never
    // waits for more than a swap.
    void installDestinations();
    // Connects a socket from port 6454 to each broadcast address while the
    // node's socket is open, and none otherwise or where that fails.
    void connectBroadcasts(Destinations &installed) const;
    // Duplicates the node's socket for each target that has one.
    void useTargetSockets(Destinations &installed) const;
    bool sendLocked(const uchar *pDatagram, std::size_t iIndex);
    bool sendToLocked(const uchar *pDatagram, quint32 iDestination);

    const DatagramSink datagramSink;
    std::atomic<bool> bEnabled{false};
    std::atomic<quint64> iDroppedFrames{0};
    std::atomic<quint64> iFramesSent{0};

    // Configuration, from any thread.
    QMutex configurationMutex;
    QList<QHostAddress> broadcasts; // guarded by configurationMutex
    std::optional<QHostAddress> chosenBroadcast; // guarded by configurationMutex
    QList<QHostAddress> targets; // guarded by configurationMutex
    int iTargetCopiesComingBack = 0; // guarded by configurationMutex
    QHash<quint32, int> targetSockets; // the node's; guarded by configurationMutex
    bool bNodeSocketOpen = false; // guarded by configurationMutex

    // What a send reads.
    mutable QMutex mutex;
    qintptr iSocket = -1; // guarded by mutex
    bool bOwnsSocket = false; // a duplicate of the node's, else borrowed; guarded by mutex
    Destinations destinations; // guarded by mutex

    OwnTimeCodeEchoes echoes;
};
