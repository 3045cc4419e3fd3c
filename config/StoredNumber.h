#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <optional>

class QSettings;

// Stored numbers are read 64 bits wide: a value beyond 32 bits is then
// clamped by the caller instead of wrapping into some other valid number.
// The fallback when the key is absent, nothing when it is not a number.
std::optional<qint64> storedNumber(const QSettings &store, const QString &key, qint64 fallback);

// As above, bounded to lowest .. highest; notANumber for a value that does
// not convert.
int storedNumberIn(const QSettings &store, const QString &key, qint64 fallback, int lowest, int highest,
                   int notANumber);

// Every on/off key reads the same way, whichever way it was written: the
// store writes some flags as true/false and others as 1/0, and a hand-edited
// file may hold either. "true" (any case) or a number other than 0 is on;
// "false", 0 and anything else are off; the fallback when the key is absent.
bool storedFlag(const QSettings &store, const QString &key, bool fallback);
