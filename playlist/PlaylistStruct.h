#pragma once

#include "base/PlaceCode.h"

#include <QtGlobal>

#include <limits>

// Place codes of a playlist entry. Places are numbered from 1; the code is
// 16 bits wide so that every configured place (up to 502) keeps its number
// and never reads as one of the special codes below.
namespace PlaylistPlace {
constexpr qint16 SystemTime = PlaceCode::SystemTime;
constexpr qint16 Exit = PlaceCode::Exit;
constexpr qint16 NotSet = PlaceCode::None;
}

// -1 in a time field means "any".
constexpr int PlaylistAny = -1;

// One date/time record: the pattern of an entry, its last activation, or the
// current time during a tick (then the place code is -1). Seconds are never held.
struct PlaylistStructTime
{
    qint16 iPlace = PlaylistPlace::NotSet;
    qint16 iYear = PlaylistAny;
    qint8 iMonth = PlaylistAny;
    qint8 iDay = PlaylistAny;
    qint8 iWeekday = PlaylistAny; // 0 = Monday .. 6 = Sunday
    qint8 iHour = PlaylistAny;
    qint8 iMinute = PlaylistAny;

    bool operator==(const PlaylistStructTime &other) const
    {
        return iPlace == other.iPlace && iYear == other.iYear && iMonth == other.iMonth && iDay == other.iDay
            && iWeekday == other.iWeekday && iHour == other.iHour && iMinute == other.iMinute;
    }
    bool operator!=(const PlaylistStructTime &other) const { return !(*this == other); }
};

// One entry: what the user set and, at run time only, the current-time record
// of the last tick in which it matched (all -1 until then).
struct PlaylistStructItem
{
    PlaylistStructTime stTime;
    PlaylistStructTime stLastActivation;
};

// Stored and imported numbers go into narrow fields. Saturating instead of
// cutting keeps a wild value from wrapping into -1 ("any") or into a real
// hour or place: it stays a given value that never matches.
template<typename Field>
Field saturatedField(qint64 value)
{
    if (value < std::numeric_limits<Field>::min())
        return std::numeric_limits<Field>::min();
    if (value > std::numeric_limits<Field>::max())
        return std::numeric_limits<Field>::max();
    return Field(value);
}
