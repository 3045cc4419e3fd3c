#pragma once

#include "playlist/PlaylistStruct.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

// The current-time record of a tick: every time field real, place code -1,
// weekday 0 = Monday .. 6 = Sunday.
PlaylistStructTime playlistTimeOf(const QDateTime &dateTime);

// Whether an entry falls due at stNow and has not fired yet in this
// occurrence. A null entry never does.
bool isActivated(const PlaylistStructTime &stNow, const PlaylistStructItem *stItem);

struct PlaylistTickResult
{
    bool bFound = false;
    int iChosen = PlaylistPlace::NotSet; // code of the last due entry in list order
    QStringList sFoundLines;             // one "found place" line per due entry, when asked for
};

// Examines every entry: each due one gets stNow as its last activation.
PlaylistTickResult activateDueItems(std::vector<PlaylistStructItem> &stItems, const PlaylistStructTime &stNow,
                                    bool bCollectLines);
