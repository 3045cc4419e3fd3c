/*
 * Turns the command line into a record, answers requests for the version or help, and checks
 * network options given as text. handleCommandLine() parses, reports unknown words, and then
 * returns or prints and ends the process. parseCommandLine() takes the options with a separate
 * value itself and hands other words to applyOption(). Most values come with a bHas flag that
 * tells "given" from "not given". Network values are stored as typed; functions such as
 * targetsOption() convert them later, and networkOptionsProblem() calls the same functions, so a
 * value it accepts is one they return.
 */
#include "app/core/CommandLine.h"

#include "app/core/CommandLineHelp.h"
#include "base/EchoedText.h"
#include "base/Version.h"
#include "base/PlaceCode.h"
#include "base/StandardOutput.h"
#include "config/OscSenders.h"
#include "config/OscSettings.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstdlib>
#include <initializer_list>

namespace {

enum class Match { Option, Version, Help, Unknown };

// Compares whole words with case, so "Version" or "verbose1" does not match.
bool isOneOf(const QString &argument, std::initializer_list<const char *> forms)
{
    for (const char *form : forms) {
        if (argument == QLatin1String(form))
            return true;
    }
    return false;
}

// The number after a prefix; only a base-10 number above 0 counts.
bool positiveNumberAfter(const QString &argument, qsizetype prefixLength, int *value)
{
    // "p0", "p-3", "p2x" and a number too large for an int all fail here, and *value then keeps
    // what it held.
    bool ok = false;
    const int number = argument.mid(prefixLength).toInt(&ok, 10);
    if (!ok || number <= 0)
        return false;
    *value = number;
    return true;
}

// "x12" and, when slashOrDash is set, "/x12" and "-x12".
bool prefixedNumber(const QString &argument, char letter, bool slashOrDash, int *value)
{
    // Words that merely start with the letter do no harm: "places" leaves "laces", which is no
    // number.
    if (!slashOrDash)
        return argument.startsWith(QLatin1Char(letter)) && positiveNumberAfter(argument, 1, value);
    // The length is checked before the second character is read, so an empty argument or a lone
    // "-" is refused.
    if (argument.size() < 2 || argument.at(1) != QLatin1Char(letter))
        return false;
    const QChar first = argument.at(0);
    return (first == QLatin1Char('/') || first == QLatin1Char('-')) && positiveNumberAfter(argument, 2, value);
}

void setFrameFormat(CommandLineStruct &record, int frameFormat)
{
    // Format 0 is a real choice, so the flag is needed to tell it from no choice at all.
    record.bHasFrameFormat = true;
    record.iFrameFormat = frameFormat;
}

// Tries the options top to bottom; the first that matches wins.
Match applyOption(const QString &argument, CommandLineStruct &record)
{
    // Filled by the prefixedNumber() tests below; a branch reads it only after its own test has
    // succeeded.
    int number = 0;
    if (isOneOf(argument, {"version", "--version", "/version"}))
        return Match::Version;
    // Each of these switches stores a flag and a value, so a later word overrides an earlier one:
    // "playlist noplaylist" ends with the playlist off.
    if (isOneOf(argument, {"noplaylist", "--noplaylist", "/noplaylist"})) {
        record.bHasPlaylist = true;
        record.bPlaylistOn = false;
    } else if (isOneOf(argument, {"playlist", "--playlist", "/playlist"})) {
        record.bHasPlaylist = true;
        record.bPlaylistOn = true;
    } else if (isOneOf(argument, {"noupdatecheck", "--noupdatecheck", "/noupdatecheck"})) {
        record.bNoUpdateCheck = true;
    } else if (isOneOf(argument, {"?", "-h", "--help", "help"})) {
        return Match::Help;
    } else if (isOneOf(argument, {"verbose", "/verbose", "-verbose", "--verbose"})) {
        record.bHasVerbose = true;
        record.bVerbose = true;
    } else if (isOneOf(argument, {"24fps", "/24fps", "-24fps"})) {
        setFrameFormat(record, 0);
    } else if (isOneOf(argument, {"25fps", "/25fps", "-25fps"})) {
        setFrameFormat(record, 1);
    } else if (isOneOf(argument, {"30drop", "/30drop", "-30drop"})) {
        setFrameFormat(record, 2);
    } else if (isOneOf(argument, {"30fps", "/30fps", "-30fps"})) {
        setFrameFormat(record, 3);
    } else if (isOneOf(argument, {"systemtime", "/systemtime", "-systemtime", "p0", "/p0", "-p0"})) {
        // "p0" has to be listed as a word, because prefixedNumber() accepts numbers from 1 only.
        record.bHasPlace = true;
        record.iPlace = PlaceCode::SystemTime;
    } else if (isOneOf(argument, {"starttime", "/starttime", "-starttime"})) {
        // Accepted for old start scripts; it changes nothing.
    } else if (prefixedNumber(argument, 'p', false, &number) || prefixedNumber(argument, 'p', true, &number)) {
        record.bHasPlace = true;
        // Places count from 1 on the command line and from 0 in the record: "p3" gives 2.
        record.iPlace = number - 1;
    } else if (prefixedNumber(argument, 'c', false, &number) || prefixedNumber(argument, 'c', true, &number)) {
        record.bHasCountOfPlaces = true;
        // Stored as given, with no upper limit applied here.
        record.iArgCountOfPlaces = number;
    } else if (prefixedNumber(argument, 'l', false, &number) || prefixedNumber(argument, 'l', true, &number)) {
        record.bHasPlacesPerLine = true;
        record.iArgPlacesPerLine = number;
    } else if (isOneOf(argument, {"artnet", "/artnet", "-artnet"})) {
        record.bHasArtnet = true;
        record.bArtnetOn = true;
    } else if (isOneOf(argument, {"noartnet", "/noartnet", "-noartnet"})) {
        record.bHasArtnet = true;
        record.bArtnetOn = false;
    } else if (isOneOf(argument, {"mtc", "/mtc", "-mtc"})) {
        record.bHasMtc = true;
        record.bMtcOn = true;
    } else if (isOneOf(argument, {"nomtc", "/nomtc", "-nomtc"})) {
        record.bHasMtc = true;
        record.bMtcOn = false;
    } else if (isOneOf(argument, {"mtcjack", "/mtcjack", "-mtcjack"}) || isOneOf(argument, {"mtcalsa", "/mtcalsa", "-mtcalsa"})) {
        // Naming the output asks for the time code on it.
        record.bHasMtc = true;
        record.bMtcOn = true;
        record.bHasMtcOutput = true;
        // Both spellings share this branch, so the ending decides: "mtcalsa" gives 1, "mtcjack"
        // gives 0.
        record.iMtcOutput = argument.endsWith(QLatin1String("alsa")) ? 1 : 0;
    } else if (isOneOf(argument, {"ltc", "/ltc", "-ltc"})) {
        record.bHasLtc = true;
        record.bLtcOn = true;
    } else if (isOneOf(argument, {"noltc", "/noltc", "-noltc"})) {
        record.bHasLtc = true;
        record.bLtcOn = false;
    } else if (isOneOf(argument, {"osc", "/osc", "-osc"})) {
        record.bHasOsc = true;
        record.bOscOn = true;
    } else if (isOneOf(argument, {"noosc", "/noosc", "-noosc"})) {
        record.bHasOsc = true;
        record.bOscOn = false;
    } else if (isOneOf(argument, {"headless", "/headless", "-headless", "--headless"})) {
        record.bHeadless = true;
    } else {
        // Only reached when nothing matched, and the record is unchanged then.
        return Match::Unknown;
    }
    return Match::Option;
}

QString versionLine()
{
    return QStringLiteral("%1 %2 (%3) compiled %4\n")
        .arg(QLatin1String(KelvaneVersion::ApplicationName), KelvaneVersion::shortText(),
             KelvaneVersion::numberText(), QLatin1String(KelvaneVersion::BuildDate));
}


} // namespace

