/*
 * Checks how a list of arguments becomes a CommandLineStruct and an outcome, and what the option
 * helpers then make of that record. The table-driven parse test turns the record into one line of
 * text with summary(), so a wrong or extra field fails a single comparison. Further tests pass the
 * parsed record on to the OSC, network and layout helpers. The last test reads the arguments of
 * the application object instead, so main() has to create that object with its fixed words before
 * the tests run.
 */
#include "app/core/CommandLine.h"
#include "CommandLineExpected.h"
#include "config/PlacesLayout.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QtTest>

// Qt Test carries column values in QVariant, so the enum must be known to the meta-type system
// before addColumn and QFETCH name it. The macro has to stand at global scope.
Q_DECLARE_METATYPE(CommandLineAction)

namespace {

// Only what the arguments set, so a stray value left in a field whose "has"
// flag is clear shows up too.
QString summary(const CommandLineStruct &record)
{
    // The expected strings follow the order of the checks below, not the order of the arguments.
    // Moving one of them breaks the rows that set several fields.
    QStringList parts;
    // A set flag prints its value even when that is 0, as in "artnet=0". With the flag clear, a
    // leftover 3 in the place field gives "stray place=3", while a leftover 0 looks like an
    // untouched field and prints nothing.
    const auto field = [&parts](bool has, const char *name, int value) {
        if (has)
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
        else if (value != 0)
            parts << QStringLiteral("stray %1=%2").arg(QLatin1String(name)).arg(value);
    };
    field(record.bHasVerbose, "verbose", record.bVerbose);
    field(record.bHasPlaylist, "playlist", record.bPlaylistOn);
    // This switch has no "has" flag, so it is either a bare word or absent.
    if (record.bNoUpdateCheck)
        parts << QStringLiteral("noupdatecheck");
    field(record.bHasFrameFormat, "frame", record.iFrameFormat);
    field(record.bHasCountOfPlaces, "places", record.iArgCountOfPlaces);
    field(record.bHasPlacesPerLine, "perline", record.iArgPlacesPerLine);
    field(record.bHasPlace, "place", record.iPlace);
    field(record.bHasArtnet, "artnet", record.bArtnetOn);
    field(record.bHasMtc, "mtc", record.bMtcOn);
    field(record.bHasMtcOutput, "mtcoutput", record.iMtcOutput);
    // The quotes keep "given but empty" apart from "not given": a lone mtcto prints mtcto="". Text
    // left behind while the flag is clear is not reported here, unlike the numbers above.
    if (record.bHasMtcConnections)
        parts << QStringLiteral("mtcto=\"%1\"").arg(record.sMtcConnections);
    field(record.bHasLtc, "ltc", record.bLtcOn);
    if (record.bHasLtcConnections)
        parts << QStringLiteral("ltcto=\"%1\"").arg(record.sLtcConnections);
    if (record.bHeadless)
        parts << QStringLiteral("headless");
    if (record.bHasImport)
        parts << QStringLiteral("import=\"%1\"").arg(record.sImportFile);
    if (record.bHasInterface)
        parts << QStringLiteral("interface=\"%1\"").arg(record.sInterface);
    if (record.bHasTargets)
        parts << QStringLiteral("targets=\"%1\"").arg(record.sTargets);
    field(record.bHasOsc, "osc", record.bOscOn);
    if (record.bHasOscPort)
        parts << QStringLiteral("oscport=\"%1\"").arg(record.sOscPort);
    if (record.bHasOscAllowed)
        parts << QStringLiteral("oscfrom=\"%1\"").arg(record.sOscAllowed);
    // A record with nothing set joins to an empty string, which is what the rows of unknown
    // arguments expect.
    return parts.join(QLatin1Char(' '));
}

const QString ProgramPath = QStringLiteral("/usr/bin/kelvane");

// Puts a program path in front, because parseCommandLine leaves its first element out of the
// unknown list. Without it, a row's first junk word would go missing from the result.
QStringList withProgram(const QStringList &arguments)
{
    return QStringList{ProgramPath} + arguments;
}

// Adds one row per spelling, each parsed alone, so all forms in a call must give the same record.
// With unknown set, the row also expects the spelling itself back as the one unknown argument.
void addForms(const QStringList &forms, const QString &record, bool unknown = false)
{
    // The spelling goes in as a "%s" argument, not as the format. The empty argument gets a
    // readable row name.
    for (const QString &form : forms)
        QTest::addRow("%s", qPrintable(form.isEmpty() ? QStringLiteral("(empty)") : form))
            << QStringList{form} << record << (unknown ? QStringList{form} : QStringList{});
}

// Messages the command line sends through Qt's debug output.
QStringList gDebugMessages;
// A Qt message handler is a plain function pointer without a context argument, so the captured
// text has to go into a global. Warnings and other types are dropped and do not disturb the
// comparison.
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        gDebugMessages << message;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before argumentsGiveTheRecord() and then calls that test once per row.
    void argumentsGiveTheRecord_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("unknown");

