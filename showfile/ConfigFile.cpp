/*
 * Turns the settings record and playlist into the XML text and bytes of a configuration file, and
 * puts the content parsed from such a file back into the live record. Saving builds the text first
 * and then encodes it as plain ASCII. Loading fills a separate ConfigFileContent, so the live
 * record changes only in ApplyConfigFileContent().
 */
#include "showfile/ConfigFile.h"

#include "base/Version.h"
#include "config/SettingStruct.h"
#include "showfile/ConfigItems.h"
#include "playlist/Playlist.h"
#include "timecode/Clock.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QIODevice>

QString CreateConfigDocument(const QString &sPath, const SettingStruct &record, const Playlist *pPlaylist)
{
    // Read once, so that the date and time attributes describe the same instant even around
    // midnight.
    const QDateTime now = Clock::current().currentDateTime();
    QDomDocument document(QStringLiteral("kelvane"));
    QDomElement root = document.createElement(QStringLiteral("ArtnetKelvaneConfig"));
    root.setAttribute(QStringLiteral("name"), QFileInfo(sPath).fileName());
    root.setAttribute(QStringLiteral("author"), QString::fromLatin1(KelvaneVersion::ApplicationName));
    root.setAttribute(QStringLiteral("version"), 1);
    root.setAttribute(QStringLiteral("software_version"), KelvaneVersion::numberText());
    root.setAttribute(QStringLiteral("date"), now.date().toString(QStringLiteral("yyyy/MM/dd")));
    root.setAttribute(QStringLiteral("time"), now.time().toString(QStringLiteral("hh:mm:ss")));
    document.appendChild(root);
    WriteConfigItems(document, root, record);
    if (pPlaylist)
        pPlaylist->writeXml(document, root);
    return document.toString(1);
}

QByteArray ConfigFileBytes(const QString &sDocument)
{
    QByteArray bytes;
    bytes.reserve(sDocument.size());
    // Going through UCS-4 joins surrogate pairs, so a character above U+FFFF becomes one
    // reference, not two halves. For example U+00E9 is written as "&#xE9;".
    for (const char32_t c : sDocument.toUcs4()) {
        if (c < 0x80)
            bytes.append(char(c));
        else
            bytes.append("&#x" + QByteArray::number(uint(c), 16).toUpper() + ';');
    }
    return bytes;
}

ConfigFileProblem ReadConfigFile(QIODevice &device, ConfigFileContent &content, ConfigFileRefusal *pRefusal)
{
    // The one extra byte lets the parser tell a file that is too large from one exactly at the
    // limit.
    const QByteArray bytes = device.read(ConfigFileLimits::MaxFileBytes + 1);
    return ParseConfigFile(bytes, content, pRefusal);
}

void ApplyConfigFileContent(const ConfigFileContent &content, SettingStruct &record, Playlist *pPlaylist)
{
    // These copies must be taken before CopySettingStruct() overwrites the record; they are the
    // fallback for each part the file does not carry.
    const OscSettingStruct stLiveOsc = record.stOsc;
    const MtcSettingStruct stLiveMtc = record.stMtc;
    const LtcSettingStruct stLiveLtc = record.stLtc;
    const ArtnetTargetSettingStruct stLiveTargets = record.stArtnetTargets;
    const int iLiveFrameFormat = record.iFrameFormat;
    CopySettingStruct(&record, &content.stSettings);
    record.sArtnetInterfaceName = SettingStruct().sArtnetInterfaceName;
    record.stArtnetTargets = content.stArtnetTargets.value_or(stLiveTargets);
    record.stOsc = content.stOsc.value_or(stLiveOsc);
    record.iFrameFormat = content.iFrameFormat.value_or(iLiveFrameFormat);
    record.stMtc = content.stMtc.value_or(stLiveMtc);
    record.stLtc = content.stLtc.value_or(stLiveLtc);
    if (!pPlaylist)
        return;
    // The entries are gathered here first, so the live playlist changes in a single takeOver()
    // call.
    Playlist temporary(false);
    temporary.bEnabled = content.stPlaylist.bEnabled;
    for (const PlaylistStructItem &stItem : content.stPlaylist.stItems)
        temporary.appendItem(stItem);
    pPlaylist->takeOver(&temporary);
}

QString WithConfigFileExtension(const QString &sPath)
{
    // A dot anywhere in the file name counts: "show.v2" stays as it is, "show" becomes
    // "show.kvxml". Dots in folder names do not matter.
    if (QFileInfo(sPath).fileName().contains(QLatin1Char('.')))
        return sPath;
    return sPath + QStringLiteral(".kvxml");
}
