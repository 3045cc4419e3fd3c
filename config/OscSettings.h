#pragma once

#include <QSettings>
#include <QString>

// The UDP ports the OSC listener may take.
constexpr int MinOscPort = 1;
constexpr int MaxOscPort = 65535;
inline bool isOscPort(qint64 iPort)
{
    return iPort >= MinOscPort && iPort <= MaxOscPort;
}

// The OSC remote control's part of the configuration.
struct OscSettingStruct
{
    bool bOscEnabled = false;
    int iOscPort = 8000; // MinOscPort .. MaxOscPort
    QString sOscAllowed; // see parseAllowedSenders; empty: this computer only

    bool operator==(const OscSettingStruct &other) const
    {
        return bOscEnabled == other.bOscEnabled && iOscPort == other.iOscPort && sOscAllowed == other.sOscAllowed;
    }
    bool operator!=(const OscSettingStruct &other) const { return !(*this == other); }
};

// Keys "osc_enabled", "osc_port", "osc_allowed". A missing or unusable value
// reads as the fallback's.
OscSettingStruct ReadOscSettings(const QSettings &settings, const OscSettingStruct &fallback = {});
void WriteOscSettings(QSettings &settings, const OscSettingStruct &stSettings);