        QTest::newRow("nothing") << QStringList{} << QString() << QStringList{};

        // Places are typed from 1 and stored from 0, so p4 becomes 3.
        addForms({"p4"}, "place=3");
        addForms({"/p12", "-p12"}, "place=11");
        // System time is stored as place -3, and p0 is another way to ask for it.
        addForms({"systemtime", "/systemtime", "-systemtime", "p0", "/p0", "-p0"}, "place=-3");
        // Matching is exact and case-sensitive: p00 is not taken for p0, a number too large for an
        // int is refused, and a double dash is no prefix for places. A refused argument leaves the
        // record empty.
        addForms({"p", "p0x", "pabc", "P4", "p-2", "p00", "--p4", "p99999999999", "Systemtime"}, "", true);

        // The stored formats are numbered 0 for 24 fps, 1 for 25 fps, 2 for 30 drop and 3 for 30
        // fps.
        addForms({"24fps", "/24fps", "-24fps"}, "frame=0");
        addForms({"25fps", "/25fps", "-25fps"}, "frame=1");
        addForms({"30drop", "/30drop", "-30drop"}, "frame=2");
        addForms({"30fps", "/30fps", "-30fps"}, "frame=3");
        addForms({"--24fps", "24FPS", "29fps"}, "", true);
        // Of two arguments for the same field, the later one wins.
        QTest::newRow("24fps then 30fps") << QStringList{"24fps", "30fps"} << "frame=3" << QStringList{};

        // The counts are taken as given; the layout clamps them.
        addForms({"c3"}, "places=3");
        addForms({"c600"}, "places=600");
        addForms({"/c12", "-c12"}, "places=12");
        addForms({"l2"}, "perline=2");
        addForms({"l10", "-l10", "/l10"}, "perline=10");
        // A count needs a number of at least 1. Zero is reported as unknown instead of being
        // passed on for clamping.
        addForms({"c0", "c", "c-5", "l0", "lx", "--l10"}, "", true);

        // Still recognised but without effect: the record stays empty and nothing is reported.
        addForms({"starttime", "/starttime", "-starttime"}, "");

        addForms({"artnet", "/artnet", "-artnet"}, "artnet=1");
        addForms({"noartnet", "/noartnet", "-noartnet"}, "artnet=0");
        QTest::newRow("noartnet then artnet") << QStringList{"noartnet", "artnet"} << "artnet=1" << QStringList{};
        QTest::newRow("artnet then noartnet") << QStringList{"artnet", "noartnet"} << "artnet=0" << QStringList{};

        addForms({"playlist", "--playlist", "/playlist"}, "playlist=1");
        addForms({"noplaylist", "--noplaylist", "/noplaylist"}, "playlist=0");
        // Unlike artnet or verbose, these two refuse the single dash, so the accepted prefixes
        // differ from word to word.
        addForms({"-playlist", "-noplaylist"}, "", true);

