#include "app/core/StartupImport.h"

#include "config/SettingStruct.h"
#include "config/SettingsStoreWrite.h"
#include "showfile/ConfigFile.h"
#include "showfile/ConfigFileLoad.h"
#include "showfile/ConfigFileMessage.h"
#include "playlist/Playlist.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

QString ImportConfigFileAtStart(const QString &sPath)
{
    // The texts of the Import action, so both read and translate alike.
    if (sPath.isEmpty())
        return QCoreApplication::translate("Kelvane", "The start option \"import\" needs a file name.");
    const std::shared_future<ConfigFileLoad> future =
        StartLoadingConfigFile([sPath] { return LoadConfigFile(sPath); });
    if (future.wait_for(std::chrono::milliseconds(ConfigFileLoadTimeoutMs)) != std::future_status::ready)
        return QCoreApplication::translate("Kelvane", "The file %1 could not be read!\n%2.")
            .arg(sPath, ConfigFileNoAnswerText(ConfigFileLoadTimeoutMs));
    const ConfigFileLoad &load = future.get();
    if (!load.sReadError.isEmpty())
        return QCoreApplication::translate("Kelvane", "The file %1 could not be read!\n%2.").arg(sPath, load.sReadError);
    if (load.problem != ConfigFileProblem::None)
        return ConfigFileRefusedMessage(sPath, load.refusal);

    SettingStruct *record = CreateSettingStruct();
    SetDefaultSettingStruct(record);
    ReadSettingStruct(record);
    // Not started: only a holder for the entries on their way to the store.
    Playlist playlist(false);
    playlist.readSettings(false, false);
    ApplyConfigFileContent(load.content, *record, &playlist);
    if (const QString sNotes = ConfigFileNotes(load.content); !sNotes.isEmpty())
        std::fputs(qPrintable(sNotes + QLatin1Char('\n')), stderr);
    // Places, OSC and playlist in one step: an interruption leaves the old
    // show or the new one in the store, never parts of both.
    const StoreWriteOutcome outcome = WriteSettingsStore([record, &playlist](QSettings &store) {
        WriteSettingStruct(store, record);
        playlist.writeSettings(store);
    });
    DeleteSettingStruct(record);
    if (!outcome.bWritten)
        return StoreWriteMessage(outcome) + QLatin1Char('\n')
               + QCoreApplication::translate("Kelvane", "The file %1 was not imported.").arg(sPath);
    return {};
}