CommandLineOutcome parseCommandLine(const QStringList &arguments, CommandLineStruct *record)
{
    CommandLineOutcome outcome;
    CommandLineStruct scratch;
    // Without a record the words are still parsed, into a scratch one, so the outcome is the same.
    CommandLineStruct &target = record ? *record : scratch;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The file name is the next argument, whatever it looks like.
        if (i > 0 && isOneOf(argument, {"import", "/import", "-import", "--import"})) {
            target.bHasImport = true;
            // value() gives an empty string if the option is the last word, so the flag is set
            // with an empty name. Stepping i here keeps the value from being read as an option: in
            // "import p3" the file is "p3" and no place is chosen.
            target.sImportFile = arguments.value(++i);
            continue;
        }
        // The options with a value are tested from the second argument on, so a program called
        // "mtcto" does not swallow the word after it.
        if (i > 0 && isOneOf(argument, {"mtcto", "/mtcto", "-mtcto", "--mtcto"})) {
            target.bHasMtcConnections = true;
            target.sMtcConnections = arguments.value(++i);
            continue;
        }
        if (i > 0 && isOneOf(argument, {"ltcto", "/ltcto", "-ltcto", "--ltcto"})) {
            target.bHasLtcConnections = true;
            target.sLtcConnections = arguments.value(++i);
            continue;
        }
        // So is the value of these two.
        if (i > 0 && isOneOf(argument, {"interface", "/interface", "-interface", "--interface"})) {
            target.bHasInterface = true;
            target.sInterface = arguments.value(++i);
            continue;
        }
        // The text is stored unchecked; targetsOption() judges it later, so a bad value does not
        // stop the parsing.
        if (i > 0 && isOneOf(argument, {"targets", "/targets", "-targets", "--targets"})) {
            target.bHasTargets = true;
            target.sTargets = arguments.value(++i);
            continue;
        }
        if (i > 0 && isOneOf(argument, {"oscport", "/oscport", "-oscport", "--oscport"})) {
            target.bHasOscPort = true;
            target.sOscPort = arguments.value(++i);
            continue;
        }
        if (i > 0 && isOneOf(argument, {"oscfrom", "/oscfrom", "-oscfrom", "--oscfrom"})) {
            target.bHasOscAllowed = true;
            target.sOscAllowed = arguments.value(++i);
            continue;
        }
        // The remaining words stand alone and need no look at the next argument.
        switch (applyOption(argument, target)) {
        case Match::Version:
            // Ends the parsing at once: later words are neither applied nor reported, while
            // settings from earlier ones stay in the record. With both "version" and "help" given,
            // the first one decides.
            outcome.action = CommandLineAction::PrintVersion;
            return outcome;
        case Match::Help:
            outcome.action = CommandLineAction::PrintHelp;
            return outcome;
        case Match::Unknown:
            // The program's own path is matched like any word but never reported.
            if (i > 0)
                outcome.unknownArguments.append(argument);
            break;
        case Match::Option:
            break;
        }
    }
    return outcome;
}

