#include "app/core/StartupImport.h"

#include "config/SettingStruct.h"
#include "showfile/ConfigFile.h"
#include "showfile/ConfigFileMessage.h"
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
    ConfigFileRefusal refusal;
    if (ReadConfigFile(file, content, &refusal) != ConfigFileProblem::None)
        return ConfigFileRefusedMessage(sPath, refusal);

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
