/*
 * Turns settings, playlists and file contents into short lines of text, so that a test can compare
 * whole records as one string list and a failure shows which value differs. The describe functions
 * build on one another: describeContent() covers what was read from a file, describeLive() the
 * record and playlist in use, with more settings. Small builders make places and playlist entries,
 * and fixture() loads test files from the folder named by a macro.
 */
#pragma once

#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "showfile/ConfigFileReader.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistText.h"
#include "../playlist/PlaylistTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// A readable summary of what a record and playlist hold: the places that
// differ from the default, DMX, Art-Net, interface and the playlist.
inline QString describePlace(int n, const SettingStructItem &item)
{
    const QString sPlace = QStringLiteral("p%1 %2:%3:%4-%5:%6:%7 x%8")
                               .arg(n + 1)
                               .arg(item.StartHour).arg(item.StartMinute).arg(item.StartSeconds)
                               .arg(item.EndHour).arg(item.EndMinute).arg(item.EndSeconds)
                               .arg(item.ExitsAtEnd);
    return item.sName.isEmpty() ? sPlace : sPlace + QStringLiteral(" \"%1\"").arg(item.sName);
}

inline QString describeEntry(const PlaylistStructTime &t)
{
    return QStringLiteral("%1 %2/%3/%4 wd%5 %6:%7")
        .arg(placeText(t.iPlace)).arg(t.iYear).arg(t.iMonth).arg(t.iDay).arg(t.iWeekday).arg(t.iHour).arg(t.iMinute);
}

inline QStringList describeRecord(const SettingStruct &record)
{
    QStringList lines;
    // A default place serves as the yardstick. Both texts are made with the same index, so the
    // place number cannot cause a difference; a place with default times but a name of its own is
    // still listed.
    const SettingStructItem defaults;
    for (size_t n = 0; n < record.stItems.size(); ++n) {
        const SettingStructItem &item = record.stItems[n];
        if (describePlace(int(n), item) != describePlace(int(n), defaults))
            lines << describePlace(int(n), item);
    }
    lines << QStringLiteral("dmx %1/%2").arg(record.bDmxInEnabled).arg(record.iDmxInUniverse);
    lines << QStringLiteral("artnet %1").arg(record.bArtnetProtocolOn);
    return lines;
}

inline QString describeOsc(const OscSettingStruct &stOsc)
{
    return QStringLiteral("osc %1 port %2 from \"%3\"")
        .arg(stOsc.bOscEnabled ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(stOsc.iOscPort)
        .arg(stOsc.sOscAllowed);
}

inline QString describeMtc(const MtcSettingStruct &stMtc)
{
    // All values go in through one arg() call, which keeps a sequence such as %1 inside a
    // connection name as it is; chained calls would replace it.
    return QStringLiteral("mtc %1 %2 jack \"%3\" alsa \"%4\"")
        .arg(stMtc.bMtcEnabled ? QStringLiteral("on") : QStringLiteral("off"),
             stMtc.output == MtcOutputKind::Alsa ? QStringLiteral("alsa") : QStringLiteral("jack"),
             stMtc.sMtcJackConnections, stMtc.sMtcAlsaDestinations);
}

inline QString describeLtc(const LtcSettingStruct &stLtc)
{
    return QStringLiteral("ltc %1 \"%2\" %3 dBFS %4 us")
        .arg(stLtc.bLtcEnabled ? QStringLiteral("on") : QStringLiteral("off"), stLtc.sLtcJackConnections)
        .arg(stLtc.dLtcLevelDbfs)
        .arg(stLtc.dLtcRiseTimeMicros);
}

inline QStringList describePlaylist(bool bEnabled, const std::vector<PlaylistStructItem> &stItems)
{
    QStringList lines{bEnabled ? QStringLiteral("playlist on") : QStringLiteral("playlist off")};
    for (const PlaylistStructItem &stItem : stItems)
        lines << describeEntry(stItem.stTime);
    return lines;
}

// OSC, MIDI time code, LTC, frame format and start source do not appear here, so tests of those
// elements have to compare in another way, such as on the live record after applying.
inline QStringList describeContent(const ConfigFileContent &content)
{
    return describeRecord(content.stSettings) + describePlaylist(content.stPlaylist.bEnabled, content.stPlaylist.stItems);
}

inline QStringList describeLive(const SettingStruct &record, const Playlist &playlist)
{
    // Copied out through item() so that the live playlist and the one from a file go through the
    // same describePlaylist().
    std::vector<PlaylistStructItem> stItems;
    for (int n = 0; n < playlist.itemCount(); ++n)
        stItems.push_back(playlist.item(n));
    return describeRecord(record) + QStringList{QStringLiteral("interface ") + record.sArtnetInterfaceName,
                                                describeOsc(record.stOsc), describeMtc(record.stMtc), describeLtc(record.stLtc),
                                                QStringLiteral("frame format %1").arg(record.iFrameFormat),
                                                QStringLiteral("start source %1").arg(int(record.startSource))}
        + describePlaylist(playlist.bEnabled, stItems);
}

inline PlaylistStructItem playlistEntry(int place, int year, int month, int day, int weekday, int hour, int minute)
{
    return itemOf(entry(place, year, month, day, weekday, hour, minute));
}

inline SettingStructItem placeOf(int startHour, int startMinute, int startSecond, int endHour, int endMinute,
                                 int endSecond, int exits)
{
    // Members not set here keep the defaults of SettingStructItem, the name among them. The casts
    // keep the low eight bits, so arguments have to lie in 0 to 255.
    SettingStructItem item;
    item.StartHour = quint8(startHour);
    item.StartMinute = quint8(startMinute);
    item.StartSeconds = quint8(startSecond);
    item.EndHour = quint8(endHour);
    item.EndMinute = quint8(endMinute);
    item.EndSeconds = quint8(endSecond);
    item.ExitsAtEnd = quint8(exits);
    return item;
}

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(KELVANE_CONFIG_FIXTURES "/") + name;
}

inline QByteArray fixture(const QString &name)
{
    QFile file(fixturePath(name));
    // A file that cannot be opened gives this marker instead of empty bytes, because an empty file
    // is itself a test case; fixtures() checks for it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture");
}
