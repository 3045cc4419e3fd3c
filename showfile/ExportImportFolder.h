#pragma once

#include <QString>

class QSettings;

// The folder the export and import dialogs start in: the one of the last
// successful export or import ("path_export_import") while it exists, else
// the documents folder. Always ends in "/".
QString ExportImportFolder(const QSettings &store);
void SaveExportImportFolder(QSettings &store, const QString &sFolder);
// The user's documents folder where there is one, else the home folder;
// ends in "/".
QString DefaultDocumentsFolder();
