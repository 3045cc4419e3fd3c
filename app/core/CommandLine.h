#pragma once

#include "config/ArtnetTargets.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Start options of one run. A "has" flag says the option was given; the
// value beside it means something only then.
struct CommandLineStruct
{
    bool bHasVerbose = false;
    bool bVerbose = false;
    bool bHasPlaylist = false;
    bool bPlaylistOn = false;
    bool bNoUpdateCheck = false;
    bool bHasFrameFormat = false;
    int iFrameFormat = 0;
    bool bHasCountOfPlaces = false;
    int iArgCountOfPlaces = 0;
    bool bHasPlacesPerLine = false;
    int iArgPlacesPerLine = 0;
    bool bHasPlace = false;
    int iPlace = 0; // PlaceCode::SystemTime, else the user's number minus 1
    bool bHasArtnet = false;
    bool bArtnetOn = false;
    bool bHasMtc = false;
    bool bMtcOn = false;
    bool bHasMtcOutput = false;
    int iMtcOutput = 0; // MtcOutputKind
    bool bHasMtcConnections = false;
    QString sMtcConnections; // for the output in effect; empty when "mtcto" came last
    bool bHasLtc = false;
    bool bLtcOn = false;
    bool bHasLtcConnections = false;
    QString sLtcConnections; // empty when "ltcto" came last
    bool bHeadless = false;
    bool bHasImport = false;
    QString sImportFile; // empty when "import" came last, without a file
    // As given; interfaceOption() and targetsOption() judge them.
    bool bHasInterface = false;
    QString sInterface;
    bool bHasTargets = false;
    QString sTargets;
    bool bHasOsc = false;
    bool bOscOn = false;
    // As given; oscPortOption() and oscAllowedOption() judge them.
    bool bHasOscPort = false;
    QString sOscPort;
    bool bHasOscAllowed = false;
    QString sOscAllowed;
};

enum class CommandLineAction {
    Continue,     // start the program
    PrintVersion, // print the version line and end
    PrintHelp,    // print the version line and the help text and end
};

struct CommandLineOutcome
{
    CommandLineAction action = CommandLineAction::Continue;
    // Unrecognised arguments in order, the program's own path never among
    // them. Parsing stops at version or help, so later ones are not listed.
    QStringList unknownArguments;
};

// Fills the record from the arguments (the first is the program's path).
// Touches nothing else, so it is safe to call with any list.
CommandLineOutcome parseCommandLine(const QStringList &arguments, CommandLineStruct *record);
// "skip unknown parameter" through qDebug for each unrecognised argument.
void reportUnknownArguments(const CommandLineOutcome &outcome);

// The exact Latin-1 bytes the version and help options write to stdout.
QByteArray versionOutput();
QByteArray helpOutput();

// Place-layout overrides of the record, in the form ReadPlacesLayout takes.
std::optional<int> countOfPlacesOverride(const CommandLineStruct &record);
std::optional<int> placesPerLineOverride(const CommandLineStruct &record);

// Parses QCoreApplication::arguments() into the record and reports each
// unrecognised argument through qDebug. For version and help it prints the
// output and ends the process with exit code 0; it does not return then.
void handleCommandLine(CommandLineStruct *record);

// "interface NETWORK": the interface on that network (its network address or
// one of its addresses), or "all", in the form the configuration keeps
// ("255.255.255.255" for all). None when not given or not usable.
std::optional<QString> interfaceOption(const CommandLineStruct &record);
// "targets LIST": time code to these addresses; "targets broadcast": to
// broadcast again, the stored list kept (the result's text is empty then).
// None when not given or not usable.
std::optional<ArtnetTargetSettingStruct> targetsOption(const CommandLineStruct &record);
// "oscport N": a UDP port 1 .. 65535. None when not given or not usable.
std::optional<int> oscPortOption(const CommandLineStruct &record);
// "oscfrom LIST": senders whose OSC commands are obeyed, as the settings
// keep them (empty: this computer only). None when not given or not usable.
std::optional<QString> oscAllowedOption(const CommandLineStruct &record);
// Why a given "interface", "targets", "oscport" or "oscfrom" cannot be used,
// translated; empty when all can.
QString networkOptionsProblem(const CommandLineStruct &record);
