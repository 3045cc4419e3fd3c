#pragma once

#include <QtGlobal>

class QSettings;

// What a run starts by itself when no start option names a place: a box
// that comes back after a power cut is back on air without a hand on it.
enum class StartSource {
    None = 0,        // nothing: time code waits for a place or system time
    SystemTime = 1,  // the computer's clock
    LastRunning = 2, // the place or system time that ran when the last run ended
};
inline bool isStartSource(qint64 iValue)
{
    return iValue >= qint64(StartSource::None) && iValue <= qint64(StartSource::LastRunning);
}

// "start_source"; anything else reads as the fallback.
StartSource ReadStartSource(const QSettings &store, StartSource fallback);
void WriteStartSource(QSettings &store, StartSource source);

// "running_source": what runs now (PlaceCode::SystemTime, a place 0 ..
// iCountOfPlaces - 1, or PlaceCode::None), kept as the user counts places
// (0 for system time, -1 for none). Written whenever it changes, since a
// power cut leaves no time to write it at the end. Anything unusable reads
// as PlaceCode::None.
int ReadRunningSource(const QSettings &store);
void WriteRunningSource(QSettings &store, int iPlace);

// The place code a run starts with: PlaceCode::None for nothing.
int StartPlace(StartSource source, int iRunningSource);