        addForms({"verbose", "/verbose", "-verbose", "--verbose"}, "verbose=1");
        addForms({"noupdatecheck", "--noupdatecheck", "/noupdatecheck"}, "noupdatecheck");
        // These look like the version and help options but are ordinary unknown arguments. The
        // test expects the action to stay Continue for them.
        addForms({"-noupdatecheck", "-version", "/help", "-help", "/?", ""}, "", true);

        addForms({"mtc", "/mtc", "-mtc"}, "mtc=1");
        addForms({"nomtc", "/nomtc", "-nomtc"}, "mtc=0");
        // Naming an output also switches MTC on, so one word sets two fields: 0 for mtcjack, 1 for
        // mtcalsa.
        addForms({"mtcjack", "/mtcjack", "-mtcjack"}, "mtc=1 mtcoutput=0");
        addForms({"mtcalsa", "/mtcalsa", "-mtcalsa"}, "mtc=1 mtcoutput=1");
        addForms({"--mtc", "MTC", "mtcalsa2"}, "", true);
        // Switching off afterwards clears the on state but keeps the chosen output.
        QTest::newRow("mtcalsa then nomtc") << QStringList{"mtcalsa", "nomtc"} << "mtc=0 mtcoutput=1" << QStringList{};
        // The option takes the next argument as its value, and parsing goes on after it, so p2
        // still selects place 1.
        QTest::newRow("mtcto PORTS") << QStringList{"mtcto", "a2j:*, system:midi_playback_1", "p2"}
                                     << "place=1 mtcto=\"a2j:*, system:midi_playback_1\"" << QStringList{};
        // With nothing left to take, the flag is set and the value stays empty. The argument is
        // not reported as unknown.
        QTest::newRow("mtcto last, no ports") << QStringList{"mtcto"} << "mtcto=\"\"" << QStringList{};
        addForms({"ltc", "/ltc", "-ltc"}, "ltc=1");
        addForms({"noltc", "/noltc", "-noltc"}, "ltc=0");
        addForms({"--ltc", "LTC", "ltc2"}, "", true);
        QTest::newRow("ltc then noltc") << QStringList{"ltc", "noltc"} << "ltc=0" << QStringList{};
        QTest::newRow("ltcto PORTS") << QStringList{"ltcto", "system:playback_*", "ltc"}
                                     << "ltc=1 ltcto=\"system:playback_*\"" << QStringList{};
        QTest::newRow("ltcto last, no ports") << QStringList{"ltcto"} << "ltcto=\"\"" << QStringList{};
        addForms({"headless", "--headless", "-headless", "/headless"}, "headless");
        addForms({"Headless"}, "", true);
        // The file name is taken whatever it looks like, so "p4" is no place.
        QTest::newRow("import FILE") << QStringList{"import", "/tmp/show.kvxml", "p2"}
                                     << "place=1 import=\"/tmp/show.kvxml\"" << QStringList{};
        QTest::newRow("--import p4") << QStringList{"--import", "p4"} << "import=\"p4\"" << QStringList{};
        QTest::newRow("import last, no file") << QStringList{"p2", "import"} << "place=1 import=\"\""
                                              << QStringList{};

        QTest::newRow("interface NET") << QStringList{"interface", "192.168.1.0", "p2"}
                                       << "place=1 interface=\"192.168.1.0\"" << QStringList{};
        QTest::newRow("--targets LIST") << QStringList{"--targets", "10.0.0.5,10.0.0.6"}
                                        << "targets=\"10.0.0.5,10.0.0.6\"" << QStringList{};
        QTest::newRow("targets last, no list") << QStringList{"targets"} << "targets=\"\"" << QStringList{};

