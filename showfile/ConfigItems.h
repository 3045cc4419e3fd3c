#pragma once

#include "config/LtcSettings.h"
#include "config/MtcSettings.h"
#include "config/ArtnetTargets.h"
#include "config/OscSettings.h"

#include <QString>

#include <optional>

class QDomDocument;
class QDomElement;
struct SettingStruct;

// The record's elements of the configuration file: one "place_item" per
// place (with its "name" when it has one), then "dmx_in_item" and
// "protocol_artnet" when they differ from the defaults, then
// "artnet_targets", "osc_item", "frame_format_item", "mtc_item", "ltc_item"
// and "start_item" always: a file without one of them (made by an older
// version) leaves those settings where it is imported as they are, but for
// the source at start, which is then none. Attributes holding a default
// value are left out.
void WriteConfigItems(QDomDocument &document, QDomElement &root, const SettingStruct &record);

// Reads one child of the root into the record. False when the tag is not one
// of the four ("place_item", "dmx_in_item", "protocol_artnet", "start_item"),
// or when a "place_item" names no place of this run.
bool ReadConfigItem(const QDomElement &element, SettingStruct &record);

// What became of an element offered to one of the readers below.
enum class ItemResult { Other, Taken, BadValue };

// Reads an "osc_item" into stOsc; one of another version is passed over.
// Unlike the other elements' numbers, its values are refused instead of
// replaced by defaults: a wrong port or sender list would open the remote
// control to others than the file meant. psBadAttribute names the attribute
// at fault.
ItemResult ReadOscItem(const QDomElement &element, std::optional<OscSettingStruct> &stOsc,
                       QString *psBadAttribute = nullptr);

// Reads a "frame_format_item" (the show's frame rate, a TimeCodeFormat);
// one of another version is passed over, a value outside 0 .. 3 refused.
ItemResult ReadFrameFormatItem(const QDomElement &element, std::optional<int> &iFrameFormat,
                               QString *psBadAttribute = nullptr);

// Element and attribute names, for the messages about a refused file.
namespace ConfigItemNames {
inline constexpr char OscItem[] = "osc_item";
inline constexpr char FrameFormatItem[] = "frame_format_item";
inline constexpr char FrameFormat[] = "frame_format";
}

// Reads an "mtc_item" into stMtc; false for any other tag. One of another
// version is passed over; a value that cannot be used reads as its default,
// as in the other elements.
bool ReadMtcItem(const QDomElement &element, std::optional<MtcSettingStruct> &stMtc);
// Reads an "ltc_item" into stLtc, as ReadMtcItem; a level or rise time
// outside its range reads as the range's end.
bool ReadLtcItem(const QDomElement &element, std::optional<LtcSettingStruct> &stLtc);
// Reads an "artnet_targets" element; refused like "osc_item": an unusable
// list would send the time code elsewhere than the file meant.
enum class ArtnetTargetsItemResult { NotTargetsItem, Taken, BadValue };
ArtnetTargetsItemResult ReadArtnetTargetsItem(const QDomElement &element,
                                              std::optional<ArtnetTargetSettingStruct> &stTargets);
