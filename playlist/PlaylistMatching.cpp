/*
 * Decides which entries fire at a given minute. A pattern must first agree with the current time
 * in every field it gives; its last activation then tells whether this occurrence has already
 * fired. activateDueItems applies this to the list and records the current time in each entry that
 * fires. It changes the list in place without locking, so the caller must hold the lock.
 */
#include "playlist/PlaylistMatching.h"

#include "playlist/PlaylistText.h"

PlaylistStructTime playlistTimeOf(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    PlaylistStructTime stNow;
    stNow.iYear = saturatedField<qint16>(date.year());
    stNow.iMonth = qint8(date.month());
    stNow.iDay = qint8(date.day());
    // Qt counts Monday as 1 and Sunday as 7, so Wednesday turns from 3 into 2.
    stNow.iWeekday = qint8(date.dayOfWeek() - 1);
    stNow.iHour = qint8(time.hour());
    stNow.iMinute = qint8(time.minute());
    return stNow;
}

namespace {

bool given(int field)
{
    return field != PlaylistAny;
}

// Whether a due entry has not fired yet in the current occurrence of its
// pattern. The branches compare the last activation with now only on the
// fields coarser than the finest one the pattern gives; the minute of the
// last activation is never compared.
bool isNewOccurrence(const PlaylistStructTime &S, const PlaylistStructTime &L, const PlaylistStructTime &N)
{
    if (given(S.iYear)) {
        // The pattern has already matched, so its year is the current one; a different year in L
        // means it has not fired yet.
        if (L.iYear != N.iYear && given(S.iMonth))
            return true;
    } else {
        if (L.iYear != N.iYear)
            return true;
        if (!given(S.iMonth) && L.iMonth != N.iMonth)
            return true;
        if (!given(S.iMonth) && !given(S.iDay)) {
            // A daily 20:15 entry that fired on the 6th is new on the 7th. A second check at 20:15
            // on the 6th runs on to the equal hours below and gives false.
            if (L.iDay != N.iDay)
                return true;
            if (!given(S.iWeekday) && L.iWeekday != N.iWeekday)
                return true;
            // Only a pattern whose sole given field is the minute gets here.
            if (!given(S.iWeekday) && !given(S.iHour))
                return L.iHour != N.iHour;
        }
    }
    if (L.iMonth != N.iMonth && given(S.iDay))
        return true;
    if (L.iDay != N.iDay && given(S.iWeekday))
        return true;
    if (L.iWeekday != N.iWeekday && given(S.iHour))
        return true;
    if (L.iHour == N.iHour)
        return false;
    // A pattern giving only Monday fires at the first check that day; an hour later the hours
    // differ, but without a given minute it stays quiet.
    return given(S.iMinute);
}

} // namespace

bool isActivated(const PlaylistStructTime &stNow, const PlaylistStructItem *stItem)
{
    if (!stItem)
        return false;
    const PlaylistStructTime &S = stItem->stTime;
    if (S.iPlace < 0 && S.iPlace != PlaylistPlace::SystemTime && S.iPlace != PlaylistPlace::Exit)
        return false;

    const int pattern[] = {S.iYear, S.iMonth, S.iDay, S.iWeekday, S.iHour, S.iMinute};
    const int now[] = {stNow.iYear, stNow.iMonth, stNow.iDay, stNow.iWeekday, stNow.iHour, stNow.iMinute};
    bool anyGiven = false;
    for (int n = 0; n < 6; ++n) {
        if (!given(pattern[n]))
            continue;
        anyGiven = true;
        if (pattern[n] != now[n])
            return false;
    }
    // An entry with no time field given would otherwise match at every check.
    if (!anyGiven)
        return false;

    return isNewOccurrence(S, stItem->stLastActivation, stNow);
}

PlaylistTickResult activateDueItems(std::vector<PlaylistStructItem> &stItems, const PlaylistStructTime &stNow,
                                    bool bCollectLines)
{
    PlaylistTickResult result;
    for (PlaylistStructItem &stItem : stItems) {
        if (!isActivated(stNow, &stItem))
            continue;
        if (bCollectLines)
            result.sFoundLines << QStringLiteral("found place ") + itemText(stItem.stTime, stItem.stTime.iPlace);
        stItem.stLastActivation = stNow;
        result.bFound = true;
        // If places 3 and 7 are due together, in that order, both are marked as fired but only 7
        // is reported.
        result.iChosen = stItem.stTime.iPlace;
    }
    return result;
}
