#pragma once

class QDomDocument;
class QDomElement;
struct SettingStruct;

// The record's elements of the configuration file: one "place_item" per
// place, then "dmx_in_item" and "protocol_artnet" when they differ from the
// defaults. Attributes holding a default value are left out.
void WriteConfigItems(QDomDocument &document, QDomElement &root, const SettingStruct &record);

// Reads one child of the root into the record. False when the tag is not one
// of the three, or when a "place_item" names no place of this run.
bool ReadConfigItem(const QDomElement &element, SettingStruct &record);
