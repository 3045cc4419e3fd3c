#pragma once

#include <QColor>
#include <QString>

struct SettingStructItem;

// How a place button looks: colour, icon and tooltip follow from its place
// record alone, so the tables are plain functions.
namespace PlaceHighlight {

// Selected place, or the clock button while system time runs.
QColor selectedColor();
// Button colour of a place that is not selected; colorDefault when it has
// neither a start nor an end code.
QColor placeColor(const SettingStructItem &item, const QColor &colorDefault);
QColor placeColor(const SettingStructItem &item, bool bSelected, const QColor &colorDefault);
// Empty for a place without codes.
QString placeIconPath(const SettingStructItem &item);
// Tooltip of place iPlace (0-based); only places 1 .. 9 have a shortcut.
QString placeToolTip(int iPlace, const SettingStructItem &item);

} // namespace PlaceHighlight
