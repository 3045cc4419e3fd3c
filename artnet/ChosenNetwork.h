#pragma once

#include "artnet/ArtnetInterfaces.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

// Where broadcast time code goes while the computer's interfaces change
// under a network chosen in the settings. A chosen network that is there
// gets it at its broadcast address. Once it has been there, its address
// gone or its link down makes it gone: nothing goes out (not to the other
// networks, and not to its broadcast address, which another route would
// carry elsewhere) until it is back. A chosen network that has not been
// there since it was chosen leaves every network chosen, as none chosen
// does.
class ChosenNetwork
{
public:
    // The settings' network address (the interface's address and mask);
    // 0 or 255.255.255.255: none. Choosing another network starts afresh
    // (a gone one is then no longer gone), the same one again changes
    // nothing.
    void choose(quint32 iNetwork);

    struct Outcome
    {
        // Unset: every network's broadcast address; a null address: none.
        std::optional<QHostAddress> broadcast;
        // Whether it is gone now, and whether that changed.
        bool bGone = false;
        bool bChanged = false;
    };
    Outcome follow(const QList<ArtnetInterfaceItem> &items);

    bool isGone() const { return bGone; }
    // "192.168.1.0 (eth0)", the interface it was last seen on.
    QString describe() const;

private:
    quint32 iNetwork = 0;
    bool bSeen = false;
    bool bGone = false;
    QString sInterfaceName;
};
