#pragma once

#include "artnet/ArtnetTimeCodeTargets.h"
#include "artnet/OwnTimeCodeEchoes.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>

#include <functional>
#include <optional>

// Sends ArtTimeCode from whichever thread computes it. The time code thread
// sends at the frame boundary itself: handing every frame to the node's
// thread would wake a second thread per frame. The node owns the socket and
// lends its descriptor; both hold this object, so either may end first.
class ArtnetTimeCodeSender
{
public:
    using DatagramSink = std::function<void(const QByteArray &datagram, const QHostAddress &destination)>;

    // With a sink, every datagram goes there instead of to a socket.
    explicit ArtnetTimeCodeSender(DatagramSink datagramSink = {});

    // The node's open UDP socket, or -1 before it closes it: a send never
    // uses a descriptor the node has given up.
    void setSocketDescriptor(qintptr iDescriptor);
    // Every network's broadcast address, and the one chosen in the settings
    // (none: all of them).
    void setBroadcasts(const QList<QHostAddress> &all);
    void setChosenBroadcast(std::optional<QHostAddress> chosen);
    bool canSend() const;

    // Safe from any thread. pCode holds frame, seconds, minutes, hours, type.
    // False when nothing could be sent: no socket yet, or the port is held.
    bool send(const uchar *pCode);
    bool sendTo(const uchar *pCode, const QHostAddress &destination);

    // What was sent, for the node to know its own copies coming back.
    OwnTimeCodeEchoes &ownEchoes() { return echoes; }
    // With addresses, send() sends to each of them and not to broadcast.
    ArtnetTimeCodeTargets &timeCodeTargets() { return targets; }

private:
    bool sendLocked(const uchar *pDatagram, const QHostAddress &destination);

    const DatagramSink datagramSink;
    mutable QMutex mutex;
    qintptr iSocket = -1; // guarded by mutex
    QList<QHostAddress> broadcasts; // guarded by mutex
    std::optional<QHostAddress> chosenBroadcast; // guarded by mutex
    OwnTimeCodeEchoes echoes;
    ArtnetTimeCodeTargets targets;
};
