#include "config/SettingsStore.h"

#include "base/Version.h"

#include <QFileInfo>

SettingsStore::SettingsStore()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope,
                QString::fromLatin1(KelvaneVersion::OrganisationName),
                QString::fromLatin1(KelvaneVersion::ApplicationName))
{
}

QString SettingsStoreFileName()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A store of another name lies in the same folder and tells where that
    // is, as the settings library works it out (set paths included).
    const QString sApplication = QString::fromLatin1(KelvaneVersion::ApplicationName);
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                          QString::fromLatin1(KelvaneVersion::OrganisationName),
                          sApplication + QStringLiteral("-probe"));
    return QFileInfo(probe.fileName()).path() + QLatin1Char('/') + sApplication + QStringLiteral(".conf");
#else
    return SettingsStore().fileName();
#endif
}

void RemoveAllSettings(QSettings &store)
{
    store.remove(QString());
}

