#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// Where MIDI time code goes: a JACK server (jackd, or PipeWire's JACK
// interface) or the ALSA sequencer. The numbers are stored.
enum class MtcOutputKind : int { Jack = 0, Alsa = 1 };

inline bool isMtcOutputKind(qint64 iValue)
{
    return iValue == int(MtcOutputKind::Jack) || iValue == int(MtcOutputKind::Alsa);
}

// The MIDI time code output's part of the configuration.
struct MtcSettingStruct
{
    bool bMtcEnabled = false;
    MtcOutputKind output = MtcOutputKind::Jack;
    // JACK ports (full names or patterns with * and ?) the output port is
    // connected to, separated by commas; empty: none (a patchbay does it).
    QString sMtcJackConnections;
    // ALSA sequencer destinations ("client:port", by number or name),
    // separated by commas; empty: others subscribe to the port themselves.
    QString sMtcAlsaDestinations;

    bool operator==(const MtcSettingStruct &other) const
    {
        return bMtcEnabled == other.bMtcEnabled && output == other.output
               && sMtcJackConnections == other.sMtcJackConnections
               && sMtcAlsaDestinations == other.sMtcAlsaDestinations;
    }
    bool operator!=(const MtcSettingStruct &other) const { return !(*this == other); }
};

// The entries of a connection list, trimmed, empty ones left out. Commas or
// line ends separate them (port names may hold blanks).
QStringList splitMtcConnections(const QString &sList);

// Keys "mtc_enabled", "mtc_output", "mtc_jack_connections",
// "mtc_alsa_destinations". A missing or unusable value reads as the
// fallback's.
MtcSettingStruct ReadMtcSettings(const QSettings &settings, const MtcSettingStruct &fallback = {});
void WriteMtcSettings(QSettings &settings, const MtcSettingStruct &stSettings);
