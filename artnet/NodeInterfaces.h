#pragma once

#include "artnet/ArtnetInterfaces.h"
#include "artnet/ChosenNetwork.h"

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class ArtnetTimeCodeSender;

// The node's view of the computer's interfaces, safe from any thread: the
// list that discovery made last, and the network chosen for broadcast time
// code. Every change reaches the sender's broadcast addresses under the same
// lock, so two threads changing it never leave the sender an older choice.
class NodeInterfaces
{
public:
    explicit NodeInterfaces(std::shared_ptr<ArtnetTimeCodeSender> pSender);

    QList<ArtnetInterfaceItem> items() const;
    // A new list from discovery; false, and nothing done, when it is the
    // same as before.
    bool replace(const QList<ArtnetInterfaceItem> &items, ChosenNetwork::Outcome *pOutcome);
    // The settings' network (see ChosenNetwork).
    ChosenNetwork::Outcome choose(quint32 iNetwork);
    QString chosenNetwork() const;
    // The chosen network while it is gone, else empty.
    QString goneNetwork() const;

    // 127.0.0.0/8 or an item's address.
    bool isOwnAddress(quint32 iAddress) const;
    // 255.255.255.255 or an item's broadcast address.
    bool isBroadcastAddress(quint32 iAddress) const;
    QList<quint32> ownAddresses() const;

private:
    ChosenNetwork::Outcome followLocked();

    const std::shared_ptr<ArtnetTimeCodeSender> pSender;
    mutable QMutex mutex;
    QList<ArtnetInterfaceItem> list; // guarded by mutex
    ChosenNetwork chosen; // guarded by mutex
};
