/*
 * Loads and saves the LTC output's settings. Reading replaces missing or unusable numbers by the
 * fallback's and then limits them to what LtcSignal allows, whereas writing stores the fields as
 * they are, so the limits take effect on the next read.
 */
#include "config/LtcSettings.h"

#include "config/SettingsKeys.h"
#include "config/StoredNumber.h"

#include <cmath>

namespace {
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

double storedDouble(const QSettings &settings, const char *name, double fallback)
{
    const QVariant value = settings.value(key(name));
    if (!value.isValid())
        return fallback;
    bool bOk = false;
    const double number = value.toDouble(&bOk);
    return bOk && std::isfinite(number) ? number : fallback;
}
} // namespace

LtcSettingStruct ReadLtcSettings(const QSettings &settings, const LtcSettingStruct &fallback)
{
    LtcSettingStruct stSettings;
    stSettings.bLtcEnabled = storedFlag(settings, key(SettingsKey::LtcEnabled), fallback.bLtcEnabled);
    stSettings.sLtcJackConnections =
        settings.value(key(SettingsKey::LtcJackConnections), fallback.sLtcJackConnections).toString();
    // Both numbers pass through one LtcSignal so that its clamped() alone sets the ranges.
    // Fallback values take the same way and are limited as well.
    const LtcSignal signal{storedDouble(settings, SettingsKey::LtcLevelDbfs, fallback.dLtcLevelDbfs),
                           storedDouble(settings, SettingsKey::LtcRiseTimeMicros, fallback.dLtcRiseTimeMicros)};
    stSettings.dLtcLevelDbfs = signal.clamped().dLevelDbfs;
    stSettings.dLtcRiseTimeMicros = signal.clamped().dRiseTimeMicros;
    return stSettings;
}

void WriteLtcSettings(QSettings &settings, const LtcSettingStruct &stSettings)
{
    settings.setValue(key(SettingsKey::LtcEnabled), stSettings.bLtcEnabled);
    settings.setValue(key(SettingsKey::LtcJackConnections), stSettings.sLtcJackConnections);
    settings.setValue(key(SettingsKey::LtcLevelDbfs), stSettings.dLtcLevelDbfs);
    settings.setValue(key(SettingsKey::LtcRiseTimeMicros), stSettings.dLtcRiseTimeMicros);
}