QByteArray versionOutput()
{
    return (versionLine() + QLatin1Char('\n')).toLatin1();
}

QByteArray helpOutput()
{
    // The two extra columns are the "- " between option and description, so that continued lines
    // start below the first word of the text.
    const QString continuationIndent(CommandLineHelpOptionWidth + 2, QLatin1Char(' '));
    QString help = versionLine() + QLatin1Char('\n');
    for (const CommandLineHelpStructItem &item : CommandLineHelpItems) {
        QString description =
            QCoreApplication::translate("Kelvane", item.description.sSource, item.description.sComment);
        // Must come before the line is put together, as the line's own final break may not be
        // indented.
        description.replace(QLatin1Char('\n'), QLatin1Char('\n') + continuationIndent);
        // leftJustified() pads but does not cut, so an option longer than the column stays whole
        // and shifts its description to the right.
        help += QString::fromLatin1(item.sOption).leftJustified(CommandLineHelpOptionWidth) + QLatin1String("- ")
                + description + QLatin1Char('\n');
    }
    // Latin-1 would garble translated umlauts on a UTF-8 terminal; the
    // locale's own encoding shows them as written.
    return (help + QLatin1Char('\n')).toLocal8Bit();
}

std::optional<int> countOfPlacesOverride(const CommandLineStruct &record)
{
    // An empty result means the option was not given, which no number has to stand for.
    return record.bHasCountOfPlaces ? std::optional<int>(record.iArgCountOfPlaces) : std::nullopt;
}

std::optional<int> placesPerLineOverride(const CommandLineStruct &record)
{
    return record.bHasPlacesPerLine ? std::optional<int>(record.iArgPlacesPerLine) : std::nullopt;
}

void reportUnknownArguments(const CommandLineOutcome &outcome)
{
    for (const QString &argument : outcome.unknownArguments)
        qDebug().noquote()
            << QCoreApplication::translate("Kelvane", "skip unknown parameter \"%1\"").arg(echoed(argument));
}

void handleCommandLine(CommandLineStruct *record)
{
    // Unknown words before a request for help are reported as well, since the report comes before
    // the action is looked at.
    const CommandLineOutcome outcome = parseCommandLine(QCoreApplication::arguments(), record);
    reportUnknownArguments(outcome);

    if (outcome.action == CommandLineAction::Continue)
        return;
    // Has to be written out in full here: _Exit() need not flush the buffers of C streams.
    writeToStandardOutput(outcome.action == CommandLineAction::PrintVersion ? versionOutput() : helpOutput());
    // The window is half built and nothing is stored yet: leave at once,
    // without running destructors of objects the application still uses
    // (and without a leak report for them in sanitizer builds).
    std::_Exit(0);
}

