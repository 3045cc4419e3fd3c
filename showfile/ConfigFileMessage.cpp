/*
 * Puts the outcome of reading a configuration file into translated sentences for the user. For a
 * refused file, ConfigFileRefusedMessage() writes a general line and adds the reason from
 * ConfigFileRefusalReason(), which first passes the names and value taken from the file through
 * echoed(), then picks the wording by problem and puts the line number in front. ConfigFileNotes()
 * deals with the other case, a file that was accepted but had places left out.
 */
#include "showfile/ConfigFileMessage.h"

#include "base/EchoedText.h"
#include "base/Version.h"
#include "config/PlacesLayout.h"
#include "playlist/PlaylistPersistence.h"

#include <QCoreApplication>

namespace {

// A value refused for a reason of its own (a leading zero in an address, an
// hour of 25).
QString valueAndDetail(const ConfigFileRefusal &refusal)
{
    // The arg() overload with several strings fills all markers in one pass, so a value from the
    // file that itself contains "%4" is shown as it is and not replaced.
    return QCoreApplication::translate("Kelvane", "Element <%1> has %2=\"%3\": %4.")
        .arg(refusal.sElement, refusal.sAttribute, refusal.sValue, refusal.sDetail);
}

// Expects a refusal whose names and value have been through echoed(). Empty text means there is
// nothing to report.
QString reasonText(const ConfigFileRefusal &refusal)
{
    // Without a default branch, compilers that warn about unhandled enumerators can point to a new
    // problem that has no wording yet.
    switch (refusal.problem) {
    case ConfigFileProblem::None:
        return {};
    case ConfigFileProblem::TooLarge:
        // Integer division shows whole MiB, so a limit that is not a multiple of 1 MiB would
        // appear rounded down.
        return QCoreApplication::translate("Kelvane", "The file is larger than %1 MiB; a configuration file is far smaller.")
            .arg(ConfigFileLimits::MaxFileBytes / (1024 * 1024));
    case ConfigFileProblem::NotWellFormed:
        // The column goes in first and the parser's text last, so percent signs in that text are
        // not taken for markers.
        return QCoreApplication::translate("Kelvane", "It is not well-formed XML (column %1: %2).").arg(refusal.iColumn).arg(refusal.sDetail);
    case ConfigFileProblem::Entities:
        return QCoreApplication::translate("Kelvane", "It declares or uses the entity \"%1\"; configuration files use none.").arg(refusal.sValue);
    case ConfigFileProblem::TooDeep:
        return QCoreApplication::translate("Kelvane", "Element <%1> is nested deeper than %2 levels.")
            .arg(refusal.sElement)
            .arg(ConfigFileLimits::MaxDepth);
    case ConfigFileProblem::TooManyAttributes:
        return QCoreApplication::translate("Kelvane", "Element <%1> has more than %2 attributes.")
            .arg(refusal.sElement)
            .arg(ConfigFileLimits::MaxAttributesPerTag);
    case ConfigFileProblem::WrongRoot:
        return QCoreApplication::translate("Kelvane", "Its root element is <%1>, not <ArtnetKelvaneConfig>: it is no configuration file of %2.")
            .arg(refusal.sElement, QString::fromLatin1(KelvaneVersion::ApplicationName));
    case ConfigFileProblem::WrongVersion:
        return QCoreApplication::translate("Kelvane", "Element <%1> has version \"%2\"; this version of %3 reads version 1 only.")
            .arg(refusal.sElement, refusal.sValue, QString::fromLatin1(KelvaneVersion::ApplicationName));
    case ConfigFileProblem::TooManyEntries:
        return QCoreApplication::translate("Kelvane", "It has more than %1 playlist entries (<%2>).")
            .arg(PlaylistStore::MaxStoredItems)
            .arg(refusal.sElement);
    case ConfigFileProblem::BadOscValue:
        // A detail names the exact rule that was broken and is preferred; without one the text
        // lists everything the element needs.
        if (!refusal.sDetail.isEmpty())
            return valueAndDetail(refusal);
        return QCoreApplication::translate("Kelvane", "Element <%1> has %2=\"%3\": OSC needs osc_enabled 0 or 1, a port from 1 to 65535 and "
                  "allowed senders such as 192.168.1.0/24, 10.0.0.5.")
            .arg(refusal.sElement, refusal.sAttribute, refusal.sValue);
    case ConfigFileProblem::BadArtnetTargets:
        if (!refusal.sDetail.isEmpty())
            return valueAndDetail(refusal);
        return QCoreApplication::translate("Kelvane", "Element <%1> has %2=\"%3\": time code targets need enable 0 or 1 and "
                  "IPv4 addresses such as 192.168.1.20, 192.168.1.21.")
            .arg(refusal.sElement, refusal.sAttribute, refusal.sValue);
    case ConfigFileProblem::BadFrameFormat:
        return QCoreApplication::translate("Kelvane", "Element <%1> has %2=\"%3\": the frame rate is 0 (24 FPS), 1 (25 FPS), 2 (30 Drop) or "
                  "3 (30 FPS).")
            .arg(refusal.sElement, refusal.sAttribute, refusal.sValue);
    // These two have no general wording, so their readers have to supply a detail or the sentence
    // ends without a reason.
    case ConfigFileProblem::BadPlace:
    case ConfigFileProblem::BadLtcValue:
        return valueAndDetail(refusal);
    }
    return {};
}

} // namespace

QString ConfigFileRefusalReason(const ConfigFileRefusal &refusal)
{
    // Names and values come from the file: a 100 KB value stays out.
    ConfigFileRefusal shown = refusal;
    shown.sElement = echoed(refusal.sElement);
    shown.sAttribute = echoed(refusal.sAttribute);
    shown.sValue = echoed(refusal.sValue);
    const QString sReason = reasonText(shown);
    // The line prefix is left out when the refusal has no position, for example when the file was
    // too large and was never parsed.
    if (refusal.iLine <= 0 || sReason.isEmpty())
        return sReason;
    // The reason is inserted after the number, so percent signs it quotes from the file stay
    // untouched.
    return QCoreApplication::translate("Kelvane", "Line %1: %2").arg(refusal.iLine).arg(sReason);
}

QString ConfigFileRefusedMessage(const QString &sPath, const ConfigFileRefusal &refusal)
{
    const QString sMessage = QCoreApplication::translate("Kelvane", "Could not load file %1! It is not a valid Kelvane XML file (*.kvxml).").arg(sPath);
    const QString sReason = ConfigFileRefusalReason(refusal);
    // Without a reason the general line stands alone, with no line break after it.
    return sReason.isEmpty() ? sMessage : sMessage + QLatin1Char('\n') + sReason;
}

QString ConfigFileNotes(const ConfigFileContent &content)
{
    const PlacesLeftOut &leftOut = content.placesLeftOut;
    // Nothing was left out, so the import needs no note.
    if (leftOut.iCount == 0)
        return {};
    // With iCountOfPlaces at 32, iCount at 8 and iHighest at 40, the note speaks of places beyond
    // the 32 of this installation, "8 of them, numbered up to 40".
    return QCoreApplication::translate("Kelvane",
                                       "Places of the file beyond the %1 of this installation were left out (%2 "
                                       "of them, numbered up to %3): to take them, raise the count of places in the "
                                       "Settings window, restart and import the file again.")
        .arg(iCountOfPlaces)
        .arg(leftOut.iCount)
        .arg(leftOut.iHighest);
}
