/*
 * Turns the free text of the target setting into a checked list of IPv4 addresses, and moves the
 * switch and that text to and from QSettings. Reading and writing leave the text unjudged;
 * effectiveArtnetTargets looks at the switch first and parses only when it is on, so a bad text
 * does no harm while broadcasting. Problems travel inside the returned list, whose addresses are
 * empty whenever it is not valid.
 */
#include "config/ArtnetTargets.h"

#include "base/DottedQuad.h"
#include "base/EchoedText.h"
#include "config/SettingsKeys.h"
#include "config/StoredNumber.h"

#include <QRegularExpression>

namespace {
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Neither 0.0.0.0 nor a multicast address: nothing would arrive.
bool isTarget(quint32 iAddress)
{
    return iAddress != 0 && (iAddress >> 28) != 0xE;
}
}

ArtnetTargetListStruct parseArtnetTargets(const QString &sText)
{
    ArtnetTargetListStruct list;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    const QStringList entries = sText.split(separators, Qt::SkipEmptyParts);
    for (const QString &sEntry : entries) {
        const DottedQuad quad = parseDottedQuad(sEntry);
        if (!quad.isValid() || !isTarget(quad.iAddress)) {
            list.problem = ArtnetTargetListStruct::Problem::BadEntry;
            list.sBadEntry = sEntry;
            if (quad.problem == DottedQuad::Problem::LeadingZero)
                list.sBadEntryReason = leadingZeroText(sEntry);
            list.sError = list.sBadEntryReason.isEmpty()
                              ? QStringLiteral("\"%1\" is no IPv4 address to send to").arg(echoed(sEntry))
                              : list.sBadEntryReason;
            // One bad entry voids the whole list, so the good addresses before it must not stay
            // behind for a caller to send to.
            list.stAddresses.clear();
            return list;
        }
        const QHostAddress address(quad.iAddress);
        // Duplicates are skipped before the limit is tested, so repeating an address in a list
        // that already holds 64 is no error; only a 65th different one is.
        if (list.stAddresses.contains(address))
            continue;
        if (list.stAddresses.size() == MaxArtnetTargets) {
            list.problem = ArtnetTargetListStruct::Problem::TooMany;
            list.sError = QStringLiteral("more than %1 addresses").arg(MaxArtnetTargets);
            list.stAddresses.clear();
            return list;
        }
        list.stAddresses.append(address);
    }
    return list;
}

ArtnetTargetListStruct effectiveArtnetTargets(const ArtnetTargetSettingStruct &stSettings)
{
    if (!stSettings.bTargetsOn)
        return {};
    ArtnetTargetListStruct list = parseArtnetTargets(stSettings.sTargets);
    // An empty text parses as valid, which is wrong only here, with the switch on. Testing
    // isValid() first keeps a BadEntry or TooMany from being overwritten, since those lists are
    // empty too.
    if (list.isValid() && list.stAddresses.isEmpty()) {
        list.problem = ArtnetTargetListStruct::Problem::Empty;
        list.sError = QStringLiteral("no address to send time code to");
    }
    return list;
}

ArtnetTargetSettingStruct ReadArtnetTargetSettings(const QSettings &settings,
                                                   const ArtnetTargetSettingStruct &fallback)
{
    ArtnetTargetSettingStruct stSettings;
    stSettings.bTargetsOn = storedFlag(settings, key(SettingsKey::ArtnetTargetsOn), fallback.bTargetsOn);
    stSettings.sTargets = settings.value(key(SettingsKey::ArtnetTargets), fallback.sTargets).toString();
    return stSettings;
}

void WriteArtnetTargetSettings(QSettings &settings, const ArtnetTargetSettingStruct &stSettings)
{
    settings.setValue(key(SettingsKey::ArtnetTargetsOn), stSettings.bTargetsOn);
    settings.setValue(key(SettingsKey::ArtnetTargets), stSettings.sTargets);
}
