#include "config/SettingsStore.h"

#include "base/Version.h"

SettingsStore::SettingsStore()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope,
                QString::fromLatin1(KelvaneVersion::OrganisationName),
                QString::fromLatin1(KelvaneVersion::ApplicationName))
{
}

void RemoveAllSettings(QSettings &store)
{
    store.remove(QString());
}

void RemoveAllSettings()
{
    SettingsStore store;
    RemoveAllSettings(store);
}
