/*
 * Reads numbers and flags from the store, keeping an absent key, which gives the fallback, apart
 * from a value that does not convert.
 */
#include "config/StoredNumber.h"

#include <QSettings>

std::optional<qint64> storedNumber(const QSettings &store, const QString &key, qint64 fallback)
{
    const QVariant value = store.value(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

int storedNumberIn(const QSettings &store, const QString &key, qint64 fallback, int lowest, int highest,
                   int notANumber)
{
    const std::optional<qint64> number = storedNumber(store, key, fallback);
    if (!number)
        return notANumber;
    // Clamped before narrowing: 4294967297 with a highest of 100 gives 100, where a plain cast
    // would give 1. The fallback is clamped too.
    return int(std::clamp<qint64>(*number, lowest, highest));
}

bool storedFlag(const QSettings &store, const QString &key, bool fallback)
{
    const QVariant value = store.value(key);
    if (!value.isValid())
        return fallback;
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    // "2" is on; "yes" does not convert and is off.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok && number != 0;
}
