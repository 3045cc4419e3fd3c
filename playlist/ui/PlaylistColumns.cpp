/*
 * Maps a column number to what a playlist time entry needs for it: a heading, a tooltip, the list
 * of choices, and access to the matching member of PlaylistStructTime. The number in a Choice is
 * the same one that field() returns and setField() takes, so indexOf() can find the row for a
 * stored value. A column outside the seven cases yields empty text, an empty list or PlaylistAny,
 * and setField() then changes nothing. A new column therefore needs a case in five switches.
 */
#include "playlist/ui/PlaylistColumns.h"

#include "playlist/Playlist.h"

#include <QCoreApplication>

namespace PlaylistColumns {

namespace {

// The context "SettingsPlaylist" is part of the lookup key, so changing it makes translations
// filed under it go unfound.
QString tr(const char *sText, const char *sComment = nullptr)
{
    return QCoreApplication::translate("SettingsPlaylist", sText, sComment);
}

// Pads with zeros to a width of two, so 7 becomes "07" and 12 stays "12".
QString twoDigits(int iValue)
{
    return QStringLiteral("%1").arg(iValue, 2, 10, QLatin1Char('0'));
}

void appendNumbers(QList<Choice> &list, int iFirst, int iLast)
{
    for (int iValue = iFirst; iValue <= iLast; ++iValue)
        list.append({twoDigits(iValue), iValue});
}

} // namespace

QString title(int iColumn)
{
    switch (iColumn) {
    case Place: return tr("Place");
    case Year: return tr("Year");
    case Month: return tr("Month");
    case Day: return tr("Day");
    case Weekday: return tr("Weekday");
    case Hour: return tr("Hour");
    case Minute: return tr("Minute");
    }
    return QString();
}

QString toolTip(int iColumn)
{
    switch (iColumn) {
    case Place: return tr("select place or exit software");
    case Year: return tr("select year");
    case Month: return tr("select month");
    case Day: return tr("select day");
    case Weekday: return tr("select week day");
    case Hour: return tr("select hour");
    case Minute: return tr("select minute");
    }
    return QString();
}

QList<Choice> choices(int iColumn, int iCurrentYear, int iCountOfPlaces)
{
    QList<Choice> list;
    const QString sAny = QStringLiteral("--");
    switch (iColumn) {
    case Place:
        list.append({sAny, PlaylistPlace::NotSet});
        list.append({tr("system time"), PlaylistPlace::SystemTime});
        // Places count from 1; with a count of 0 only the three fixed entries remain.
        for (int iPlace = 1; iPlace <= iCountOfPlaces; ++iPlace)
            list.append({tr("place %1", "place number").arg(iPlace), iPlace});
        list.append({tr("Exit software"), PlaylistPlace::Exit});
        break;
    case Year:
        list.append({QStringLiteral("----"), PlaylistAny});
        // Both ends are included, giving YearsBefore + YearsAfter + 1 years. A stored year outside
        // that window has no row, so indexOf() returns -1 for it.
        for (int iYear = iCurrentYear - YearsBefore; iYear <= iCurrentYear + YearsAfter; ++iYear)
            list.append({QStringLiteral("%1").arg(iYear, 4, 10, QLatin1Char('0')), iYear});
        break;
    case Month:
        list.append({sAny, PlaylistAny});
        appendNumbers(list, 1, 12);
        break;
    case Day:
        list.append({sAny, PlaylistAny});
        // Offers 31 days whatever month is chosen.
        appendNumbers(list, 1, 31);
        break;
    case Weekday:
        // Starts at -1, one below the first weekday number, and takes that entry's text from
        // weekdayText() too rather than from sAny.
        for (int iWeekday = -1; iWeekday <= 6; ++iWeekday)
            list.append({Playlist::weekdayText(iWeekday, false), iWeekday});
        break;
    case Hour:
        list.append({sAny, PlaylistAny});
        appendNumbers(list, 0, 23);
        break;
    case Minute:
        list.append({sAny, PlaylistAny});
        appendNumbers(list, 0, 59);
        break;
    }
    return list;
}

int indexOf(const QList<Choice> &choices, int iValue)
{
    for (int index = 0; index < choices.size(); ++index) {
        if (choices[index].iValue == iValue)
            return index;
    }
    return -1;
}

int field(const PlaylistStructTime &stTime, int iColumn)
{
    switch (iColumn) {
    case Place: return stTime.iPlace;
    case Year: return stTime.iYear;
    case Month: return stTime.iMonth;
    case Day: return stTime.iDay;
    case Weekday: return stTime.iWeekday;
    case Hour: return stTime.iHour;
    case Minute: return stTime.iMinute;
    }
    return PlaylistAny;
}

// Place and year are stored as 16-bit values and the rest as 8-bit ones: a year such as 2024 would
// not fit a qint8, which ends at 127.
void setField(PlaylistStructTime &stTime, int iColumn, int iValue)
{
    switch (iColumn) {
    case Place: stTime.iPlace = saturatedField<qint16>(iValue); break;
    case Year: stTime.iYear = saturatedField<qint16>(iValue); break;
    case Month: stTime.iMonth = saturatedField<qint8>(iValue); break;
    case Day: stTime.iDay = saturatedField<qint8>(iValue); break;
    case Weekday: stTime.iWeekday = saturatedField<qint8>(iValue); break;
    case Hour: stTime.iHour = saturatedField<qint8>(iValue); break;
    case Minute: stTime.iMinute = saturatedField<qint8>(iValue); break;
    }
}

} // namespace PlaylistColumns
