#include "config/OscSenders.h"

#include <QRegularExpression>

namespace {
const OscSubnet Loopback(QHostAddress(QStringLiteral("127.0.0.0")), 8);

bool parseEntry(const QString &sEntry, OscSubnet *pSubnet)
{
    const qsizetype iSlash = sEntry.indexOf(QLatin1Char('/'));
    const QString sAddress = iSlash < 0 ? sEntry : sEntry.left(iSlash);
    int iPrefix = 32;
    if (iSlash >= 0) {
        const QString sPrefix = sEntry.mid(iSlash + 1);
        bool bOk = false;
        iPrefix = sPrefix.toInt(&bOk);
        if (!bOk || sPrefix.startsWith(QLatin1Char('+')) || iPrefix < 0 || iPrefix > 32)
            return false;
    }
    // Four dotted numbers only: QHostAddress would also take "10.1" or a
    // single number, which nobody means in a list of senders.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    QHostAddress address;
    if (!dotted.match(sAddress).hasMatch() || !address.setAddress(sAddress)
        || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    *pSubnet = OscSubnet(address, iPrefix);
    return true;
}
}

OscSenderListStruct parseAllowedSenders(const QString &sText)
{
    OscSenderListStruct list;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    const QStringList entries = sText.split(separators, Qt::SkipEmptyParts);
    for (const QString &sEntry : entries) {
        OscSubnet subnet;
        if (!parseEntry(sEntry, &subnet)) {
            list.sBadEntry = sEntry;
            list.sError = QStringLiteral("\"%1\" is no IPv4 address or subnet (like 192.168.1.0/24)").arg(sEntry);
            list.stSubnets.clear();
            return list;
        }
        list.stSubnets.append(subnet);
    }
    if (list.stSubnets.isEmpty())
        list.stSubnets.append(Loopback);
    list.bValid = true;
    return list;
}

bool isAllowedSender(const OscSenderListStruct &stList, const QHostAddress &sender)
{
    bool bIsIPv4 = false;
    const QHostAddress address(sender.toIPv4Address(&bIsIPv4));
    if (!bIsIPv4)
        return false;
    if (!stList.bValid)
        return address.isInSubnet(Loopback);
    for (const OscSubnet &subnet : stList.stSubnets) {
        if (address.isInSubnet(subnet))
            return true;
    }
    return false;
}
