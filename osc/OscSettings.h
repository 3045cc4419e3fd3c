#pragma once

#include <QSettings>
#include <QString>

// The OSC listener's keys in the settings store.
struct OscSettingStruct
{
    bool bOscEnabled = false;
    int iOscPort = 8000; // 1 .. 65535
    QString sOscAllowed; // see parseAllowedSenders; empty: this computer only
};

// Keys "osc_enabled", "osc_port", "osc_allowed". A missing or unusable value
// reads as its default.
OscSettingStruct ReadOscSettings(QSettings &settings);
void WriteOscSettings(QSettings &settings, const OscSettingStruct &stSettings);