std::optional<QString> interfaceOption(const CommandLineStruct &record)
{
    // Nothing is returned both for a missing option and for a bad value; networkOptionsProblem()
    // tells them apart by the flag.
    if (!record.bHasInterface)
        return std::nullopt;
    const QString sInterface = record.sInterface.trimmed();
    // The word is accepted in this spelling only; "ALL" goes on to the address check.
    if (sInterface == QLatin1String("all"))
        return QStringLiteral("255.255.255.255");
    // One address, written as the target list writes its addresses.
    const ArtnetTargetListStruct list = parseArtnetTargets(sInterface);
    // The comparison with the parsed address written back as text refuses any other spelling of
    // it, and the count refuses a list of two.
    if (!list.isValid() || list.stAddresses.size() != 1 || list.stAddresses.first().toString() != sInterface)
        return std::nullopt;
    return sInterface;
}

std::optional<ArtnetTargetSettingStruct> targetsOption(const CommandLineStruct &record)
{
    if (!record.bHasTargets)
        return std::nullopt;
    // The word becomes false with an empty list. An address list becomes true with the trimmed
    // text.
    if (record.sTargets.trimmed() == QLatin1String("broadcast"))
        return ArtnetTargetSettingStruct{false, QString()};
    const ArtnetTargetSettingStruct stTargets{true, record.sTargets.trimmed()};
    // The setting is checked in the form in which it is returned, so a result from here has passed
    // effectiveArtnetTargets().
    if (!effectiveArtnetTargets(stTargets).isValid())
        return std::nullopt;
    return stTargets;
}

namespace {
// A problem of an address option, with what more the address parser knows.
QString withReason(const QString &sProblem, const QString &sAddresses)
{
    // Parses the text once more just for the reason; if the parser has none, the problem stands
    // without brackets.
    const QString sReason = parseArtnetTargets(sAddresses).sBadEntryReason;
    return sReason.isEmpty() ? sProblem : QStringLiteral("%1 (%2)").arg(sProblem, sReason);
}
} // namespace

std::optional<int> oscPortOption(const CommandLineStruct &record)
{
    if (!record.bHasOscPort)
        return std::nullopt;
    bool bOk = false;
    // toInt() gives 0 for text such as "80a", so bOk is tested before the range. Spaces around the
    // number are allowed.
    const int iPort = record.sOscPort.trimmed().toInt(&bOk, 10);
    return bOk && isOscPort(iPort) ? std::optional<int>(iPort) : std::nullopt;
}

std::optional<QString> oscAllowedOption(const CommandLineStruct &record)
{
    if (!record.bHasOscAllowed)
        return std::nullopt;
    const QString sAllowed = record.sOscAllowed.trimmed();
    // The parser serves as a check here; the trimmed text is what the caller gets, not the parsed
    // list.
    if (!parseAllowedSenders(sAllowed).bValid)
        return std::nullopt;
    return sAllowed;
}

QString networkOptionsProblem(const CommandLineStruct &record)
{
    // Gathers the problems of all four options, so that one start shows them together. The result
    // is empty when each option is absent or usable.
    QStringList problems;
    // The flag is tested first, because interfaceOption() also gives nothing for an option that is
    // absent.
    if (record.bHasInterface && !interfaceOption(record))
        problems << withReason(
            QCoreApplication::translate("Kelvane", "interface \"%1\" is neither an IPv4 address nor \"all\"")
                .arg(echoed(record.sInterface)),
            record.sInterface);
    if (record.bHasTargets && !targetsOption(record))
        problems << withReason(
            QCoreApplication::translate("Kelvane",
                                        "targets \"%1\" is neither a list of IPv4 addresses to send to nor \"broadcast\"")
                .arg(echoed(record.sTargets)),
            record.sTargets);
    // No withReason() here: the address parser has nothing to say about a port number.
    if (record.bHasOscPort && !oscPortOption(record))
        problems << QCoreApplication::translate("Kelvane", "oscport \"%1\" is no UDP port from %2 to %3")
                        .arg(echoed(record.sOscPort))
                        .arg(MinOscPort)
                        .arg(MaxOscPort);
    if (record.bHasOscAllowed && !oscAllowedOption(record))
        problems << QCoreApplication::translate(
                        "Kelvane", "oscfrom \"%1\" is no list of IPv4 addresses or subnets such as 192.168.1.0/24")
                        .arg(echoed(record.sOscAllowed));
    // Two bad options give one line with "; " between them, and a single problem stands without a
    // separator.
    return problems.join(QStringLiteral("; "));
}
