/*
 * Converts the two start keys between the store and the program, and picks the place code a run
 * begins with. The running source is stored one higher than its place code, which frees 0 for
 * system time.
 */
#include "config/StartSource.h"

#include "base/PlaceCode.h"
#include "config/PlacesLayout.h"
#include "config/SettingsKeys.h"
#include "config/StoredNumber.h"

#include <QSettings>

StartSource ReadStartSource(const QSettings &store, StartSource fallback)
{
    const std::optional<qint64> iValue =
        storedNumber(store, QLatin1String(SettingsKey::StartSource), qint64(fallback));
    return iValue && isStartSource(*iValue) ? StartSource(*iValue) : fallback;
}

void WriteStartSource(QSettings &store, StartSource source)
{
    store.setValue(QLatin1String(SettingsKey::StartSource), int(source));
}

int ReadRunningSource(const QSettings &store)
{
    // An absent key and a value that is no number both become -1, and so None.
    const qint64 iStored = storedNumber(store, QLatin1String(SettingsKey::RunningSource), -1).value_or(-1);
    if (iStored == 0)
        return PlaceCode::SystemTime;
    // With 20 places, a stored 20 gives place 19 and a stored 21 gives None.
    if (iStored >= 1 && iStored <= iCountOfPlaces)
        return int(iStored - 1);
    return PlaceCode::None;
}

void WriteRunningSource(QSettings &store, int iPlace)
{
    // Stays -1 for negative codes other than system time.
    int iStored = -1;
    if (iPlace == PlaceCode::SystemTime)
        iStored = 0;
    else if (iPlace >= 0)
        iStored = iPlace + 1;
    store.setValue(QLatin1String(SettingsKey::RunningSource), iStored);
}

int StartPlace(StartSource source, int iRunningSource)
{
    switch (source) {
    case StartSource::None: return PlaceCode::None;
    case StartSource::SystemTime: return PlaceCode::SystemTime;
    case StartSource::LastRunning: return iRunningSource;
    }
    return PlaceCode::None;
}
