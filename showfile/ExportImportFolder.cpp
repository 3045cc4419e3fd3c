#include "showfile/ExportImportFolder.h"

#include "config/SettingsKeys.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString folderKey = QString::fromLatin1(SettingsKey::PathExportImport);

QString withSlash(QString sFolder)
{
    if (!sFolder.endsWith(QLatin1Char('/')))
        sFolder += QLatin1Char('/');
    return sFolder;
}

} // namespace

QString ExportImportFolder(const QSettings &store)
{
    return withSlash(store.value(folderKey, DefaultDocumentsFolder()).toString());
}

void SaveExportImportFolder(QSettings &store, const QString &sFolder)
{
    store.setValue(folderKey, withSlash(sFolder));
}

QString DefaultDocumentsFolder()
{
    QString sFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (sFolder.isEmpty())
        sFolder = QDir::homePath();
    return withSlash(sFolder);
}
