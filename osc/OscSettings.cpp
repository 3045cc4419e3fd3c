/*
 * Reads and writes the OSC settings under three keys, with the same port check both ways, so that
 * the default replaces a port outside the range.
 */
#include "osc/OscSettings.h"

namespace {
const QString KeyEnabled = QStringLiteral("osc_enabled");
const QString KeyPort = QStringLiteral("osc_port");
const QString KeyAllowed = QStringLiteral("osc_allowed");

bool isPort(int iPort)
{
    return iPort >= 1 && iPort <= 65535;
}
}

OscSettingStruct ReadOscSettings(QSettings &settings)
{
    const OscSettingStruct defaults;
    OscSettingStruct stSettings;
    stSettings.bOscEnabled = settings.value(KeyEnabled, defaults.bOscEnabled).toBool();
    bool bOk = false;
    const int iPort = settings.value(KeyPort, defaults.iOscPort).toInt(&bOk);
    // toInt sets bOk to false for text that is no number; 70000 converts but fails isPort. Both
    // end at the default, 8000.
    stSettings.iOscPort = bOk && isPort(iPort) ? iPort : defaults.iOscPort;
    stSettings.sOscAllowed = settings.value(KeyAllowed, defaults.sOscAllowed).toString();
    return stSettings;
}

void WriteOscSettings(QSettings &settings, const OscSettingStruct &stSettings)
{
    settings.setValue(KeyEnabled, stSettings.bOscEnabled);
    settings.setValue(KeyPort, isPort(stSettings.iOscPort) ? stSettings.iOscPort : OscSettingStruct().iOscPort);
    settings.setValue(KeyAllowed, stSettings.sOscAllowed);
}
