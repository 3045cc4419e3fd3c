#include "config/StoredConfiguration.h"

#include "config/SettingsKeys.h"
#include "config/SettingsStore.h"

#include <QCryptographicHash>

namespace {
bool isOwnBookkeeping(const QString &sKey)
{
    // The frame rate at start is the show's: the Settings window edits it.
    // What runs now changes with every place the show starts.
    for (const char *sOwn : {SettingsKey::UseLcd, SettingsKey::UpdateCheckLast, SettingsKey::PathExportImport,
                             SettingsKey::RunningSource}) {
        if (sKey == QLatin1String(sOwn))
            return true;
    }
    return false;
}
}

QByteArray StoredConfigurationDigest(const QSettings &store)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // allKeys() comes sorted, so the same store gives the same digest.
    for (const QString &sKey : store.allKeys()) {
        if (isOwnBookkeeping(sKey))
            continue;
        hash.addData(sKey.toUtf8());
        hash.addData(QByteArrayView("=", 1));
        hash.addData(store.value(sKey).toString().toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    return hash.result();
}

QByteArray StoredConfigurationDigest()
{
    const SettingsStore store;
    return StoredConfigurationDigest(store);
}
