#include "config/ArtnetTargets.h"

#include "config/SettingsKeys.h"
#include "config/StoredNumber.h"

#include <QRegularExpression>

namespace {
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

bool parseTarget(const QString &sEntry, QHostAddress *pAddress)
{
    // Four dotted numbers only, as for the OSC senders: QHostAddress would
    // also take "10.1" or a single number, which nobody means here.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    QHostAddress address;
    if (!dotted.match(sEntry).hasMatch() || !address.setAddress(sEntry)
        || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 iAddress = address.toIPv4Address();
    if (iAddress == 0 || (iAddress >> 28) == 0xE)
        return false;
    *pAddress = address;
    return true;
}
}

ArtnetTargetListStruct parseArtnetTargets(const QString &sText)
{
    ArtnetTargetListStruct list;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    const QStringList entries = sText.split(separators, Qt::SkipEmptyParts);
    for (const QString &sEntry : entries) {
        QHostAddress address;
        if (!parseTarget(sEntry, &address)) {
            list.problem = ArtnetTargetListStruct::Problem::BadEntry;
            list.sBadEntry = sEntry;
            list.sError = QStringLiteral("\"%1\" is no IPv4 address to send to").arg(sEntry);
            list.stAddresses.clear();
            return list;
        }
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
