#pragma once

#include "config/SettingStruct.h"
#include "playlist/PlaylistPersistence.h"
#include "showfile/ConfigItems.h"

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
    std::optional<int> iFrameFormat;       // the show's frame rate; nothing in older files
    std::optional<MtcSettingStruct> stMtc; // nothing when the file has no MIDI time code element
    std::optional<LtcSettingStruct> stLtc; // nothing when the file has no LTC element
    PlaylistXml::Content stPlaylist;
    // Places of an installation with more of them, not taken (ConfigFileNotes).
    PlacesLeftOut placesLeftOut;
};

// Why a file was refused.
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
    BadFrameFormat,    // a frame rate other than the four types
    BadPlace,          // a place number outside 1 .. 502, or a time that is none
    BadLtcValue,       // an LTC level or rise time that is no number in its range
};

// Where and why a file was refused, for the message to the user. Only the
// fields that apply are set.
struct ConfigFileRefusal
{
    ConfigFileProblem problem = ConfigFileProblem::None;
    qint64 iLine = 0; // 1-based; 0 when the problem has no place in the text
    qint64 iColumn = 0;
    QString sElement;   // the element at fault
    QString sAttribute; // its attribute at fault
    QString sValue;     // that attribute's value, or the entity's name
    QString sDetail;    // the XML parser's own words, or why the value cannot be used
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

// Parses a whole file. The content is filled only when the result is None;
// otherwise pRefusal (when given) says where and why.
ConfigFileProblem ParseConfigFile(const QByteArray &bytes, ConfigFileContent &content,
                                  ConfigFileRefusal *pRefusal = nullptr);
