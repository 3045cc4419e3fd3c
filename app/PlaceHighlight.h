#pragma once

#include "config/PlaceCheck.h"

#include <QColor>
#include <QString>

struct SettingStructItem;

// How a place button looks: colour, icon and tooltip follow from its place
// record alone, so the tables are plain functions.
namespace PlaceHighlight {

// Selected place, or the clock button while system time runs.
QColor selectedColor();
// Button colour of a place that is not selected; colorDefault when it has
// neither a start nor an end code; red when it cannot be started.
QColor placeColor(const SettingStructItem &item, const QColor &colorDefault);
QColor placeColor(const SettingStructItem &item, bool bSelected, const QColor &colorDefault);
// Empty for a place without codes; the critical sign for one that cannot be
// started.
QString placeIconPath(const SettingStructItem &item);
// Tooltip of place iPlace (0-based); only places 1 .. 9 have a shortcut. A
// named place shows its name first; one that cannot be started says why on
// a line of its own.
QString placeToolTip(int iPlace, const SettingStructItem &item);
// Why the place cannot be started, as the end of a sentence ("its start
// code 10:00:00 is not before its end code 09:00:00"); empty when it can.
QString problemText(const SettingStructItem &item);
// "3" or "3 (Act 1)", for messages about place iPlace (0-based).
QString placeLabel(int iPlace, const SettingStructItem &item);
// The line under the time code after a refused selection.
QString refusedText(int iPlace, const SettingStructItem &item);

} // namespace PlaceHighlight
