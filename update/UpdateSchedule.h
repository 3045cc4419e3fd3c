#pragma once

#include <QDate>
#include <QString>

class QSettings;

// The automatic update check runs at most once every seven days; the date of
// the last check (automatic or from the menu) is kept as "dd.MM.yyyy" under
// "UpdateCheckLast".
extern const char *const UpdateCheckLastKey;

// Whether the automatic check is due today, given the stored text of the
// last check. A text that is no date lets the check run, and so does a date
// seven or more days away in either direction (a clock set back, a copied
// store).
bool isAutomaticUpdateCheckDue(const QString &sLastCheck, const QDate &today);

// Decides a check and records it: for the automatic check (bAutomatic) it
// returns false, storing nothing, when the last one was less than seven days
// ago; otherwise it stores today as the date of the last check and returns
// true, before any request is made, so a failing check is not retried at
// every start.
bool claimUpdateCheck(QSettings &store, const QDate &today, bool bAutomatic);
