/*
 * Turns the system's network interfaces into a list of usable IPv4 addresses and answers questions
 * about other addresses from that list. systemInterfaceSources() takes a snapshot,
 * discoverInterfaces() filters it, and the address tests get the filtered list as an argument.
 * Nothing is remembered between calls, so a caller that wants to follow changes runs the first two
 * steps again.
 */
#include "artnet/ArtnetInterfaces.h"

#include "base/DottedQuad.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>

namespace {
const QString NoMacAddress = QStringLiteral("00:00:00:00:00:00");
}

QList<ArtnetInterfaceSource> systemInterfaceSources()
{
    QList<ArtnetInterfaceSource> sources;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = networkInterface.flags();
        // An interface that is down or without link is listed too, with bRunning false.
        // discoverInterfaces() passes the flag on and does not filter by it.
        sources.append({networkInterface.humanReadableName(), networkInterface.hardwareAddress(),
                        networkInterface.addressEntries(),
                        flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)});
    }
    return sources;
}

QList<ArtnetInterfaceItem> discoverInterfaces(const QList<ArtnetInterfaceSource> &sources,
                                              const std::function<void(const QString &)> &pLog)
{
    // Calling an empty std::function throws, and pLog is empty by default.
    auto log = [&pLog](const QString &sLine) {
        if (pLog)
            pLog(sLine);
    };

    QList<ArtnetInterfaceItem> items;
    QNetworkAddressEntry remembered;
    remembered.setIp(QHostAddress(quint32(0)));
    bool bRemembered = false;

    for (const ArtnetInterfaceSource &source : sources) {
        for (const QNetworkAddressEntry &entry : source.addressEntries) {
            const QHostAddress addr = entry.ip();
            if (addr.protocol() == QAbstractSocket::IPv6Protocol) {
                log(QStringLiteral("found IpV6 - ") + addr.toString() + QStringLiteral(" dont' use it"));
                continue;
            }
            if (addr.protocol() != QAbstractSocket::IPv4Protocol) {
                log(QStringLiteral("found unknown Ip - ") + addr.toString() + QStringLiteral(" dont' use it"));
                continue;
            }
            if (addr.isNull()) {
                log(QStringLiteral("addr.isNull() found, is invalid, do not use it"));
                continue;
            }
            const quint32 iAddress = addr.toIPv4Address();
            if (iAddress == 0x7F000001u) {
                remembered = entry;
                bRemembered = true;
                log(QStringLiteral("found IpV4 - ") + addr.toString() + QStringLiteral(" memory for later"));
                continue;
            }
            if (iAddress == 0xFFFFFFFFu || iAddress == 0) {
                log(QStringLiteral("found IpV4 - ") + addr.toString() + QStringLiteral(" do not use it"));
                continue;
            }
            const QString sSummary = QStringLiteral("found IpV4 - %1  Mask: %2 Broad: %3")
                                         .arg(addr.toString(), entry.netmask().toString(),
                                              entry.broadcast().toString());
            // A zero mask would make findInterfaceForAddress() match whatever address it is given,
            // because no bit would be left to compare.
            if (entry.netmask().toIPv4Address() == 0) {
                log(sSummary + QStringLiteral("don't add because invalid netmask"));
                continue;
            }
            // An entry without a broadcast address also gives 0 here and is left out.
            if (entry.broadcast().toIPv4Address() == 0) {
                log(sSummary + QStringLiteral("don't add because invalid broadcast"));
                continue;
            }
            // No test for address 0 here: 0.0.0.0 was skipped above.
            ArtnetInterfaceItem item;
            item.entry = entry;
            item.sMacAddress = source.sHardwareAddress.isEmpty() ? NoMacAddress : source.sHardwareAddress;
            item.sInterfaceName = source.sHumanReadableName;
            item.bRunning = source.bRunning;
            items.append(item);
            log(sSummary + QStringLiteral(" add to send/receive list with ") + item.sMacAddress
                + QStringLiteral(" on ") + item.sInterfaceName);
        }
    }

    // Callers may rely on at least one item. Both branches end with the same mask and broadcast
    // address, whatever the system reported for 127.0.0.1.
    if (items.isEmpty()) {
        ArtnetInterfaceItem item;
        if (bRemembered) {
            item.entry = remembered;
            log(QStringLiteral("found IpV4 - ") + remembered.ip().toString() + QStringLiteral(" broadcast ")
                + remembered.broadcast().toString() + QStringLiteral(" netmask ")
                + remembered.netmask().toString() + QStringLiteral(" do not use it\n"));
        } else {
            item.entry.setIp(QHostAddress(QHostAddress::LocalHost));
        }
        // setNetmask() accepts only a mask of the same protocol as the entry's address, so the
        // address has to be set first.
        item.entry.setNetmask(QHostAddress(QStringLiteral("255.0.0.0")));
        item.entry.setBroadcast(QHostAddress(QStringLiteral("127.255.255.255")));
        item.sMacAddress = NoMacAddress;
        item.sInterfaceName = QCoreApplication::translate("artnet", "lo");
        items.append(item);
    }
    return items;
}

int findInterfaceForAddress(const QList<ArtnetInterfaceItem> &items, quint32 iAddress)
{
    for (int i = 0; i < items.size(); ++i) {
        const quint32 iItem = items.at(i).entry.ip().toIPv4Address();
        const quint32 iMask = items.at(i).entry.netmask().toIPv4Address();
        if (((iAddress ^ iItem) & iMask) == 0)
            return i;
    }
    return -1;
}

quint32 parseIpV4(const QString &sNetwork)
{
    return parseDottedQuad(sNetwork).iAddress;
}

bool isForgedSourceAddress(const QList<ArtnetInterfaceItem> &items, quint32 iAddress)
{
    if (iAddress == 0 || iAddress == 0xFFFFFFFFu || (iAddress >> 28) == 0xE)
        return true;
    for (const ArtnetInterfaceItem &item : items) {
        const quint32 iIp = item.entry.ip().toIPv4Address();
        const quint32 iMask = item.entry.netmask().toIPv4Address();
        // A /31 or /32 has no network or broadcast address of its own: what
        // the system reports as its broadcast is the peer, or this computer.
        if (iMask >= 0xFFFFFFFEu)
            continue;
        // The reported broadcast address is compared by itself, since it can be set to something
        // other than the mask implies.
        if (iAddress == item.entry.broadcast().toIPv4Address())
            return true;
        if (((iAddress & ~iMask) == 0 || (iAddress | iMask) == 0xFFFFFFFFu) && (iAddress & iMask) == (iIp & iMask))
            return true;
    }
    return false;
}
