/*
 * Decides which senders the OSC remote control obeys. parseAllowedSenders turns the setting's text
 * into subnets once, and isAllowedSender tests a sender's address against them. Both lean towards
 * refusing: a single bad entry makes the whole list invalid, and an invalid list, like an empty
 * text, leaves loopback only.
 */
#include "config/OscSenders.h"

#include "base/DottedQuad.h"
#include "base/EchoedText.h"

#include <QRegularExpression>

namespace {
const OscSubnet Loopback(QHostAddress(QStringLiteral("127.0.0.0")), 8);

// Fills *psReason where more is known than "no address".
bool parseEntry(const QString &sEntry, OscSubnet *pSubnet, QString *psReason)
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
    const DottedQuad quad = parseDottedQuad(sAddress);
    if (quad.problem == DottedQuad::Problem::LeadingZero)
        *psReason = leadingZeroText(sAddress);
    if (!quad.isValid())
        return false;
    *pSubnet = OscSubnet(QHostAddress(quad.iAddress), iPrefix);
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
        if (!parseEntry(sEntry, &subnet, &list.sBadEntryReason)) {
            list.sBadEntry = sEntry;
            list.sError = list.sBadEntryReason.isEmpty()
                              ? QStringLiteral("\"%1\" is no IPv4 address or subnet (like 192.168.1.0/24)").arg(echoed(sEntry))
                              : list.sBadEntryReason;
            list.stSubnets.clear();
            return list;
        }
        list.stSubnets.append(subnet);
    }
    // Reached only if no entry was bad, so an empty list here means a text of nothing but
    // separators or nothing at all.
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
