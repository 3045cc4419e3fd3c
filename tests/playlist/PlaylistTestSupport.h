/*
 * Builds playlist entries from plain integers for the tests and prints them readably when a
 * QCOMPARE fails: entry fills the time fields, itemOf wraps them in an item, and toString passes
 * describe's text to Qt Test.
 */
#pragma once

#include "playlist/PlaylistStruct.h"

#include <QByteArray>
#include <QDateTime>
#include <QtTest>

inline PlaylistStructTime entry(int place, int year, int month, int day, int weekday, int hour, int minute)
{
    PlaylistStructTime stTime;
    stTime.iPlace = qint16(place);
    stTime.iYear = qint16(year);
    stTime.iMonth = qint8(month);
    stTime.iDay = qint8(day);
    stTime.iWeekday = qint8(weekday);
    stTime.iHour = qint8(hour);
    stTime.iMinute = qint8(minute);
    return stTime;
}

inline PlaylistStructItem itemOf(const PlaylistStructTime &stTime)
{
    PlaylistStructItem stItem;
    stItem.stTime = stTime;
    return stItem;
}

inline QString describe(const PlaylistStructTime &t)
{
    return QStringLiteral("place %1 %2/%3/%4 wd %5 %6:%7")
        .arg(t.iPlace).arg(t.iYear).arg(t.iMonth).arg(t.iDay).arg(t.iWeekday).arg(t.iHour).arg(t.iMinute);
}

namespace QTest {
template<>
inline char *toString(const PlaylistStructTime &t)
{
    /* Qt Test frees this text with delete[], so it must come from qstrdup. */
    return qstrdup(describe(t).toLatin1().constData());
}
}

Q_DECLARE_METATYPE(PlaylistStructTime)