        addForms({"osc", "/osc", "-osc"}, "osc=1");
        addForms({"noosc", "/noosc", "-noosc"}, "osc=0");
        addForms({"--osc", "OSC", "osc2"}, "", true);
        QTest::newRow("oscport N") << QStringList{"oscport", "9000", "osc"} << "osc=1 oscport=\"9000\"" << QStringList{};
        QTest::newRow("-oscfrom LIST") << QStringList{"-oscfrom", "192.168.1.0/24", "p2"}
                                       << "place=1 oscfrom=\"192.168.1.0/24\"" << QStringList{};
        // An explicit empty value gives the same record as a missing one, so later code cannot
        // tell the two apart.
        QTest::newRow("oscfrom, empty: this computer") << QStringList{"oscfrom", ""} << "oscfrom=\"\"" << QStringList{};
        QTest::newRow("oscport last, no port") << QStringList{"oscport"} << "oscport=\"\"" << QStringList{};

        // Mixes many options in one start. The record lists them in the order of summary(), and
        // the unknown word in the middle does not stop the ones after it.
        QTest::newRow("everything")
            << QStringList{"c12", "l4", "25fps", "p2", "noartnet", "verbose", "xyz", "noupdatecheck", "playlist"}
            << "verbose=1 playlist=1 noupdatecheck frame=1 places=12 perline=4 place=1 artnet=0"
            << QStringList{"xyz"};
        QTest::newRow("unknowns in order, repeats kept")
            << QStringList{"b", "p4", "a", "b"} << "place=3" << QStringList{"b", "a", "b"};
    }

    // Compares the record, the unknown list and the action for every row. No row here may contain
    // an accepted version or help form, as the action must be Continue.
    void argumentsGiveTheRecord()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, record);
        QFETCH(QStringList, unknown);

        CommandLineStruct parsed;
        const CommandLineOutcome outcome = parseCommandLine(withProgram(arguments), &parsed);
        QCOMPARE(summary(parsed), record);
        QCOMPARE(outcome.unknownArguments, unknown);
        QCOMPARE(outcome.action, CommandLineAction::Continue);
    }

    // What the configuration takes from "oscport" and "oscfrom", and the
    // clear word for a value it cannot take.
    void oscOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("port");       // 0: none
        QTest::addColumn<QString>("allowed"); // "-": none
        QTest::addColumn<QString>("problem"); // a part of the message; empty: none
        // Switching OSC on sets neither a port nor a list of senders.
        QTest::newRow("neither") << QStringList{"osc"} << 0 << "-" << "";
        QTest::newRow("port 9000") << QStringList{"oscport", "9000"} << 9000 << "-" << "";
        QTest::newRow("port 1") << QStringList{"oscport", "1"} << 1 << "-" << "";
        QTest::newRow("port 65535") << QStringList{"oscport", "65535"} << 65535 << "-" << "";
        // The one row with the full port message. The next ones check just the start, which quotes
        // the refused value.
        QTest::newRow("port 0") << QStringList{"oscport", "0"} << 0 << "-" << "oscport \"0\" is no UDP port from 1 to 65535";
        QTest::newRow("port 65536") << QStringList{"oscport", "65536"} << 0 << "-" << "oscport \"65536\"";
        // The word osc is consumed as the port value here, so it does not act as the switch.
        QTest::newRow("port word") << QStringList{"oscport", "osc"} << 0 << "-" << "oscport \"osc\"";
        QTest::newRow("port, no value") << QStringList{"oscport"} << 0 << "-" << "oscport \"\"";
        QTest::newRow("senders") << QStringList{"oscfrom", "192.168.1.0/24, 10.0.0.5"} << 0
                                 << "192.168.1.0/24, 10.0.0.5" << "";
        // An empty list is a valid setting and differs from no setting: the column holds an empty
        // text, not "-".
        QTest::newRow("this computer only") << QStringList{"oscfrom", ""} << 0 << "" << "";
        QTest::newRow("bad sender") << QStringList{"oscfrom", "10.0.0.5,desk"} << 0 << "-"
                                    << "oscfrom \"10.0.0.5,desk\" is no list of IPv4 addresses or subnets";
        // The problems come out in the order interface, oscport, oscfrom, joined by "; ", although
        // the arguments were given in another order.
        QTest::newRow("both bad, with a bad interface")
            << QStringList{"oscfrom", "x", "oscport", "y", "interface", "z"} << 0 << "-"
            << "interface \"z\" is neither an IPv4 address nor \"all\"; oscport \"y\" is no UDP port from 1 to 65535; "
               "oscfrom \"x\"";
    }
    void oscOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, port);
        QFETCH(QString, allowed);
        QFETCH(QString, problem);
        CommandLineStruct parsed;
        parseCommandLine(withProgram(arguments), &parsed);
        // 0 can stand for "none" because it is refused as a port, as the "port 0" row shows.
        QCOMPARE(oscPortOption(parsed).value_or(0), port);
        QCOMPARE(oscAllowedOption(parsed).value_or(QStringLiteral("-")), allowed);
        const QString sProblem = networkOptionsProblem(parsed);
        // Needed besides the next check: every text contains the empty string, so an unexpected
        // message would otherwise pass in rows that expect none.
        QCOMPARE(sProblem.isEmpty(), problem.isEmpty());
        QVERIFY2(sProblem.contains(problem), qPrintable(sProblem));
    }

    // What the configuration takes from "interface" and "targets", and the
    // clear word for a value it cannot take.
    void networkOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("interface"); // "-": none
        QTest::addColumn<QString>("targets");   // "-": none, else "on|off: text"
        QTest::addColumn<QString>("problem");   // a part of the message; empty: none
        QTest::newRow("neither") << QStringList{"p2"} << "-" << "-" << "";
        QTest::newRow("a network") << QStringList{"interface", "192.168.1.0"} << "192.168.1.0" << "-" << "";
        QTest::newRow("an address on it") << QStringList{"interface", "192.168.1.10"} << "192.168.1.10" << "-" << "";
        // The word "all" is translated to the address 255.255.255.255.
        QTest::newRow("all") << QStringList{"interface", "all"} << "255.255.255.255" << "-" << "";
        QTest::newRow("no network") << QStringList{"interface", "eth0"} << "-" << "-" << "interface \"eth0\"";
        QTest::newRow("two networks") << QStringList{"interface", "10.0.0.0 10.1.0.0"} << "-" << "-"
                                      << "interface \"10.0.0.0 10.1.0.0\"";
        QTest::newRow("interface, no value") << QStringList{"interface"} << "-" << "-" << "interface \"\"";
        QTest::newRow("targets") << QStringList{"targets", "10.0.0.5,10.0.0.6"} << "-" << "on: 10.0.0.5,10.0.0.6" << "";
        // "broadcast" is a real setting that switches the targets off with an empty text, unlike
        // "-", where the stored setting is not overridden.
        QTest::newRow("broadcast") << QStringList{"targets", "broadcast"} << "-" << "off: " << "";
        QTest::newRow("bad target") << QStringList{"targets", "10.0.0.5,console"} << "-" << "-"
                                    << "targets \"10.0.0.5,console\"";
        QTest::newRow("targets, no value") << QStringList{"targets"} << "-" << "-" << "targets \"\"";
        // Decimal, as typed: never 10.77.0.16.
        QTest::newRow("target with a leading zero")
            << QStringList{"targets", "10.77.0.020"} << "-" << "-"
            << "(\"10.77.0.020\" has a number with a leading zero, which some programs read as octal: write 10.77.0.20)";
        // Quoted back by its start and length, not 100 KB on standard error.
        QTest::newRow("a long target list")
            << QStringList{"targets", QStringLiteral("console,").repeated(12800)} << "-" << "-"
            << "targets \"console,console,console,console,console,... (102400 characters)\" is neither";
        QTest::newRow("interface with a leading zero")
            << QStringList{"interface", "10.0.0.0255"} << "-" << "-" << "interface \"10.0.0.0255\"";
        QTest::newRow("interface with a leading zero, in range")
            << QStringList{"interface", "010.0.0.0"} << "-" << "-" << "write 10.0.0.0)";
        QTest::newRow("both bad") << QStringList{"targets", "x", "interface", "y"} << "-" << "-"
                                  << "interface \"y\" is neither an IPv4 address nor \"all\"; targets \"x\"";
    }
    void networkOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, interface);
        QFETCH(QString, targets);
        QFETCH(QString, problem);
        CommandLineStruct parsed;
        parseCommandLine(withProgram(arguments), &parsed);
        QCOMPARE(interfaceOption(parsed).value_or(QStringLiteral("-")), interface);
        const std::optional<ArtnetTargetSettingStruct> stTargets = targetsOption(parsed);
        QCOMPARE(stTargets ? QStringLiteral("%1: %2").arg(stTargets->bTargetsOn ? "on" : "off", stTargets->sTargets)
                           : QStringLiteral("-"),
                 targets);
        const QString sProblem = networkOptionsProblem(parsed);
        QCOMPARE(sProblem.isEmpty(), problem.isEmpty());
        QVERIFY2(sProblem.contains(problem), qPrintable(sProblem.left(1000)));
        // Keeps the message short however long the argument was. The row with 12800 times
        // "console,", 102400 characters, would fail here if it were quoted in full.
        QVERIFY2(sProblem.size() < 300, qPrintable(sProblem.left(1000)));
    }

    // Covers lists without a program path in front, which is why withProgram() is not used.
    void theFirstArgumentIsMatchedButNeverReported()
    {
        CommandLineStruct parsed;
        // Both words are unknown, but the result holds one of them: the first element is left out.
        CommandLineOutcome outcome = parseCommandLine({"bogus", "bogus"}, &parsed);
        QCOMPARE(outcome.unknownArguments, QStringList{"bogus"});

        // The same word in first position is still parsed as an option, so p4 alone sets place 3.
        outcome = parseCommandLine({"p4"}, &parsed);
        QCOMPARE(summary(parsed), QStringLiteral("place=3"));
        QVERIFY(outcome.unknownArguments.isEmpty());

        // An empty list must be accepted even though it has no first element.
        QVERIFY(parseCommandLine({}, &parsed).unknownArguments.isEmpty());
    }

    void versionAndHelpStopTheParse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineAction>("action");
        QTest::addColumn<QStringList>("unknown");

        for (const char *form : {"version", "--version", "/version"})
            QTest::addRow("%s", form) << QStringList{form} << CommandLineAction::PrintVersion << QStringList{};
        for (const char *form : {"?", "-h", "--help", "help"})
            QTest::addRow("%s", form) << QStringList{form} << CommandLineAction::PrintHelp << QStringList{};
        // What follows the option is never looked at: the process ends there.
        QTest::newRow("junk version more") << QStringList{"junk", "version", "more"}
                                           << CommandLineAction::PrintVersion << QStringList{"junk"};
        // Whichever of the two comes first decides the action.
        QTest::newRow("help version") << QStringList{"help", "version"} << CommandLineAction::PrintHelp
                                      << QStringList{};
        QTest::newRow("version help") << QStringList{"version", "help"} << CommandLineAction::PrintVersion
                                      << QStringList{};
    }

    void versionAndHelpStopTheParse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineAction, action);
        QFETCH(QStringList, unknown);

        CommandLineStruct parsed;
        // The extra p4 at the end shows that parsing stopped. If it went on, the summary below
        // would read "place=3" instead of being empty.
        const CommandLineOutcome outcome = parseCommandLine(withProgram(arguments + QStringList{"p4"}), &parsed);
        QCOMPARE(outcome.action, action);
        QCOMPARE(outcome.unknownArguments, unknown);
        QCOMPARE(summary(parsed), QString());
    }

    // The record pointer may be null: known options are still recognised and not reported, x still
    // is, and help still gives its action.
    void aMissingRecordChangesNothingButStillEnds()
    {
        QCOMPARE(parseCommandLine(withProgram({"p4", "c12", "x"}), nullptr).unknownArguments, QStringList{"x"});
        QCOMPARE(parseCommandLine(withProgram({"help"}), nullptr).action, CommandLineAction::PrintHelp);
    }

    void versionAndHelpBytes()
    {
        QCOMPARE(versionOutput(), CommandLineExpected::version());
        QCOMPARE(helpOutput(), CommandLineExpected::help());
    }

    // In these rows the line count is the places divided by the row length, rounded down, plus
    // one: 20 / 7 gives 3 and 20 / 5 gives 5, where plain rounding up would give 4.
    void countsOverrideTheStoredLayoutForThisRunOnly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<int>("lines");

        // Stored: 20 places, 7 per line.
        QTest::newRow("nothing") << QStringList{} << 20 << 7 << 3;
        // 3 is raised to the minimum of 9 places; the next row lowers 600 to the maximum of 502.
        QTest::newRow("c3") << QStringList{"c3"} << 9 << 7 << 2;
        QTest::newRow("c600") << QStringList{"c600"} << 502 << 7 << 72;
        // A row holds at least 5 places, so 2 becomes 5, as does the 4 further down.
        QTest::newRow("l2") << QStringList{"l2"} << 20 << 5 << 5;
        QTest::newRow("l10") << QStringList{"l10"} << 20 << 10 << 3;
        QTest::newRow("-l10") << QStringList{"-l10"} << 20 << 10 << 3;
        QTest::newRow("/l10") << QStringList{"/l10"} << 20 << 10 << 3;
        QTest::newRow("c12 l4") << QStringList{"c12", "l4"} << 12 << 5 << 3;
        QTest::newRow("c12 l5") << QStringList{"c12", "l5"} << 12 << 5 << 3;
        QTest::newRow("c0 is ignored") << QStringList{"c0"} << 20 << 7 << 3;
    }

    void countsOverrideTheStoredLayoutForThisRunOnly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, places);
        QFETCH(int, perLine);
        QFETCH(int, lines);

        // Declared first, so it is destroyed last, after the settings object below has gone.
        TemporaryStore store;
        WritePlacesLayout(20, 7);
        CommandLineStruct parsed;
        parseCommandLine(withProgram(arguments), &parsed);
        // Takes the overrides and puts the result in the global layout variables compared next.
        ReadPlacesLayout(countOfPlacesOverride(parsed), placesPerLineOverride(parsed));
        QCOMPARE(iCountOfPlaces, places);
        QCOMPARE(iPlacesPerLine, perLine);
        QCOMPARE(iCountOfLines, lines);

        // Reads the settings back after the override. They must still hold 20 and 7, or one start
        // with c3 would change later starts.
        const SettingsStore settings;
        QCOMPARE(settings.value("places_count").toInt(), 20);
        QCOMPARE(settings.value("places_per_line").toInt(), 7);
    }

    // main() starts the application with "first-word junk p4 --24fps verbose".
    void handleReadsTheApplicationArgumentsAndReportsTheUnknown()
    {
        gDebugMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
        CommandLineStruct parsed;
        handleCommandLine(&parsed);
        // The handler is put back before the comparisons, because a failing QCOMPARE returns at
        // once and would leave captureDebug installed.
        qInstallMessageHandler(previous);

        // "first-word" is missing from the messages, as it stands in the place of the program
        // name, and --24fps is refused for its double dash.
        QCOMPARE(summary(parsed), QStringLiteral("verbose=1 place=3"));
        QCOMPARE(gDebugMessages, (QStringList{"skip unknown parameter \"junk\"",
                                              "skip unknown parameter \"--24fps\""}));
    }
};

// The fixed words and the comparisons in the last test belong together, so change them in both
// places.
int main(int argc, char *argv[])
{
    // The application's own arguments stand for a start with options; the
    // test runner gets the real ones.
    char first[] = "first-word";
    char junk[] = "junk";
    char place[] = "p4";
    char dashed[] = "--24fps";
    char verbose[] = "verbose";
    // Qt keeps using argc and argv for as long as the application object lives, so the writable
    // arrays, this list and the count are locals declared before it. The list ends with a null
    // pointer, as argv does.
    char *applicationArgv[] = {first, junk, place, dashed, verbose, nullptr};
    int applicationArgc = 5;
    QCoreApplication application(applicationArgc, applicationArgv);

    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
