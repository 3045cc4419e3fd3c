#include "showfile/ExportImportFolder.h"

#include "config/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>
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
    // A folder that has gone (a removed USB stick) would leave the dialog
    // in the working directory.
    const QString sStored = store.value(folderKey).toString();
    if (!sStored.isEmpty() && QFileInfo(sStored).isDir())
        return withSlash(sStored);
    return DefaultDocumentsFolder();
}

void SaveExportImportFolder(QSettings &store, const QString &sFolder)
{
    store.setValue(folderKey, withSlash(sFolder));
}

QString DefaultDocumentsFolder()
{
    // Named even where no such folder was ever made.
    QString sFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (sFolder.isEmpty() || !QFileInfo(sFolder).isDir())
        sFolder = QDir::homePath();
    return withSlash(sFolder);
}
