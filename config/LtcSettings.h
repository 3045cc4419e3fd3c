#pragma once

#include "base/LtcSignal.h"

#include <QSettings>
#include <QString>

// The LTC output's part of the configuration: the JACK audio port "ltc".
struct LtcSettingStruct
{
    bool bLtcEnabled = false;
    // JACK ports (full names or patterns with * and ?) the output port is
    // connected to, separated by commas; empty: none (a patchbay does it).
    QString sLtcJackConnections;
    double dLtcLevelDbfs = LtcSignal::DefaultLevelDbfs;
    double dLtcRiseTimeMicros = LtcSignal::DefaultRiseTimeMicros;

    LtcSignal signal() const { return LtcSignal{dLtcLevelDbfs, dLtcRiseTimeMicros}.clamped(); }

    bool operator==(const LtcSettingStruct &other) const
    {
        return bLtcEnabled == other.bLtcEnabled && sLtcJackConnections == other.sLtcJackConnections
               && dLtcLevelDbfs == other.dLtcLevelDbfs && dLtcRiseTimeMicros == other.dLtcRiseTimeMicros;
    }
    bool operator!=(const LtcSettingStruct &other) const { return !(*this == other); }
};

// Keys "ltc_enabled", "ltc_jack_connections", "ltc_level_dbfs",
// "ltc_rise_time_us". A missing or unusable value reads as the fallback's;
// level and rise time outside their ranges as the range's end.
LtcSettingStruct ReadLtcSettings(const QSettings &settings, const LtcSettingStruct &fallback = {});
void WriteLtcSettings(QSettings &settings, const LtcSettingStruct &stSettings);
