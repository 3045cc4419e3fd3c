#pragma once

#include <QString>

class Playlist;
class QSettings;
class QWidget;
struct SettingStruct;

// Export and import of the configuration file as the user runs them, always
// on the live record and playlist. Failures are shown to the user in message
// boxes; a failed or cancelled import changes nothing.

// Writes the file through a temporary one that replaces the target only
// when complete, so a failure keeps an earlier export whole.
bool ExportConfigFile(QWidget *parent, const QString &sPath, const SettingStruct &record, const Playlist *pPlaylist);
// Parses the whole file first and applies it only when it is sound.
bool ImportConfigFile(QWidget *parent, const QString &sPath, SettingStruct &record, Playlist *pPlaylist);

// The menu actions and the settings window's buttons: the file dialog, the
// file, and the folder remembered in the store. True when a file was written
// or imported. After an import the caller stores and applies the
// configuration and renews an open settings window.
bool SettingsExport(QWidget *parent, const SettingStruct *pSettingStruct, const Playlist *pPlaylist, QSettings &store);
bool SettingsImport(QWidget *parent, SettingStruct *pSettingStruct, Playlist *pPlaylist, QSettings &store);
