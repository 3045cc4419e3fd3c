/*
 * Loads and saves the OSC remote control's settings. The port is checked in both directions, while
 * the text of allowed senders passes through unparsed.
 */
#include "config/OscSettings.h"

#include "config/SettingsKeys.h"
#include "config/StoredNumber.h"

namespace {
QString key(const char *name)
{
    return QString::fromLatin1(name);
}
}

OscSettingStruct ReadOscSettings(const QSettings &settings, const OscSettingStruct &fallback)
{
    OscSettingStruct stSettings;
    stSettings.bOscEnabled = storedFlag(settings, key(SettingsKey::OscEnabled), fallback.bOscEnabled);
    const std::optional<qint64> iPort = storedNumber(settings, key(SettingsKey::OscPort), fallback.iOscPort);
    // The range is tested on the 64-bit number, before narrowing: 4294975296 would otherwise wrap
    // to 8000 as an int. A stored 0 or 70000 gives the fallback's port, which is not checked
    // itself.
    stSettings.iOscPort = iPort && isOscPort(*iPort) ? int(*iPort) : fallback.iOscPort;
    stSettings.sOscAllowed = settings.value(key(SettingsKey::OscAllowed), fallback.sOscAllowed).toString();
    return stSettings;
}

void WriteOscSettings(QSettings &settings, const OscSettingStruct &stSettings)
{
    settings.setValue(key(SettingsKey::OscEnabled), stSettings.bOscEnabled);
    // A port outside 1 to 65535 is stored as the struct's default, 8000.
    settings.setValue(key(SettingsKey::OscPort),
                      isOscPort(stSettings.iOscPort) ? stSettings.iOscPort : OscSettingStruct().iOscPort);
    settings.setValue(key(SettingsKey::OscAllowed), stSettings.sOscAllowed);
}
