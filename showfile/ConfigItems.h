#pragma once

#include "config/MtcSettings.h"
#include "config/ArtnetTargets.h"
#include "config/OscSettings.h"

#include <optional>

class QDomDocument;
class QDomElement;
struct SettingStruct;

// The record's elements of the configuration file: one "place_item" per
// place, then "dmx_in_item" and "protocol_artnet" when they differ from the
// defaults, then "artnet_targets", "osc_item" and "mtc_item" always: a
// file without one of them leaves those settings where it is imported as
// they are.
// Attributes holding a default value are left out.
void WriteConfigItems(QDomDocument &document, QDomElement &root, const SettingStruct &record);

// Reads one child of the root into the record. False when the tag is not one
// of the three, or when a "place_item" names no place of this run.
bool ReadConfigItem(const QDomElement &element, SettingStruct &record);

// Reads an "osc_item" into stOsc; one of another version is passed over.
// Unlike the other elements' numbers, its values are refused instead of
// replaced by defaults: a wrong port or sender list would open the remote
// control to others than the file meant.
enum class OscItemResult { NotOscItem, Taken, BadValue };
OscItemResult ReadOscItem(const QDomElement &element, std::optional<OscSettingStruct> &stOsc);

// Reads an "mtc_item" into stMtc; false for any other tag. One of another
// version is passed over; a value that cannot be used reads as its default,
// as in the other elements.
bool ReadMtcItem(const QDomElement &element, std::optional<MtcSettingStruct> &stMtc);
// Reads an "artnet_targets" element; refused like "osc_item": an unusable
// list would send the time code elsewhere than the file meant.
enum class ArtnetTargetsItemResult { NotTargetsItem, Taken, BadValue };
ArtnetTargetsItemResult ReadArtnetTargetsItem(const QDomElement &element,
                                              std::optional<ArtnetTargetSettingStruct> &stTargets);
