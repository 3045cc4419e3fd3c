/*
 * Splits the text of a connection list into port names, and loads and saves the MIDI time code
 * settings. The JACK and ALSA lists are stored as whole texts, both kept whichever output is
 * chosen, so switching the output loses neither.
 */
#include "config/MtcSettings.h"

#include "config/SettingsKeys.h"
#include "config/StoredNumber.h"

#include <QRegularExpression>

namespace {
QString key(const char *name)
{
    return QString::fromLatin1(name);
}
}

QStringList splitMtcConnections(const QString &sList)
{
    // A blank is no separator here, unlike in the address lists: "a2j:Midi Through, synth:in"
    // gives the two entries "a2j:Midi Through" and "synth:in". Trimming then removes the blank
    // after the comma, and the carriage return of a CRLF line end.
    static const QRegularExpression separators(QStringLiteral("[,\\n]"));
    QStringList entries;
    for (const QString &entry : sList.split(separators)) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            entries.append(trimmed);
    }
    return entries;
}

MtcSettingStruct ReadMtcSettings(const QSettings &settings, const MtcSettingStruct &fallback)
{
    MtcSettingStruct stSettings;
    stSettings.bMtcEnabled = storedFlag(settings, key(SettingsKey::MtcEnabled), fallback.bMtcEnabled);
    const std::optional<qint64> iOutput = storedNumber(settings, key(SettingsKey::MtcOutput), int(fallback.output));
    // The number is checked before the cast, as a cast alone would let an unknown kind through: a
    // stored 2 reads as the fallback's output.
    stSettings.output = iOutput && isMtcOutputKind(*iOutput) ? MtcOutputKind(*iOutput) : fallback.output;
    stSettings.sMtcJackConnections =
        settings.value(key(SettingsKey::MtcJackConnections), fallback.sMtcJackConnections).toString();
    stSettings.sMtcAlsaDestinations =
        settings.value(key(SettingsKey::MtcAlsaDestinations), fallback.sMtcAlsaDestinations).toString();
    return stSettings;
}

void WriteMtcSettings(QSettings &settings, const MtcSettingStruct &stSettings)
{
    settings.setValue(key(SettingsKey::MtcEnabled), stSettings.bMtcEnabled);
    settings.setValue(key(SettingsKey::MtcOutput), int(stSettings.output));
    settings.setValue(key(SettingsKey::MtcJackConnections), stSettings.sMtcJackConnections);
    settings.setValue(key(SettingsKey::MtcAlsaDestinations), stSettings.sMtcAlsaDestinations);
}
