#pragma once

#include <QList>
#include <QNetworkAddressEntry>
#include <QString>

#include <functional>

// One usable IPv4 address of the machine.
struct ArtnetInterfaceItem
{
    QNetworkAddressEntry entry;
    QString sMacAddress;
    QString sInterfaceName;
    // The interface is up and has its link (a cable, a peer): what is sent
    // there can arrive.
    bool bRunning = true;

    bool operator==(const ArtnetInterfaceItem &other) const
    {
        return entry == other.entry && sMacAddress == other.sMacAddress && sInterfaceName == other.sInterfaceName
               && bRunning == other.bRunning;
    }
    bool operator!=(const ArtnetInterfaceItem &other) const { return !(*this == other); }
};

// One operating-system interface as discovery sees it. Discovery reads only
// this, so tests can hand it any machine they like.
struct ArtnetInterfaceSource
{
    QString sHumanReadableName;
    QString sHardwareAddress;
    QList<QNetworkAddressEntry> addressEntries;
    bool bRunning = true;
};

// The machine's interfaces, in the operating system's order.
QList<ArtnetInterfaceSource> systemInterfaceSources();

// Every usable IPv4 address, in discovery order; never empty (a loopback
// item stands in when nothing else is usable). pLog, when set, receives the
// verbose lines.
QList<ArtnetInterfaceItem> discoverInterfaces(const QList<ArtnetInterfaceSource> &sources,
                                              const std::function<void(const QString &)> &pLog = {});

// Index of the first item whose subnet contains the IPv4 address iAddress, or -1.
int findInterfaceForAddress(const QList<ArtnetInterfaceItem> &items, quint32 iAddress);

// A source no real poller has: 0.0.0.0, a multicast or limited broadcast
// address, or a subnet's network or broadcast address; a reply to it would go
// to a whole subnet. The node's own addresses stay answered: a controller on
// the same machine polls from them, and a reply there reaches only this host.
bool isForgedSourceAddress(const QList<ArtnetInterfaceItem> &items, quint32 iAddress);

// sNetwork as a dotted quad (parseDottedQuad); text that is none counts as 0.
quint32 parseIpV4(const QString &sNetwork);
