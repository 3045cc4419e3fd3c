/*
 * Keeps one connected socket per unicast target and shares it with the time code sender.
 * connectTo() brings the targets in line with a new address list, hands the open sockets to
 * pSender and closes the old ones. Arriving data wakes a notifier that calls read(), while the
 * timer calls look(), which judges each target by its send queue and signals changes. Sockets are
 * closed only in connectTo(), after the sender has its new set.
 */
#include "artnet/UnicastTargets.h"

#include "artnet/ArtnetTimeCodeSender.h"
#include "artnet/PeerSocket.h"

#include <QPair>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace {
// As many as the node reads from its own socket in one turn of the event
// loop; the largest datagram UDP carries.
constexpr int DatagramsPerRead = 64;
constexpr int LargestDatagram = 65535;
}

UnicastTargets::UnicastTargets(std::shared_ptr<ArtnetTimeCodeSender> pSender, QObject *parent)
    : QObject(parent), pSender(std::move(pSender))
{
    pLookTimer = new QTimer(this);
    connect(pLookTimer, &QTimer::timeout, this, &UnicastTargets::look);
}

UnicastTargets::~UnicastTargets()
{
    closeAll();
}

void UnicastTargets::connectTo(const QList<quint32> &addresses, bool bRenew)
{
    QHash<quint32, Target> kept;
    QList<int> closing;
    for (const quint32 iAddress : addresses) {
        // A repeated address would find its target already taken, open a second socket and
        // overwrite the first in kept, leaving that one open for good.
        if (kept.contains(iAddress))
            continue;
        // Taking the entry out leaves in targets just those the new list lacks, which are closed
        // below. An unknown address yields a default Target with socket -1, so it is opened next.
        Target target = targets.take(iAddress);
        if (bRenew || target.iSocket < 0) {
            if (target.iSocket >= 0)
                closing.append(target.iSocket);
            // The notifier must go before its descriptor is closed. The reachability stays in
            // target, so renewing a socket does not forget that a target was silent.
            delete target.pNotifier;
            target.pNotifier = nullptr;
            target.iSocket = PeerSocket::open(iAddress, PeerSocket::Kind::Unicast);
            if (target.iSocket >= 0) {
                target.pNotifier = new QSocketNotifier(target.iSocket, QSocketNotifier::Read, this);
                const int iSocket = target.iSocket;
                connect(target.pNotifier, &QSocketNotifier::activated, this, [this, iSocket] { read(iSocket); });
            }
        }
        kept.insert(iAddress, target);
    }
    for (Target &gone : targets) { // no longer listed
        delete gone.pNotifier;
        if (gone.iSocket >= 0)
            closing.append(gone.iSocket);
    }
    targets = kept;

    QHash<quint32, int> sockets;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        if (it->iSocket >= 0)
            sockets.insert(it.key(), it->iSocket);
    }
    // The sender holds duplicates from here on: the old ones may close.
    pSender->setTargetSockets(sockets);
    for (const int iSocket : std::as_const(closing))
        PeerSocket::close(iSocket);

    // Frames sent before this change must not count as sent since the last look, because a new
    // socket's queue never held them.
    iFramesAtLastLook = pSender->framesSent();
    if (sockets.isEmpty())
        pLookTimer->stop();
    else if (!pLookTimer->isActive())
        pLookTimer->start(iLookMs);
}

void UnicastTargets::closeAll()
{
    // With an empty list every target counts as no longer listed: the sender gets an empty set,
    // the sockets close and the timer stops.
    connectTo({}, false);
}

QStringList UnicastTargets::notAnswering() const
{
    QList<quint32> addresses;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        if (!it->reachability.answers())
            addresses.append(it.key());
    }
    std::sort(addresses.begin(), addresses.end());
    QStringList texts;
    for (const quint32 iAddress : std::as_const(addresses))
        texts.append(QHostAddress(iAddress).toString());
    return texts;
}

void UnicastTargets::read(int iSocket)
{
    buffer.resize(LargestDatagram);
    for (int i = 0; i < DatagramsPerRead; ++i) {
        quint32 iSender = 0;
        const qint64 iRead = PeerSocket::receive(iSocket, buffer.data(), buffer.size(), &iSender);
        if (iRead == -1)
            return;
        // A reported error (-2) emits nothing but uses up a turn, so a run of errors cannot hold
        // the event loop.
        if (iRead >= 0)
            emit receivedDatagram(QByteArray(buffer.constData(), iRead), QHostAddress(iSender));
    }
}

void UnicastTargets::look()
{
    const quint64 iFrames = pSender->framesSent();
    const bool bSentSince = iFrames != iFramesAtLastLook;
    iFramesAtLastLook = iFrames;
    QList<QPair<QString, bool>> changes;
    for (auto it = targets.begin(); it != targets.end(); ++it) {
        if (it->iSocket < 0)
            continue;
        const TargetReachability::Change change
            = it->reachability.look(PeerSocket::queuedBytes(it->iSocket), bSentSince);
        if (change != TargetReachability::Change::None)
            changes.append({QHostAddress(it.key()).toString(), change == TargetReachability::Change::AnswersAgain});
    }
    // Told after the walk: a listener may change the targets.
    for (const QPair<QString, bool> &change : std::as_const(changes))
        emit answeringChanged(change.first, change.second);
}
