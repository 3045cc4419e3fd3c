/*
 * Decides from a stored date whether an update check may run and, if so, records today in the same
 * call.
 */
#include "update/UpdateSchedule.h"

#include "config/SettingsKeys.h"

#include <QSettings>

const char *const UpdateCheckLastKey = SettingsKey::UpdateCheckLast;

namespace {
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
constexpr qint64 DaysBetweenChecks = 7;
}

bool isAutomaticUpdateCheckDue(const QString &sLastCheck, const QDate &today)
{
    const QDate lastCheck = QDate::fromString(sLastCheck, DateFormat);
    if (!lastCheck.isValid())
        return true;
    const qint64 iDaysApart = today.toJulianDay() - lastCheck.toJulianDay();
    return iDaysApart <= -DaysBetweenChecks || iDaysApart >= DaysBetweenChecks;
}

bool claimUpdateCheck(QSettings &store, const QDate &today, bool bAutomatic)
{
    const QString sKey = QString::fromLatin1(UpdateCheckLastKey);
    if (bAutomatic) {
        // With nothing stored, the default lies exactly seven days back, so 7 >= 7 lets the first
        // check run.
        const QString sDefault = today.addDays(-DaysBetweenChecks).toString(DateFormat);
        if (!isAutomaticUpdateCheckDue(store.value(sKey, sDefault).toString(), today))
            return false;
    }
    // A check that is not automatic skips the test above but still moves the next automatic one
    // back.
    store.setValue(sKey, today.toString(DateFormat));
    return true;
}
