#pragma once

#include <QHostAddress>
#include <QList>
#include <QSettings>
#include <QString>

// Where ArtTimeCode goes: broadcast on the chosen interface (the default),
// or once to each of a list of addresses instead. Art-Net 4 recommends
// unicast; broadcast floods every device of a large rig.
struct ArtnetTargetSettingStruct
{
    bool bTargetsOn = false; // false: broadcast
    QString sTargets;        // see parseArtnetTargets; kept while off

    bool operator==(const ArtnetTargetSettingStruct &other) const
    {
        return bTargetsOn == other.bTargetsOn && sTargets == other.sTargets;
    }
    bool operator!=(const ArtnetTargetSettingStruct &other) const { return !(*this == other); }
};

// Each target costs a datagram per frame.
constexpr int MaxArtnetTargets = 64;

struct ArtnetTargetListStruct
{
    enum class Problem {
        None,
        BadEntry, // sBadEntry is no IPv4 address to send to
        TooMany,  // more than MaxArtnetTargets
        Empty     // switched on without an address
    };
    Problem problem = Problem::None;
    QString sBadEntry;
    // What is wrong with it where more is known than "no address" (a
    // leading zero), translated; else empty.
    QString sBadEntryReason;
    QString sError; // for logs and standard error
    QList<QHostAddress> stAddresses; // in the order given, each once

    bool isValid() const { return problem == Problem::None; }
};

// "192.168.1.20, 10.0.0.5": entries separated by commas, semicolons or white
// space, as the OSC sender list; each a dotted quad (parseDottedQuad),
// neither 0.0.0.0 nor a multicast address. An empty text is an empty list.
ArtnetTargetListStruct parseArtnetTargets(const QString &sText);

// The list to send to when switched on; not valid when it is switched on
// and unusable (Problem::Empty included). Off: valid and empty (broadcast).
ArtnetTargetListStruct effectiveArtnetTargets(const ArtnetTargetSettingStruct &stSettings);

// Keys "artnet_targets_on" and "artnet_targets"; a missing value reads as
// the fallback's. The text is kept as stored: effectiveArtnetTargets judges it.
ArtnetTargetSettingStruct ReadArtnetTargetSettings(const QSettings &settings,
                                                   const ArtnetTargetSettingStruct &fallback = {});
void WriteArtnetTargetSettings(QSettings &settings, const ArtnetTargetSettingStruct &stSettings);
