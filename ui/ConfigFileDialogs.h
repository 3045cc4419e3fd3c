#pragma once

#include "showfile/ConfigFileLoad.h"

#include <QString>

#include <optional>

class Playlist;
class QSettings;
class QWidget;
struct SettingStruct;

// Export and import of the configuration file as the user runs them, always
// on the live record and playlist. Failures are shown to the user in message
// boxes; a failed or cancelled import changes nothing.

// Writes the file through a temporary one that replaces the target only
// when every byte of it is on the disk, so a failure (a full disk) keeps an
// earlier export whole.
bool ExportConfigFile(QWidget *parent, const QString &sPath, const SettingStruct &record, const Playlist *pPlaylist);
// Reads and parses the whole file in a thread of its own, the windows
// painting meanwhile, and applies it only when it is sound. Only a regular
// file is opened; one that does not answer within ConfigFileLoadTimeoutMs
// is reported as unreadable.
bool ImportConfigFile(QWidget *parent, const QString &sPath, SettingStruct &record, Playlist *pPlaylist);
// The same with the load and its time limit given.
bool ImportConfigFile(QWidget *parent, const QString &sPath, SettingStruct &record, Playlist *pPlaylist,
                      const ConfigFileLoader &loader, int iTimeoutMs);

// The menu actions and the settings window's buttons: the file dialog, the
// file, and the folder remembered in the store.
// The file written, whose folder is then stored; nothing when none was.
std::optional<QString> SettingsExport(QWidget *parent, const SettingStruct *pSettingStruct,
                                      const Playlist *pPlaylist, const QSettings &store);
// The file imported, whose folder the caller stores with the configuration
// in one step, then applies it and renews an open settings window; nothing
// when no file was imported.
std::optional<QString> SettingsImport(QWidget *parent, SettingStruct *pSettingStruct, Playlist *pPlaylist,
                                      const QSettings &store);
