#include "artnet/ChosenNetwork.h"

namespace {
bool isNoneChosen(quint32 iNetwork)
{
    return iNetwork == 0 || iNetwork == 0xFFFFFFFFu;
}

bool inSubnet(const ArtnetInterfaceItem &item, quint32 iAddress)
{
    return ((iAddress ^ item.entry.ip().toIPv4Address()) & item.entry.netmask().toIPv4Address()) == 0;
}
}

void ChosenNetwork::choose(quint32 iChosen)
{
    if (iChosen == iNetwork)
        return;
    // bGone stays until the next follow(): a gone network that is no longer
    // chosen is no longer gone, and that is a change to tell.
    iNetwork = iChosen;
    bSeen = false;
    sInterfaceName.clear();
}

ChosenNetwork::Outcome ChosenNetwork::follow(const QList<ArtnetInterfaceItem> &items)
{
    Outcome outcome;
    const bool bWasGone = bGone;
    if (!isNoneChosen(iNetwork)) {
        // The first item on the network whose link is there, else the first.
        const ArtnetInterfaceItem *pFound = nullptr;
        for (const ArtnetInterfaceItem &item : items) {
            if (inSubnet(item, iNetwork) && (!pFound || (item.bRunning && !pFound->bRunning)))
                pFound = &item;
        }
        if (pFound) {
            bSeen = true;
            sInterfaceName = pFound->sInterfaceName;
        }
        if (pFound && pFound->bRunning)
            outcome.broadcast = pFound->entry.broadcast();
        else if (bSeen)
            outcome.broadcast = QHostAddress();
        bGone = bSeen && !(pFound && pFound->bRunning);
    } else {
        bGone = false;
    }
    outcome.bGone = bGone;
    outcome.bChanged = bGone != bWasGone;
    return outcome;
}

QString ChosenNetwork::describe() const
{
    const QString sNetwork = QHostAddress(iNetwork).toString();
    return sInterfaceName.isEmpty() ? sNetwork : sNetwork + QStringLiteral(" (") + sInterfaceName + QLatin1Char(')');
}
