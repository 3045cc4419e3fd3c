#pragma once

#include "artnet/TargetReachability.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class ArtnetTimeCodeSender;
class QSocketNotifier;
class QTimer;

// The node's sockets for its unicast time code targets, one per target
// (PeerSocket): each takes what its target sends to this computer, which
// the node reads through receivedDatagram(), and the sender sends the
// target's time code through it. About once a second it looks at each
// target's send queue and says when a target stops answering on the network
// and when it answers again. Lives in the node's thread.
class UnicastTargets : public QObject
{
    Q_OBJECT
public:
    UnicastTargets(std::shared_ptr<ArtnetTimeCodeSender> pSender, QObject *parent);
    ~UnicastTargets() override;

    // A socket for each address (IPv4, host order): those already open stay
    // unless bRenew (the computer's addresses changed, and a socket keeps
    // the source address it was connected from), those of addresses no
    // longer listed are closed. A target that keeps its address keeps what
    // is known of it.
    void connectTo(const QList<quint32> &addresses, bool bRenew);
    void closeAll();

    // The targets that do not answer on the network, as dotted text.
    QStringList notAnswering() const;

    // A test may look more often.
    int iLookMs = 1000;

signals:
    void receivedDatagram(QByteArray datagram, QHostAddress sender);
    void answeringChanged(QString sAddress, bool bAnswers);

private:
    struct Target
    {
        int iSocket = -1;
        QSocketNotifier *pNotifier = nullptr;
        TargetReachability reachability;
    };
    void read(int iSocket);
    void look();

    const std::shared_ptr<ArtnetTimeCodeSender> pSender;
    QHash<quint32, Target> targets;
    QTimer *pLookTimer = nullptr;
    quint64 iFramesAtLastLook = 0;
    QByteArray buffer;
};
