#pragma once

#include "config/SettingStruct.h"
#include "playlist/PlaylistPersistence.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Everything an import takes from a file, gathered apart from the live
// configuration so that a file failing anywhere changes nothing.
struct ConfigFileContent
{
    SettingStruct stSettings; // iCountOfPlaces places, defaults where the file says nothing
    std::optional<ArtnetTargetSettingStruct> stArtnetTargets; // nothing when the file has no targets element
    std::optional<OscSettingStruct> stOsc; // nothing when the file has no OSC element
    std::optional<MtcSettingStruct> stMtc; // nothing when the file has no MIDI time code element
    PlaylistXml::Content stPlaylist;
};

// Why a file was refused; every one of them is reported to the user alike.
enum class ConfigFileProblem {
    None,
    TooLarge,          // more than MaxFileBytes
    NotWellFormed,
    Entities,          // declares or uses entities: expansion bombs, external files
    TooDeep,           // nested deeper than MaxDepth
    TooManyAttributes, // a tag with more than MaxAttributesPerTag
    WrongRoot,         // well-formed, but not a configuration file of this program
    WrongVersion,      // a configuration file of a format version this program does not know
    TooManyEntries,    // more playlist entries than the settings store keeps
    BadOscValue,       // an OSC port or sender list that cannot be used
    BadArtnetTargets,  // a list of time code targets that cannot be used
};

namespace ConfigFileLimits {
// Well above any real file (502 places and a long playlist stay under 2 MiB).
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
// The file itself is two levels deep.
constexpr int MaxDepth = 32;
// The parser checks a tag's attribute names against each other, which takes
// time growing with the square of their number.
constexpr int MaxAttributesPerTag = 1000;
}

const char *ConfigFileProblemText(ConfigFileProblem problem);

// File bytes as text. Files of this program carry no XML declaration; older
// installations wrote them in their locale's encoding, so bytes that are not
// UTF-8 are read in the locale's encoding, else as Latin-1. A byte-order mark
// or an encoding declaration is honoured.
QString DecodeConfigFileText(const QByteArray &bytes);

// Parses a whole file. The content is filled only when the result is None.
ConfigFileProblem ParseConfigFile(const QByteArray &bytes, ConfigFileContent &content);
