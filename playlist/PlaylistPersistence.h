#pragma once

#include "playlist/PlaylistStruct.h"

#include <QString>

#include <optional>
#include <vector>

class QDomDocument;
class QDomElement;
class QDomNode;
class QSettings;

// Settings store: "playlist_count", "playlist_enabled" and seven keys per
// entry, indexed from 0. Any field and an unset place are stored as -1.
namespace PlaylistStore {
// A corrupted count must not make the start-up read for ever: no show runs
// a playlist anywhere near this long.
constexpr int MaxStoredItems = 10000;

int readCount(const QSettings &store);
bool readEnabled(const QSettings &store);
PlaylistStructTime readItem(const QSettings &store, int index);
void writeHeader(QSettings &store, int count, bool bEnabled);
void writeItem(QSettings &store, int index, const PlaylistStructTime &stTime);
}

// XML file: an optional "playlist" element (written only while the playlist
// is on) and one "playlist_item" per entry, children of the root element.
namespace PlaylistXml {
// "ST"/"-3", "EX"/"-2", "--"/"-1" (any letter case) or a place number from
// 1 to iCountOfPlaces; anything else gives -1.
qint16 placeFromText(const QString &sText, int iCountOfPlaces);

void writePlaylistElement(QDomDocument &document, QDomNode &parent);
bool isPlaylistElement(const QDomElement &element);
// The on/off flag a "playlist" element carries, or nothing when its version
// is not 1 or its "enabled" is not a number.
std::optional<bool> enabledFromPlaylistElement(const QDomElement &element);

void writeItemXml(const PlaylistStructItem &stItem, QDomDocument &document, QDomNode &parent);
// False only when the element is not a "playlist_item"; a missing or unknown
// version leaves the entry as it was (a fresh entry stays all -1).
bool readItemXml(const QDomElement &element, PlaylistStructItem &stItem, int iCountOfPlaces);

// What the playlist elements of one file add up to, read in document order.
struct Content
{
    bool bEnabled = false;
    std::vector<PlaylistStructItem> stItems;
};
// Takes one child of the root; false when it is no playlist element.
bool readElement(const QDomElement &element, Content &content, int iCountOfPlaces);
}
