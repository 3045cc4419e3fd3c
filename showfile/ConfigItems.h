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

// Reads a "dmx_in_item", "protocol_artnet" or "start_item" into the record;
// false for any other tag. Values that cannot be used read as their defaults.
bool ReadConfigItem(const QDomElement &element, SettingStruct &record);

// What became of an element offered to one of the readers below.
enum class ItemResult { Other, Taken, BadValue };

// What is at fault in a refused element.
struct ItemFault
{
    QString sAttribute;
    QString sReason; // translated, where more is known than the element's rules
};

// The places of a file beyond the count of this installation.
struct PlacesLeftOut
{
    int iCount = 0;
    int iHighest = 0; // the highest place number among them
};

// Reads a "place_item" into its place of the record; one of another version
// or without a number is passed over. A number outside 1 .. 502 or a time
// that is none (hour 25) is refused; a place beyond this installation's
// count is left out and counted.
ItemResult ReadPlaceItem(const QDomElement &element, SettingStruct &record, PlacesLeftOut &leftOut,
                         ItemFault *pFault = nullptr);

// Reads an "osc_item" into stOsc; one of another version is passed over.
// Unlike the other elements' numbers, its values are refused instead of
// replaced by defaults: a wrong port or sender list would open the remote
// control to others than the file meant. pFault says what is at fault.
ItemResult ReadOscItem(const QDomElement &element, std::optional<OscSettingStruct> &stOsc, ItemFault *pFault = nullptr);

// Reads a "frame_format_item" (the show's frame rate, a TimeCodeFormat);
// one of another version is passed over, a value outside 0 .. 3 refused.
ItemResult ReadFrameFormatItem(const QDomElement &element, std::optional<int> &iFrameFormat,
                               ItemFault *pFault = nullptr);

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
// Reads an "ltc_item" into stLtc, as ReadMtcItem, but a level or rise time
// that is no number in its range is refused: the signal is what a desk gets.
ItemResult ReadLtcItem(const QDomElement &element, std::optional<LtcSettingStruct> &stLtc,
                       ItemFault *pFault = nullptr);
// Reads an "artnet_targets" element; refused like "osc_item": an unusable
// list would send the time code elsewhere than the file meant.
ItemResult ReadArtnetTargetsItem(const QDomElement &element, std::optional<ArtnetTargetSettingStruct> &stTargets,
                                 ItemFault *pFault = nullptr);
