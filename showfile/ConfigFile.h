#pragma once

#include "showfile/ConfigFileReader.h"

#include <QByteArray>
#include <QString>

class Playlist;
class QIODevice;
struct SettingStruct;

// The whole document for a file at sPath: document type "kelvane", root
// "ArtnetKelvaneConfig" with its header, the record's elements, then the
// playlist's. Indented by one space per level, without an XML declaration.
QString CreateConfigDocument(const QString &sPath, const SettingStruct &record, const Playlist *pPlaylist);

// The bytes written to the file: every character outside ASCII as a
// character reference, so the file reads the same in UTF-8 and in any
// locale encoding an installation of this program may assume.
QByteArray ConfigFileBytes(const QString &sDocument);

// Reads at most MaxFileBytes (a larger file is refused unread) and parses it;
// pRefusal (when given) says why a file was refused.
ConfigFileProblem ReadConfigFile(QIODevice &device, ConfigFileContent &content,
                                 ConfigFileRefusal *pRefusal = nullptr);

// The live record takes the file's places, DMX and Art-Net settings, and the
// interface goes back to all networks (the file carries none); the OSC and
// MIDI time code settings and the show's frame rate only when the file has
// them (older files do not); the live playlist takes the file's entries and
// on/off flag under its own lock.
void ApplyConfigFileContent(const ConfigFileContent &content, SettingStruct &record, Playlist *pPlaylist);

// ".kvxml" appended when the file name has no extension.
QString WithConfigFileExtension(const QString &sPath);
