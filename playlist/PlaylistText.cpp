/*
 * Builds the display and log text for places, weekdays and whole entries. itemText joins the
 * results of the other helpers, which show -1 as dashes and pad short values so that log lines
 * stay aligned.
 */
#include "playlist/PlaylistText.h"

#include <QCoreApplication>

namespace {

// Monday must stay first, as the weekday number is the index. The context "Playlist" must match
// the one given to translate, or the names stay untranslated.
const char *const weekdayNames[] = {
    QT_TRANSLATE_NOOP("Playlist", "Monday"),   QT_TRANSLATE_NOOP("Playlist", "Tuesday"),
    QT_TRANSLATE_NOOP("Playlist", "Wednesday"), QT_TRANSLATE_NOOP("Playlist", "Thursday"),
    QT_TRANSLATE_NOOP("Playlist", "Friday"),   QT_TRANSLATE_NOOP("Playlist", "Saturday"),
    QT_TRANSLATE_NOOP("Playlist", "Sunday"),
};

QString zeroFilled(int value, int width)
{
    if (value == PlaylistAny)
        return QString(width, QLatin1Char('-'));
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QString placeText(int iPlace)
{
    switch (iPlace) {
    case PlaylistPlace::SystemTime:
        return QStringLiteral("ST");
    case PlaylistPlace::Exit:
        return QStringLiteral("EX");
    case PlaylistPlace::NotSet:
        return QStringLiteral("--");
    default:
        return QStringLiteral("%1").arg(iPlace, 2, 10, QLatin1Char('0'));
    }
}

QString weekdayText(int iWeekday, bool bPad)
{
    QString text;
    // This check also guards the array index: a saturated weekday of 127 shows as "#########".
    if (iWeekday >= 0 && iWeekday <= 6)
        text = QCoreApplication::translate("Playlist", weekdayNames[iWeekday]);
    else if (iWeekday == PlaylistAny)
        text = QCoreApplication::translate("Playlist", "---------");
    else
        text = QCoreApplication::translate("Playlist", "#########");
    if (bPad && text.size() <= 8)
        text = text.leftJustified(9, QLatin1Char(' '));
    return text;
}

// The place comes separately so that a tick can show the current time with the chosen place. Place
// 7 on Wednesdays at 20:15 gives "07 date ----/--/-- Wednesday 20:15".
QString itemText(const PlaylistStructTime &stTime, int iPlace)
{
    // The multi-argument arg() keeps a '%' inside a translated name literal.
    return QStringLiteral("%1 date %2/%3/%4 %5 %6:%7")
        .arg(placeText(iPlace), zeroFilled(stTime.iYear, 4), zeroFilled(stTime.iMonth, 2), zeroFilled(stTime.iDay, 2),
             weekdayText(stTime.iWeekday, true), zeroFilled(stTime.iHour, 2), zeroFilled(stTime.iMinute, 2));
}
