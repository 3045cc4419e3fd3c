#pragma once

#include "playlist/PlaylistStruct.h"

#include <QList>
#include <QString>
#include <QStringList>

// The editor's columns: what each cell offers and which field it edits.
// Plain functions, so the lists are checked without a window.
namespace PlaylistColumns {

enum Column { Place = 0, Year, Month, Day, Weekday, Hour, Minute, Count };

struct Choice
{
    QString sText;
    int iValue;
};

// Years offered: the year before iCurrentYear and the nine after it.
constexpr int YearsBefore = 1;
constexpr int YearsAfter = 9;

QString title(int iColumn);
QString toolTip(int iColumn);
// Every choice of a column, "any" (-1) first; the place column offers system
// time, places 1 .. iCountOfPlaces (with their names) and exit.
QList<Choice> choices(int iColumn, int iCurrentYear, int iCountOfPlaces);

// The places' names (entry n names place n + 1) that the place column shows
// beside the numbers. The settings window sets them from the configuration
// it edits; empty entries show the number alone.
void setPlaceNames(const QStringList &sNames);
QString placeText(int iPlace);
// Index of the choice holding iValue, or -1 when the column offers no such
// value (the cell then shows empty and keeps the stored value).
int indexOf(const QList<Choice> &choices, int iValue);

int field(const PlaylistStructTime &stTime, int iColumn);
// Narrow fields saturate, so no value turns into "any" or a special place.
void setField(PlaylistStructTime &stTime, int iColumn, int iValue);

} // namespace PlaylistColumns
