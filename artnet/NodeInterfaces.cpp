/*
 * Holds the current interface list and the chosen network under one mutex, and passes what follows
 * from them to the sender. A new list or a new choice goes through followLocked(), which works out
 * the broadcast address and hands it on. The sender's own locks are taken while this mutex is
 * held, so the sender must not call back into this class.
 */
#include "artnet/NodeInterfaces.h"

#include "artnet/ArtnetTimeCodeSender.h"

#include <QMutexLocker>

#include <algorithm>

NodeInterfaces::NodeInterfaces(std::shared_ptr<ArtnetTimeCodeSender> pSender) : pSender(std::move(pSender)) {}

QList<ArtnetInterfaceItem> NodeInterfaces::items() const
{
    QMutexLocker locker(&mutex);
    return list;
}

bool NodeInterfaces::replace(const QList<ArtnetInterfaceItem> &items, ChosenNetwork::Outcome *pOutcome)
{
    QMutexLocker locker(&mutex);
    // An unchanged list leaves *pOutcome untouched, so the caller reads it only after true.
    if (items == list)
        return false;
    list = items;
    // Every network: those whose link is there.
    QList<QHostAddress> broadcasts;
    // Items whose link is down stay in the list, where follow() needs them to tell a gone network.
    for (const ArtnetInterfaceItem &item : std::as_const(list)) {
        if (item.bRunning)
            broadcasts.append(item.entry.broadcast());
    }
    pSender->setBroadcasts(broadcasts);
    const ChosenNetwork::Outcome outcome = followLocked();
    if (pOutcome)
        *pOutcome = outcome;
    return true;
}

ChosenNetwork::Outcome NodeInterfaces::choose(quint32 iNetwork)
{
    QMutexLocker locker(&mutex);
    chosen.choose(iNetwork);
    return followLocked();
}

// The caller holds the mutex; locking again here would deadlock.
ChosenNetwork::Outcome NodeInterfaces::followLocked()
{
    const ChosenNetwork::Outcome outcome = chosen.follow(list);
    pSender->setChosenBroadcast(outcome.broadcast);
    return outcome;
}

QString NodeInterfaces::chosenNetwork() const
{
    QMutexLocker locker(&mutex);
    return chosen.describe();
}

QString NodeInterfaces::goneNetwork() const
{
    QMutexLocker locker(&mutex);
    return chosen.isGone() ? chosen.describe() : QString();
}

bool NodeInterfaces::isOwnAddress(quint32 iAddress) const
{
    if ((iAddress >> 24) == 127)
        return true;
    QMutexLocker locker(&mutex);
    return std::any_of(list.cbegin(), list.cend(), [iAddress](const ArtnetInterfaceItem &item) {
        return item.entry.ip().toIPv4Address() == iAddress;
    });
}

bool NodeInterfaces::isBroadcastAddress(quint32 iAddress) const
{
    if (iAddress == 0xFFFFFFFFu)
        return true;
    QMutexLocker locker(&mutex);
    return std::any_of(list.cbegin(), list.cend(), [iAddress](const ArtnetInterfaceItem &item) {
        return item.entry.broadcast().toIPv4Address() == iAddress;
    });
}

QList<quint32> NodeInterfaces::ownAddresses() const
{
    QMutexLocker locker(&mutex);
    QList<quint32> addresses;
    for (const ArtnetInterfaceItem &item : list)
        addresses.append(item.entry.ip().toIPv4Address());
    return addresses;
}
