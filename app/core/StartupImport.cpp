#include "app/core/StartupImport.h"

#include "config/SettingStruct.h"
#include "showfile/ConfigFile.h"
#include "playlist/Playlist.h"

#include <QCoreApplication>
#include <QFile>

QString ImportConfigFileAtStart(const QString &sPath)
{
    // The texts of the Import action, so both read and translate alike.
    if (sPath.isEmpty())
        return QCoreApplication::translate("Kelvane", "The start option \"import\" needs a file name.");
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("Kelvane", "The file %1 could not be read!\n%2.").arg(sPath, file.errorString());
    ConfigFileContent content;
    if (ReadConfigFile(file, content) != ConfigFileProblem::None)
        return QCoreApplication::translate("Kelvane", "Could not load file %1! It is not a valid Kelvane XML file (*.kvxml).").arg(sPath);

    SettingStruct *record = CreateSettingStruct();
    SetDefaultSettingStruct(record);
    ReadSettingStruct(record);
    // Not started: only a holder for the entries on their way to the store.
    Playlist playlist(false);
    playlist.readSettings(false, false);
    ApplyConfigFileContent(content, *record, &playlist);
    WriteSettingStruct(record);
    playlist.writeSettings();
    DeleteSettingStruct(record);
    return {};
}
