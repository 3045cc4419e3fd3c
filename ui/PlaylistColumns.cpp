/*
 * Defines the playlist table's columns as plain functions over a column number: the heading, the
 * tool tip, the values offered and the entry field behind each cell. A choice pairs the text shown
 * with the number stored, so the table looks up texts by value and writes only numbers back. The
 * place names are the one piece of shared state; they are read while a list is being built, so
 * they must be set before choices() is called for the place column.
 */
#include "ui/PlaylistColumns.h"

#include "playlist/Playlist.h"

#include <QCoreApplication>

namespace PlaylistColumns {

namespace {

// Pads with zeros to two digits: 7 becomes "07", 31 stays "31".
QString twoDigits(int iValue)
{
    return QStringLiteral("%1").arg(iValue, 2, 10, QLatin1Char('0'));
}

// Only the GUI thread builds the editor.
QStringList &placeNames()
{
    // One list for the whole program, made on first use; the reference lets setPlaceNames replace
    // it.
    static QStringList sNames;
    return sNames;
}

// Both ends are included: 0 and 23 give the 24 hours.
void appendNumbers(QList<Choice> &list, int iFirst, int iLast)
{
    for (int iValue = iFirst; iValue <= iLast; ++iValue)
        list.append({twoDigits(iValue), iValue});
}

} // namespace

// Texts of the playlist editor, which shows them: in its context.
QString title(int iColumn)
{
    // A new column needs a case in each switch of this file. A number outside the columns, Count
    // included, falls through to the empty string.
    switch (iColumn) {
    case Place: return QCoreApplication::translate("SettingsPlaylist", "Place");
    case Year: return QCoreApplication::translate("SettingsPlaylist", "Year");
    case Month: return QCoreApplication::translate("SettingsPlaylist", "Month");
    case Day: return QCoreApplication::translate("SettingsPlaylist", "Day");
    case Weekday: return QCoreApplication::translate("SettingsPlaylist", "Weekday");
    case Hour: return QCoreApplication::translate("SettingsPlaylist", "Hour");
    case Minute: return QCoreApplication::translate("SettingsPlaylist", "Minute");
    }
    return QString();
}

QString toolTip(int iColumn)
{
    switch (iColumn) {
    case Place: return QCoreApplication::translate("SettingsPlaylist", "select place or exit software");
    case Year: return QCoreApplication::translate("SettingsPlaylist", "select year");
    case Month: return QCoreApplication::translate("SettingsPlaylist", "select month");
    case Day: return QCoreApplication::translate("SettingsPlaylist", "select day");
    case Weekday: return QCoreApplication::translate("SettingsPlaylist", "select week day");
    case Hour: return QCoreApplication::translate("SettingsPlaylist", "select hour");
    case Minute: return QCoreApplication::translate("SettingsPlaylist", "select minute");
    }
    return QString();
}

// The order of the list is the order in the combo box, and positions in it serve as indexes
// elsewhere. An unknown column gives an empty list.
QList<Choice> choices(int iColumn, int iCurrentYear, int iCountOfPlaces)
{
    QList<Choice> list;
    const QString sAny = QStringLiteral("--");
    switch (iColumn) {
    case Place:
        list.append({sAny, PlaylistPlace::NotSet});
        list.append({QCoreApplication::translate("SettingsPlaylist", "system time"), PlaylistPlace::SystemTime});
        // A count of zero or less adds no numbered place; system time and exit are still offered.
        for (int iPlace = 1; iPlace <= iCountOfPlaces; ++iPlace)
            list.append({placeText(iPlace), iPlace});
        list.append({QCoreApplication::translate("SettingsPlaylist", "Exit software"), PlaylistPlace::Exit});
        break;
    case Year:
        list.append({QStringLiteral("----"), PlaylistAny});
        // The range moves with the year given: for 2024 it runs from 2023 to 2033, eleven entries
        // after "any".
        for (int iYear = iCurrentYear - YearsBefore; iYear <= iCurrentYear + YearsAfter; ++iYear)
            list.append({QStringLiteral("%1").arg(iYear, 4, 10, QLatin1Char('0')), iYear});
        break;
    case Month:
        list.append({sAny, PlaylistAny});
        appendNumbers(list, 1, 12);
        break;
    case Day:
        list.append({sAny, PlaylistAny});
        // The days do not depend on the month chosen, so 31 can be combined with any month.
        appendNumbers(list, 1, 31);
        break;
    case Weekday:
        // Eight entries, from -1 to 6; the texts, that of -1 included, come from Playlist.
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

// Lists built earlier hold copies of the old texts. A model shows the new names only after its
// refreshPlaceChoices().
void setPlaceNames(const QStringList &sNames)
{
    placeNames() = sNames;
}

QString placeText(int iPlace)
{
    const QString sNumber = QCoreApplication::translate("SettingsPlaylist", "place %1", "place number").arg(iPlace);
    // Place 1 is entry 0. value() gives an empty string outside the list, so a place beyond the
    // names, or a number below 1, shows its number alone.
    const QString sName = placeNames().value(iPlace - 1);
    if (sName.isEmpty())
        return sNumber;
    // Both texts go into one arg() call, so a "%1" or "%2" within a name is not replaced.
    return QCoreApplication::translate("SettingsPlaylist", "%1 - %2", "place number - place name").arg(sNumber, sName);
}

// The first match wins; the search goes through the list from its start.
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

// A plain cast would wrap: 255 in a qint8 becomes -1, which means "any". An unknown column changes
// nothing.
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
