/*
 * Builds a set of defaults, compares the live configuration with it and asks the user before the
 * one replaces the other. One function turns each output or start setting that would change into a
 * translated line; the other adds those lines to a fixed warning and shows it in a modal Yes/No
 * box. Both only read the configuration: nothing is restored here, the answer is just returned.
 */
#include "ui/ConfirmDefaults.h"

#include "base/TimeCode.h"
#include "config/SettingStruct.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// The texts are the settings window's.
QString translated(const char *sText)
{
    return QCoreApplication::translate("Settings", sText);
}

// The connections as the user wrote them, as one list.
QString connections(const QString &sList)
{
    return splitMtcConnections(sList).join(QStringLiteral(", "));
}

} // namespace

// Only the Art-Net switch, the frame rate and the start source are compared with the defaults. The
// DMX, OSC, MIDI time code and LTC lines appear whenever the output is on and say "off" in fixed
// words, so a changed default in SetDefaultSettingStruct needs these texts changed too.
QStringList defaultsChangeOutputs(const SettingStruct &live)
{
    SettingStruct defaults;
    SetDefaultSettingStruct(&defaults);
    QStringList lines;
    // At most one Art-Net line: the first text already names broadcasting, so the targets are
    // mentioned only when the switch itself keeps its state.
    if (live.bArtnetProtocolOn != defaults.bArtnetProtocolOn)
        lines << translated(QT_TRANSLATE_NOOP("Settings", "Art-Net time code: on, broadcast on the interface in use"));
    else if (live.stArtnetTargets.bTargetsOn)
        lines << translated(QT_TRANSLATE_NOOP(
                              "Settings", "Art-Net time code: broadcast on the interface in use, no longer sent to %1"))
                     .arg(live.stArtnetTargets.sTargets);
    if (live.bDmxInEnabled)
        lines << translated(QT_TRANSLATE_NOOP("Settings", "DMX remote control on universe %1: off"))
                     .arg(live.iDmxInUniverse);
    if (live.stOsc.bOscEnabled)
        lines << translated(QT_TRANSLATE_NOOP("Settings", "OSC remote control on port %1: off")).arg(live.stOsc.iOscPort);
    const MtcSettingStruct &stMtc = live.stMtc;
    // Each output kind keeps its own list; only the one of the kind selected now is named.
    const QString sMtcConnections = connections(stMtc.output == MtcOutputKind::Alsa ? stMtc.sMtcAlsaDestinations
                                                                                   : stMtc.sMtcJackConnections);
    // Without connections the shorter text is used, so no line ends in an empty list.
    if (stMtc.bMtcEnabled && !sMtcConnections.isEmpty())
        lines << translated(QT_TRANSLATE_NOOP("Settings", "MIDI time code: off, no longer connected to %1"))
                     .arg(sMtcConnections);
    else if (stMtc.bMtcEnabled)
        lines << translated(QT_TRANSLATE_NOOP("Settings", "MIDI time code: off"));
    const QString sLtcConnections = connections(live.stLtc.sLtcJackConnections);
    if (live.stLtc.bLtcEnabled && !sLtcConnections.isEmpty())
        lines << translated(QT_TRANSLATE_NOOP("Settings", "LTC: off, no longer connected to %1")).arg(sLtcConnections);
    else if (live.stLtc.bLtcEnabled)
        lines << translated(QT_TRANSLATE_NOOP("Settings", "LTC: off"));
    // A stored format that is not valid gives no line, even though it differs from the default.
    if (isValidTimeCodeFormat(live.iFrameFormat) && live.iFrameFormat != defaults.iFrameFormat)
        lines << translated(QT_TRANSLATE_NOOP("Settings", "Frame rate: %1 from now on, also at start"))
                     .arg(QCoreApplication::translate("QObject", timeCodeFormatLabel(defaults.iFrameFormat)));
    if (live.startSource != defaults.startSource)
        lines << translated(QT_TRANSLATE_NOOP("Settings", "Source at start: nothing"));
    return lines;
}

bool confirmRestoreDefaults(QWidget *parent, const SettingStruct &live)
{
    const QString sProgram = QStringLiteral("ArtnetKelvane");
    QString sText = QCoreApplication::translate(
                        "Settings",
                        "Restore the default settings?\n"
                        "Every stored setting of %1 but the Art-Net interface is removed: the places with "
                        "their names, the playlist, the Art-Net, DMX, OSC, MIDI time code and LTC settings, "
                        "the frame rate and the source at start, the count of places and places per line "
                        "(from the next start), the display choice and the folder of the last export or "
                        "import. This cannot be undone.")
                        .arg(sProgram);
    // What the audience would notice first, named before it happens.
    const QStringList changes = defaultsChangeOutputs(live);
    // Added after arg() has filled in the program name, so a "%1" inside a connection name stays
    // as the user wrote it.
    if (!changes.isEmpty())
        sText += QLatin1String("\n\n") + QCoreApplication::translate("Settings", "What goes out changes at once:")
                 + QLatin1Char('\n') + changes.join(QLatin1Char('\n'));
    const QMessageBox::StandardButton answer =
        QMessageBox::question(parent, QCoreApplication::translate("Settings", "Restore defaults - %1").arg(sProgram),
                              sText, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}
