// OSC messages to commands, and the small pure parts around the listener:
// address patterns, allowed senders, settings keys, the command gate, the
// state reply and its feed.
#include "osc/OscAddressPattern.h"
#include "osc/OscCommand.h"
#include "osc/OscCommandGate.h"
#include "config/OscSenders.h"
#include "config/OscSettings.h"
#include "osc/OscState.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Osc;
using Arg = OscArgumentStructItem;

namespace {
// The outcome in one comparable line: "place 3", "rejected", "ignored", ...
QString outcome(const OscInterpretation &result)
{
    // The reference points into the caller's result, so nothing here may outlive it; each branch
    // builds its text at once.
    const OscCommand &c = result.stCommand;
    switch (c.action) {
    // An action of None covers two cases, and bRejected separates them: a message that was
    // refused, and one that was understood but has no effect, such as a button's release with 0.
    case OscAction::None: return result.bRejected ? QStringLiteral("rejected") : QStringLiteral("ignored");
    case OscAction::Play: return QStringLiteral("play");
    case OscAction::Pause: return QStringLiteral("pause");
    case OscAction::PlayPause: return QStringLiteral("toggle");
    case OscAction::Reset: return QStringLiteral("reset");
    case OscAction::Freeze: return QStringLiteral("freeze");
    case OscAction::FreezeOn: return QStringLiteral("freeze on");
    case OscAction::FreezeOff: return QStringLiteral("freeze off");
    case OscAction::FrameFormat: return QStringLiteral("format %1").arg(c.iFrameFormat);
    // The index is printed as stored, counted from 0, with no conversion back to the user's
    // numbering: a message that asks for place 3 reads "place 2" here, and the system time reads
    // "place -3".
    case OscAction::SelectPlace: return QStringLiteral("place %1").arg(c.iPlace);
    case OscAction::State: return QStringLiteral("state %1").arg(c.iReplyPort);
    case OscAction::Goto:
        // Fields are not padded, so "01:00:00;29" comes out as "goto 1:0:0:29". The type at the
        // end is the frame format the time code was given: 0 at 24 fps, 1 at 25 and 2 at 30 drop
        // in the rows below.
        return QStringLiteral("goto %1:%2:%3:%4 type %5")
            .arg(c.stTimeCode.Hour).arg(c.stTimeCode.Minute).arg(c.stTimeCode.Seconds)
            .arg(c.stTimeCode.Frame).arg(c.stTimeCode.Type);
    }
    // The switch has no default on purpose of coverage: a compiler that warns about unhandled enum
    // values can then point to an action without a line above. Such an action ends here with an
    // empty text, which no row expects.
    return QString();
}

// Every address a message reached, with what it does there.
QString outcomes(const QList<OscInterpretation> &results)
{
    QStringList parts;
    for (const OscInterpretation &result : results)
        parts << outcome(result);
    // One result gives its text without a separator, so a message refused as a whole compares
    // equal to plain "rejected".
    return parts.join(QStringLiteral(", "));
}

// Companion to outcomes(): both keep the order of the results, so the nth address belongs to the
// nth outcome. A single result without an address joins to an empty string, which is what the rows
// for refused patterns expect.
QString addresses(const QList<OscInterpretation> &results)
{
    QStringList parts;
    for (const OscInterpretation &result : results)
        parts << QString::fromLatin1(result.sAddress);
    return parts.join(QLatin1Char(' '));
}

// Both fields are set for each command, so two commands built with the same arguments are equal
// when the gate compares them. The place is of interest for SelectPlace; the other actions leave
// it at -1.
OscCommand command(OscAction action, int iPlace = -1)
{
    OscCommand stCommand;
    stCommand.action = action;
    stCommand.iPlace = iPlace;
    return stCommand;
}

// Wraps each bare command in an otherwise default interpretation so that outcome() can name it.
// Gate results then read like the results of interpretMessage(), and a failed comparison prints
// words.
QStringList actions(const QList<OscCommand> &commands)
{
    QStringList names;
    for (const OscCommand &stCommand : commands) {
        OscInterpretation result;
        result.stCommand = stCommand;
        names << outcome(result);
    }
    return names;
}

// Without the second parameter the message has no arguments at all, which a button counts as a
// press and a value command such as place refuses.
OscMessageStruct message(const QByteArray &address, const QList<Arg> &arguments = {})
{
    OscMessageStruct stMessage;
    stMessage.sAddress = address;
    stMessage.stArguments = arguments;
    return stMessage;
}

// The builders keep the argument's type visible in a row, because the type decides the result:
// f(1) presses play, while s("1") is refused.
Arg i(qint32 value) { return Arg::int32(value); }
Arg f(float value) { return Arg::float32(value); }
Arg s(const QByteArray &value) { return Arg::string(value); }
}

// Test columns store their values through Qt's meta-type system, so these types must be declared
// to it before a column or QFETCH names them. The macro has to stand at global scope, hence its
// place after the anonymous namespace is closed.
Q_DECLARE_METATYPE(OscMessageStruct)
Q_DECLARE_METATYPE(QList<OscCommand>)

class TestOscCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once and then runs interpret() for each row. The column names and types
    // must agree with the QFETCH lines there; a mismatch shows up when the test runs, not when it
    // is compiled.
    void interpret_data()
    {
        QTest::addColumn<OscMessageStruct>("stMessage");
        QTest::addColumn<int>("iFrameFormat"); // of the running generator; 12 places
        QTest::addColumn<QString>("expected");

        // Rows that name no format run at 25 fps. The goto rows are the ones that pass another,
        // since the format decides which frames exist and which type the time code gets.
        auto row = [](const char *name, const OscMessageStruct &m, const char *expected, int format = Fps25) {
            QTest::newRow(name) << m << format << QString::fromLatin1(expected);
        };
        // Buttons: a press (nothing, non-zero, true) acts, a release does not.
        row("play", message("/kelvane/play"), "play");
        row("play pressed 1.0", message("/kelvane/play", {f(1)}), "play");
        row("play released 0.0", message("/kelvane/play", {f(0)}), "ignored");
        row("play pressed true", message("/kelvane/play", {Arg::flag(true)}), "play");
        row("play released false", message("/kelvane/play", {Arg::flag(false)}), "ignored");
        row("play with a word", message("/kelvane/play", {s("go")}), "rejected");
        // Text is no press even when it holds a number, although place and state further down do
        // read "4" and "9001" as numbers.
        row("play with a digit word", message("/kelvane/play", {s("1")}), "rejected");
        row("play with two values", message("/kelvane/play", {i(1), i(1)}), "rejected");
        // Only the documented values: NaN, infinities and other numbers are
        // no button.
        row("play nan", message("/kelvane/play", {f(std::numeric_limits<float>::quiet_NaN())}), "rejected");
        row("pause inf", message("/kelvane/pause", {f(std::numeric_limits<float>::infinity())}), "rejected");
        row("pause -inf", message("/kelvane/pause", {f(-std::numeric_limits<float>::infinity())}), "rejected");
        // These tags have no builder above, so the item is filled in directly. In OSC neither 'I'
        // nor 'N' carries data, so the tag itself has to lead to the refusal; both number members
        // are 0 and would otherwise look like a release.
        row("pause infinitum tag", message("/kelvane/pause", {Arg{'I', 0, 0, {}}}), "rejected");
        row("pause nil tag", message("/kelvane/pause", {Arg{'N', 0, 0, {}}}), "rejected");
        row("play 2", message("/kelvane/play", {i(2)}), "rejected");
        row("play -1", message("/kelvane/play", {i(-1)}), "rejected");
        row("play 0.5", message("/kelvane/play", {f(0.5f)}), "rejected");
        // A 64-bit integer travels in the second member and a double, in the next row, in the
        // third. A press must count whichever number type a sender picks.
        row("play 1 as int64", message("/kelvane/play", {Arg{'h', 1, 0, {}}}), "play");
        row("play 1 as double", message("/kelvane/play", {Arg{'d', 0, 1.0, {}}}), "play");
        row("pause", message("/kelvane/pause", {i(1)}), "pause");
        row("toggle", message("/kelvane/toggle"), "toggle");
        row("reset", message("/kelvane/reset"), "reset");
        row("reset released", message("/kelvane/reset", {i(0)}), "ignored");
        row("freeze", message("/kelvane/freeze"), "freeze");
        // The same command as place 0: both select index -3.
        row("systemtime", message("/kelvane/systemtime"), "place -3");
        // States: both values act, so a surface's toggle cannot drift.
        row("playing 1", message("/kelvane/playing", {i(1)}), "play");
        // The 0 that a button ignores is a command here: it pauses.
        row("playing 0", message("/kelvane/playing", {i(0)}), "pause");
        row("playing true", message("/kelvane/playing", {Arg::flag(true)}), "play");
        row("playing 0.0", message("/kelvane/playing", {f(0)}), "pause");
        // With no value there is no state to go to, so this is refused, where a button would take
        // the same message as a press.
        row("playing without value", message("/kelvane/playing"), "rejected");
        row("playing 2", message("/kelvane/playing", {i(2)}), "rejected");
        row("frozen 1", message("/kelvane/frozen", {f(1)}), "freeze on");
        row("frozen false", message("/kelvane/frozen", {Arg::flag(false)}), "freeze off");
        row("frozen nan", message("/kelvane/frozen", {f(std::numeric_limits<float>::quiet_NaN())}), "rejected");
        // One button per rate.
        row("fps/24", message("/kelvane/fps/24"), "format 0");
        // The formats are numbered 24, 25, 30 drop, 30, so 30drop is 2 and comes before plain 30
        // with 3. The argument is just the press; the rate is read from the address.
        row("fps/25 pressed", message("/kelvane/fps/25", {f(1)}), "format 1");
        row("fps/30drop", message("/kelvane/fps/30drop", {i(1)}), "format 2");
        row("fps/30", message("/kelvane/fps/30"), "format 3");
        row("fps/30 released", message("/kelvane/fps/30", {i(0)}), "ignored");
        // 29.97 is understood as a value of /kelvane/fps below but is not a part of the address
        // space, where this rate is called 30drop.
        row("fps/29.97", message("/kelvane/fps/29.97"), "rejected");
        // Frame rates as numbers or words.
        row("fps 24", message("/kelvane/fps", {i(24)}), "format 0");
        row("fps 25.0", message("/kelvane/fps", {f(25)}), "format 1");
        // 29.97f is not the same number as the double 29.97, so an exact comparison with the
        // double would refuse this row.
        row("fps 29.97", message("/kelvane/fps", {f(29.97f)}), "format 2");
        row("fps \"30drop\"", message("/kelvane/fps", {s("30drop")}), "format 2");
        row("fps \"30 Drop\"", message("/kelvane/fps", {s("30 Drop")}), "format 2");
        row("fps \"29.97\"", message("/kelvane/fps", {s("29.97")}), "format 2");
        row("fps 30", message("/kelvane/fps", {i(30)}), "format 3");
        row("fps \"25fps\"", message("/kelvane/fps", {s("25fps")}), "format 1");
        row("fps 30.5", message("/kelvane/fps", {f(30.5f)}), "rejected");
        row("fps 31", message("/kelvane/fps", {i(31)}), "rejected");
        // The value is a rate and not the internal number: 2 is refused instead of being taken as
        // format 2, which is 30 drop.
        row("fps type code 2", message("/kelvane/fps", {i(2)}), "rejected");
        row("fps \"drop\"", message("/kelvane/fps", {s("drop")}), "rejected");
        row("fps without value", message("/kelvane/fps"), "rejected");
        // Places as the user numbers them.
        row("place 1", message("/kelvane/place", {i(1)}), "place 0");
        // interpret() sets 12 places, so 12 is the highest number accepted and becomes index 11;
        // 13 is refused below.
        row("place 12 (the last)", message("/kelvane/place", {i(12)}), "place 11");
        row("place 3.0", message("/kelvane/place", {f(3)}), "place 2");
        row("place \"4\"", message("/kelvane/place", {s("4")}), "place 3");
        row("place 0 (system time)", message("/kelvane/place", {i(0)}), "place -3");
        row("place 0.0 (system time)", message("/kelvane/place", {f(0)}), "place -3");
        row("place 13", message("/kelvane/place", {i(13)}), "rejected");
        // -3 is how the system time is stored, not how it is asked for. A sender uses 0, and the
        // internal value is refused like other numbers out of range.
        row("place -3", message("/kelvane/place", {i(-3)}), "rejected");
        row("place 2.5", message("/kelvane/place", {f(2.5f)}), "rejected");
        row("place nan", message("/kelvane/place", {f(std::numeric_limits<float>::quiet_NaN())}), "rejected");
        // 1e10 does not fit in 32 bits, and converting such a float to int is undefined in C++.
        // The range has to be checked before the conversion.
        row("place 1e10", message("/kelvane/place", {f(1e10f)}), "rejected");
        row("place without number", message("/kelvane/place"), "rejected");
        // With the number in the address the argument turns into a button value: 1 acts and 0 is a
        // release. It does not choose the place, so f(1) here still selects place 5, index 4.
        row("place in the address", message("/kelvane/place/5", {f(1)}), "place 4");
        row("place in the address released", message("/kelvane/place/5", {f(0)}), "ignored");
        row("place 0 in the address (system time)", message("/kelvane/place/0"), "place -3");
        row("place in the address, nan", message("/kelvane/place/2", {f(std::numeric_limits<float>::quiet_NaN())}), "rejected");
        row("place 13 in the address", message("/kelvane/place/13"), "rejected");
        row("place word in the address", message("/kelvane/place/x"), "rejected");
        // Goto: a time code text or numbers; frames must exist at the rate.
        row("goto text", message("/kelvane/goto", {s("10:20:30:24")}), "goto 10:20:30:24 type 1");
        // The separator before the frames may be a semicolon, the usual way to write drop-frame
        // time codes. The type still comes from the running format, and 29 is the last frame at
        // this rate.
        row("goto semicolon", message("/kelvane/goto", {s("01:00:00;29")}), "goto 1:0:0:29 type 2", Fps30Drop);
        // Three fields are hours, minutes and seconds, and the frame becomes 0. Two fields are
        // refused below, so the frames are the one part that may be left out.
        row("goto without frames", message("/kelvane/goto", {s("23:59:59")}), "goto 23:59:59:0 type 1");
        row("goto four ints", message("/kelvane/goto", {i(1), i(2), i(3), i(4)}), "goto 1:2:3:4 type 1");
        row("goto four floats", message("/kelvane/goto", {f(1), f(2), f(3), f(23)}), "goto 1:2:3:23 type 0", Fps24);
        // Frames count from 0, so a rate of 24 ends at frame 23. The same frame 24 passes at 25
        // fps in the first goto row, and 25 is the first one refused there.
        row("goto frame 24 at 24 fps", message("/kelvane/goto", {s("00:00:00:24")}), "rejected", Fps24);
        row("goto frame 25 at 25 fps", message("/kelvane/goto", {i(0), i(0), i(0), i(25)}), "rejected");
        row("goto hour 24", message("/kelvane/goto", {s("24:00:00:00")}), "rejected");
        row("goto minute 60", message("/kelvane/goto", {s("00:60:00:00")}), "rejected");
        row("goto negative", message("/kelvane/goto", {i(-1), i(0), i(0), i(0)}), "rejected");
        row("goto two fields", message("/kelvane/goto", {s("10:00")}), "rejected");
        row("goto five fields", message("/kelvane/goto", {s("10:00:00:00:00")}), "rejected");
        row("goto empty field", message("/kelvane/goto", {s("10::00:00")}), "rejected");
        row("goto three-digit field", message("/kelvane/goto", {s("010:00:00:00")}), "rejected");
        // Qt's toInt() would read "+1" as 1, so a field must be checked for plain digits and not
        // just for whether it converts.
        row("goto signed field", message("/kelvane/goto", {s("+1:00:00:00")}), "rejected");
        // The numeric form needs four numbers. A text is accepted as the whole time code, not as
        // one of its fields.
        row("goto mixed", message("/kelvane/goto", {i(1), s("2"), i(3), i(4)}), "rejected");
        row("goto fraction", message("/kelvane/goto", {f(1.5f), f(0), f(0), f(0)}), "rejected");
        row("goto nothing", message("/kelvane/goto"), "rejected");
        // State: to the sender's port, or to a port it names.
        row("state", message("/kelvane/state"), "state 0");
        row("state pressed", message("/kelvane/state", {i(1)}), "state 0");
        row("state released", message("/kelvane/state", {i(0)}), "ignored");
        // One argument serves two purposes. 1 or true is a press and leaves the port at 0, meaning
        // the sender's own; 0 is a release; 1024 to 65535 names the port to answer to. What lies
        // between, such as 2 or 500, is refused instead of being rounded to either meaning.
        row("state to port 9001", message("/kelvane/state", {i(9001)}), "state 9001");
        row("state true", message("/kelvane/state", {Arg::flag(true)}), "state 0");
        row("state to port 1023", message("/kelvane/state", {i(1023)}), "rejected");
        row("state to port 1024", message("/kelvane/state", {i(1024)}), "state 1024");
        row("state to port 65535", message("/kelvane/state", {i(65535)}), "state 65535");
        row("state to port 65536", message("/kelvane/state", {i(65536)}), "rejected");
        row("state to port \"9001\"", message("/kelvane/state", {s("9001")}), "state 9001");
        row("state to port 9001.0", message("/kelvane/state", {f(9001)}), "state 9001");
        row("state to port 500", message("/kelvane/state", {i(500)}), "rejected");
        row("state to port 70000", message("/kelvane/state", {i(70000)}), "rejected");
        row("state -5", message("/kelvane/state", {i(-5)}), "rejected");
        row("state 2", message("/kelvane/state", {i(2)}), "rejected");
        row("state nan", message("/kelvane/state", {f(std::numeric_limits<float>::quiet_NaN())}), "rejected");
        row("state inf", message("/kelvane/state", {f(std::numeric_limits<float>::infinity())}), "rejected");
        // Not ours.
        row("unknown command", message("/kelvane/stop"), "rejected");
        row("other prefix", message("/other/play"), "rejected");
        row("prefix alone", message("/kelvane/"), "rejected");
        row("case matters", message("/Kelvane/play"), "rejected");
    }

    void interpret()
    {
        QFETCH(OscMessageStruct, stMessage);
        QFETCH(int, iFrameFormat);
        QFETCH(QString, expected);
        OscContextStruct stContext;
        // The place rows depend on this count: 12 is their last valid number and 13 the first
        // refused.
        stContext.iCountOfPlaces = 12;
        stContext.iFrameFormat = iFrameFormat;
        const QList<OscInterpretation> results = interpretMessage(stMessage, stContext);
        // A plain address gives exactly one result, even when it is refused. QCOMPARE leaves the
        // function on failure, so first() below is not reached with an empty list.
        QCOMPARE(results.size(), 1);
        const OscInterpretation &result = results.first();
        QCOMPARE(outcome(result), expected);
        // None stands for both refused and ignored, so a release needs a reason too. The address
        // is compared for messages that act, where it must come back exactly as sent.
        if (result.stCommand.action == OscAction::None)
            QVERIFY2(!result.sReason.isEmpty(), "a command that does nothing says why");
        else
            QCOMPARE(result.sAddress, stMessage.sAddress);
    }

    void addressPatterns_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("matches");
        auto row = [](const char *pattern, const char *address, bool matches) {
            // The row is named after its own data, so a failure shows the pattern and the address
            // without a look at the table.
            QTest::addRow("%s ~ %s", pattern, address) << QByteArray(pattern) << QByteArray(address) << matches;
        };
        row("/kelvane/play", "/kelvane/play", true);
        row("/kelvane/pla?", "/kelvane/play", true);
        // '?' takes exactly one character; unlike '*' it cannot take nothing.
        row("/kelvane/pla?", "/kelvane/pla", false);
        row("/kelvane/?", "/kelvane/play", false);
        row("/kelvane/*", "/kelvane/play", true);
        row("/kelvane/*", "/kelvane/", true); // '*' takes nothing too
        row("/kelvane/*", "/kelvane/fps/24", false); // '*' stays inside its part
        row("/*", "/kelvane/play", false);
        row("/*/play", "/kelvane/play", true);
        row("/kel*ne/p*y", "/kelvane/play", true);
        // The first '*' has to stop before the last letter and the second then takes nothing. A
        // matcher that lets a '*' run to the end without going back would fail here.
        row("/kelvane/*y*", "/kelvane/play", true);
        row("/kelvane/**", "/kelvane/play", true);
        row("/kelvane/p*z", "/kelvane/play", false);
        row("/kelvane/[op]lay", "/kelvane/play", true);
        // A range includes both ends, so a-o stops one letter short of p. The next row negates the
        // same set with '!', and p matches.
        row("/kelvane/[a-o]lay", "/kelvane/play", false);
        row("/kelvane/[!a-o]lay", "/kelvane/play", true);
        row("/kelvane/[!p]lay", "/kelvane/play", false);
        row("/kelvane/place/[0-9][0-9]", "/kelvane/place/12", true);
        // A bracket stands for one character, so two of them need a number of two digits.
        row("/kelvane/place/[0-9][0-9]", "/kelvane/place/1", false);
        row("/kelvane/place/[-1]", "/kelvane/place/1", true); // '-' first is itself
        row("/kelvane/place/[1-]", "/kelvane/place/-", true); // and last
        row("/kelvane/{play,pause}", "/kelvane/pause", true);
        // The alternative "play" fits the start, but "ing" is left over and a match must use up
        // the whole address. The next row adds "ing" to the pattern and succeeds.
        row("/kelvane/{play,pause}", "/kelvane/playing", false);
        row("/kelvane/{play,pause}ing", "/kelvane/playing", true);
        row("/kelvane/{pl,pa}*", "/kelvane/pause", true);
        // An alternative may be empty: the braces take nothing and "play" follows.
        row("/kelvane/{,x}play", "/kelvane/play", true);
        row("/kelvane/fps/{24,30drop}", "/kelvane/fps/30drop", true);
        row("/{kelvane,other}/*/2?", "/kelvane/fps/25", true);
        // Not a usable pattern: matches nothing.
        row("/kelvane/[play", "/kelvane/play", false);
        row("/kelvane/{play", "/kelvane/play", false);
        // Pattern and address are the same text, and still there is no match: a closing brace
        // without an opening one makes the pattern unusable, and equality does not rescue it.
        row("/kelvane/play}", "/kelvane/play}", false);
        // Alternatives are literal text. A wildcard inside the braces is not expanded, and the
        // next row shows the same for a slash, even where the written-out form would equal the
        // address.
        row("/kelvane/{pl*,x}", "/kelvane/play", false);
        row("/kelvane/{pl/ay}", "/kelvane/pl/ay", false);
        row("/kelvane/[]", "/kelvane/x", false);
    }
    void addressPatterns()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, address);
        QFETCH(bool, matches);
        QCOMPARE(Osc::matchesAddressPattern(pattern, address), matches);
    }

    // A pattern reaches every address of the space it matches, in the
    // space's order, each with the message's arguments.
    void patternsReachTheAddressSpace_data()
    {
        QTest::addColumn<OscMessageStruct>("stMessage");
        QTest::addColumn<QString>("expectedAddresses");
        QTest::addColumn<QString>("expected");
        // Addresses and outcomes are given as parallel lists, so a row pins down both which
        // addresses were reached and what the shared arguments meant at each.
        auto row = [](const char *name, const OscMessageStruct &m, const char *sAddresses, const char *sExpected) {
            QTest::newRow(name) << m << QString::fromLatin1(sAddresses) << QString::fromLatin1(sExpected);
        };
        row("one letter open", message("/kelvane/pla?"), "/kelvane/play", "play");
        // The pattern names pause first, but play is reached first: the order comes from the
        // address space and not from the braces.
        row("two words", message("/kelvane/{pause,play}"), "/kelvane/play /kelvane/pause", "play, pause");
        row("rates of two digits", message("/kelvane/fps/2?", {i(1)}), "/kelvane/fps/24 /kelvane/fps/25",
            "format 0, format 1");
        row("places from a set", message("/kelvane/place/[2-4]"),
            "/kelvane/place/2 /kelvane/place/3 /kelvane/place/4", "place 1, place 2, place 3");
        // With 9 places there is no address place/10. The alternative that finds nothing is passed
        // over without a rejection of its own, because the other one reached an address.
        row("place 0 and one beyond the count", message("/kelvane/place/{0,10}"), "/kelvane/place/0", "place -3");
        row("any part", message("/*/state"), "/kelvane/state", "state 0");
        // The single 0 goes to both addresses, and each reads it in its own way: not playing is a
        // pause, not frozen is a freeze off.
        row("states by a pattern", message("/kelvane/{playing,frozen}", {i(0)}),
            "/kelvane/playing /kelvane/frozen", "pause, freeze off");
        // The same 1 is a press for play and pause, a state for playing and the number of the
        // first place for place. Addresses such as /kelvane/place/1 are not reached, since '*'
        // stays within its part.
        row("a value command among others", message("/kelvane/p*", {i(1)}),
            "/kelvane/play /kelvane/pause /kelvane/playing /kelvane/place",
            "play, pause, play, place 0");
        // A pattern that reaches nothing still gives one result, a rejection without an address,
        // so callers can read a reason from the first entry.
        row("matching nothing", message("/kelvane/x*"), "", "rejected");
        row("not closed", message("/kelvane/[a"), "", "rejected");
        row("across a slash", message("/kelvane*"), "", "rejected");
        row("too long", message("/kelvane/" + QByteArray(300, '*')), "", "rejected");
    }
    void patternsReachTheAddressSpace()
    {
        QFETCH(OscMessageStruct, stMessage);
        QFETCH(QString, expectedAddresses);
        QFETCH(QString, expected);
        OscContextStruct stContext;
        // The rows count on 9: the space then holds place/0 to place/9, and 10 is the first number
        // outside it.
        stContext.iCountOfPlaces = 9;
        const QList<OscInterpretation> results = interpretMessage(stMessage, stContext);
        QCOMPARE(addresses(results), expectedAddresses);
        QCOMPARE(outcomes(results), expected);
        // first() is valid here because the comparison before it succeeded against a text that is
        // not empty in any row, so there is at least one result.
        if (results.first().bRejected)
            QVERIFY(!results.first().sReason.isEmpty());
    }

    // Failed states are remembered: a pattern built to make a plain
    // backtracking matcher try every way is answered at once.
    void hostilePatternsStayCheap()
    {
        OscContextStruct stContext;
        // A large count makes many addresses that share the prefix, and the pattern is tried
        // against them all.
        stContext.iCountOfPlaces = 502;
        QByteArray sPattern = "/kelvane/place/";
        // Each group offers two empty alternatives and a '*', so n groups give at least 2 to the
        // power n ways through. The last group is added at a length of at most MaxPatternLength -
        // 5, which leaves MaxPatternLength - 1, and the final "x" at most fills the limit. The
        // pattern is therefore matched and not refused for its length.
        while (sPattern.size() < Osc::MaxPatternLength - 4)
            sPattern += "{,}*";
        // Place addresses end in a digit, so the closing "x" makes all the ways fail, and they
        // fail at the very end. Without it the first way tried could succeed and the test would
        // show nothing.
        sPattern += "x";
        // Without the memory of failed states this would not return.
        QCOMPARE(outcomes(interpretMessage(message(sPattern), stContext)), QStringLiteral("rejected"));
    }

    void addressSpaceListsEveryCommand()
    {
        const QList<QByteArray> space = oscAddressSpace(9);
        // The 10 are place/0 to place/9, one more than the count because 0 is the system time. The
        // other 16 do not depend on the number of places; a new command address changes them and
        // this line.
        QCOMPARE(space.size(), 14 + 10 + 2);
        QVERIFY(space.contains("/kelvane/place/0") && space.contains("/kelvane/place/9"));
        QVERIFY(!space.contains("/kelvane/place/10"));
        OscContextStruct stContext;
        stContext.iCountOfPlaces = 9;
        // Ties the list to the interpreter: an address offered to patterns must also be known when
        // it is sent as it stands. The messages have no arguments, so value commands are refused,
        // but for the lack of a value and not as unknown.
        for (const QByteArray &sAddress : space) {
            const QList<OscInterpretation> results = interpretMessage(message(sAddress), stContext);
            QVERIFY2(!results.first().sReason.contains("unknown"), sAddress.constData());
        }
    }

    void rejectionNamesWhatIsExpected()
    {
        OscContextStruct stContext;
        stContext.iCountOfPlaces = 20;
        // The lambda returns the reason by value. That matters because the list it is read from is
        // a temporary that is gone when the lambda returns.
        auto reason = [&stContext](const OscMessageStruct &m) { return interpretMessage(m, stContext).first().sReason; };
        QVERIFY(reason(message("/kelvane/place", {i(21)})).contains("0 (system time) to 20"));
        QVERIFY(reason(message("/kelvane/fps", {i(31)})).contains("30drop"));
        // The context's frame format is left at its default here, and the limit 0-24 shows that
        // this default is 25 fps.
        QVERIFY(reason(message("/kelvane/goto", {s("00:00:00:25")})).contains("frames 0-24"));
        // Time codes as they are written everywhere, two digits a field.
        QVERIFY2(reason(message("/kelvane/goto", {s("10:0:0:25")})).startsWith("time code 10:00:00:25 does not exist"),
                 qPrintable(reason(message("/kelvane/goto", {s("10:0:0:25")}))));
        // Numbers are padded in the message just like text. The space at the end of the expected
        // text makes sure that the frame number ends after "30".
        QVERIFY(reason(message("/kelvane/goto", {i(1), i(2), i(3), i(30)})).startsWith("time code 01:02:03:30 "));
        QVERIFY(reason(message("/kelvane/play", {i(2)})).contains("1 or true acts, 0 or false is a release"));
        QVERIFY(reason(message("/kelvane/state", {i(80)})).contains("1024 .. 65535"));
    }

    void allowedSenders_data()
    {
        // Validity and permission are separate columns because a list that cannot be read still
        // has an effect: it lets loopback in and nobody else.
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("empty: loopback") << "" << true << "127.0.0.1" << true;
        // Blanks alone count as an empty list, and loopback means the whole 127 range, not one
        // address.
        QTest::newRow("empty: loopback range") << "  " << true << "127.1.2.3" << true;
        QTest::newRow("empty: not the network") << "" << true << "192.168.1.20" << false;
        QTest::newRow("subnet member") << "192.168.1.0/24, 10.0.0.5" << true << "192.168.1.20" << true;
        QTest::newRow("subnet outsider") << "192.168.1.0/24, 10.0.0.5" << true << "192.168.2.20" << false;
        QTest::newRow("single address") << "192.168.1.0/24, 10.0.0.5" << true << "10.0.0.5" << true;
        QTest::newRow("single address neighbour") << "192.168.1.0/24, 10.0.0.5" << true << "10.0.0.6" << false;
        // A list that is not empty is complete in itself. Whoever sends from the same machine has
        // to be listed too.
        QTest::newRow("list replaces loopback") << "192.168.1.0/24" << true << "127.0.0.1" << false;
        QTest::newRow("semicolons and spaces") << "10.0.0.5; 10.0.0.6 10.0.0.7" << true << "10.0.0.7" << true;
        QTest::newRow("host bits in a subnet") << "10.20.1.1/16" << true << "10.20.30.40" << true;
        QTest::newRow("everyone, said explicitly") << "0.0.0.0/0" << true << "172.16.0.1" << true;
        // A socket that serves IPv6 and IPv4 reports IPv4 senders in this mapped form, so it must
        // be compared as the IPv4 address inside it.
        QTest::newRow("IPv4-mapped sender") << "10.0.0.5" << true << "::ffff:10.0.0.5" << true;
        // The widest entry still covers IPv4 alone, so an IPv6 sender stays out, its loopback
        // address included.
        QTest::newRow("IPv6 sender") << "0.0.0.0/0" << true << "::1" << false;
        // One unreadable entry cancels the whole list, including the subnet that was written
        // correctly and would have let this sender in.
        QTest::newRow("bad entry: loopback only") << "192.168.1.0/24, nonsense" << false << "192.168.1.20" << false;
        QTest::newRow("bad entry keeps loopback") << "nonsense" << false << "127.0.0.1" << true;
        QTest::newRow("prefix 33") << "10.0.0.0/33" << false << "10.0.0.1" << false;
        QTest::newRow("empty prefix") << "10.0.0.0/" << false << "10.0.0.1" << false;
        // Some address parsers expand "10.1" to 10.0.0.1. The sender is that very address, so the
        // row fails if such a reading slips in.
        QTest::newRow("short form") << "10.1" << false << "10.0.0.1" << false;
        QTest::newRow("octet 256") << "10.0.0.256" << false << "10.0.0.1" << false;
        QTest::newRow("IPv6 entry") << "::1" << false << "127.0.0.1" << true;
        QTest::newRow("host name") << "desk.local" << false << "127.0.0.1" << true;
        // Octal would let .8 in and keep .10 out; neither is what was meant.
        QTest::newRow("leading zero: not octal") << "10.77.0.010" << false << "10.77.0.8" << false;
        QTest::newRow("leading zero: refused") << "10.77.0.010" << false << "10.77.0.10" << false;
        // Read as octal, 010 is 8, and the subnet would contain 8.0.0.1.
        QTest::newRow("leading zero in a subnet") << "010.0.0.0/8" << false << "8.0.0.1" << false;
    }

    void allowedSenders()
    {
        QFETCH(QString, list);
        QFETCH(bool, valid);
        QFETCH(QString, sender);
        QFETCH(bool, allowed);
        const OscSenderListStruct stList = parseAllowedSenders(list);
        QCOMPARE(stList.bValid, valid);
        // The error text and the flag must agree: there is a text exactly when the list is not
        // valid.
        QCOMPARE(stList.sError.isEmpty(), valid);
        QCOMPARE(isAllowedSender(stList, QHostAddress(sender)), allowed);
    }

    void settingsKeys()
    {
        // The settings live in a temporary directory, so the user's own are not touched. The order
        // of the two declarations matters: locals are destroyed in reverse, so QSettings writes
        // out its file before the directory is removed.
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("osc.ini")), QSettings::IniFormat);
        const OscSettingStruct defaults = ReadOscSettings(settings);
        QCOMPARE(defaults.bOscEnabled, false);
        QCOMPARE(defaults.iOscPort, 8000);
        QCOMPARE(defaults.sOscAllowed, QString());

        OscSettingStruct stSettings;
        stSettings.bOscEnabled = true;
        stSettings.iOscPort = 9001;
        stSettings.sOscAllowed = QStringLiteral("192.168.1.0/24");
        WriteOscSettings(settings, stSettings);
        // The keys are read directly, not through ReadOscSettings(). If reading and writing were
        // both changed to another key, the round trip below would still pass, but settings stored
        // earlier would be lost.
        QCOMPARE(settings.value("osc_enabled").toBool(), true);
        QCOMPARE(settings.value("osc_port").toInt(), 9001);
        QCOMPARE(settings.value("osc_allowed").toString(), QStringLiteral("192.168.1.0/24"));
        const OscSettingStruct read = ReadOscSettings(settings);
        QCOMPARE(read.bOscEnabled, true);
        QCOMPARE(read.iOscPort, 9001);
        QCOMPARE(read.sOscAllowed, stSettings.sOscAllowed);

        // One value below the range, one above it and one that is no number. Each overwrites the
        // last, and reading gives the default port back instead of a clipped value.
        for (const QVariant &bad : {QVariant(0), QVariant(65536), QVariant("port")}) {
            settings.setValue("osc_port", bad);
            QCOMPARE(ReadOscSettings(settings).iOscPort, 8000);
        }
    }

    void stateReply()
    {
        OscStateStruct stState;
        stState.bHasTimeCode = true;
        stState.stTimeCode.Hour = 10;
        stState.stTimeCode.Minute = 2;
        stState.stTimeCode.Seconds = 3;
        stState.stTimeCode.Frame = 4;
        stState.iFrameFormat = Fps30Drop;
        stState.bPaused = false;
        stState.bFrozen = true;
        // Index 4 is sent as 5, in the same numbering that the place command accepts.
        stState.iPlace = 4;
        QStringList lines;
        // The reply is checked by decoding it again, so the packet must be one that parsePacket()
        // accepts, with its messages in order. The loop runs over a data member of the returned
        // temporary, which keeps the temporary alive until the loop ends.
        for (const OscMessageStruct &m : parsePacket(encodeStateReply(stState)).stMessages)
            lines.append(describeMessage(m));
        // The first message carries the full state in one line: time code, rate, playing or
        // paused, frozen, place. The others repeat the values one by one, with playing as 1 or 0
        // in place of the word.
        QCOMPARE(lines, (QStringList{"/kelvane/state \"10:02:03:04\" \"30drop\" \"playing\" 1 5",
                                     "/kelvane/state/timecode \"10:02:03:04\"", "/kelvane/state/fps \"30drop\"",
                                     "/kelvane/state/playing 1", "/kelvane/state/frozen 1",
                                     "/kelvane/state/place 5"}));

        // A fresh state has no time code and shows dashes in its place. The rest are the defaults,
        // 25 fps, paused and not frozen, and the place -3 is sent as 0.
        stState = OscStateStruct();
        stState.iPlace = -3;
        // value(0) gives an empty message if the packet holds none, so a failure shows up in the
        // comparison instead of as an access past the end.
        const OscMessageStruct first = parsePacket(encodeStateReply(stState)).stMessages.value(0);
        QCOMPARE(describeMessage(first), QStringLiteral("/kelvane/state \"--:--:--:--\" \"25\" \"paused\" 0 0"));
    }

    void gateCollapsesRepeatsButNotToggles_data()
    {
        QTest::addColumn<QList<OscCommand>>("commands");
        QTest::addColumn<QStringList>("admitted");
        QTest::addColumn<int>("collapsed");
        const OscCommand play = command(OscAction::Play);
        const OscCommand pause = command(OscAction::Pause);
        const OscCommand toggle = command(OscAction::PlayPause);
        const OscCommand freeze = command(OscAction::Freeze);
        QTest::newRow("plays") << QList<OscCommand>{play, play, play} << QStringList{"play"} << 2;
        // Two toggles lead back to where they began, while one does not. Dropping the repeat would
        // change the result, which is not so for a second play.
        QTest::newRow("toggles count") << QList<OscCommand>{toggle, toggle} << QStringList{"toggle", "toggle"} << 0;
        QTest::newRow("freeze toggles count") << QList<OscCommand>{freeze, freeze} << QStringList{"freeze", "freeze"} << 0;
        // A repeat is measured against the command just before it. The last play follows a pause
        // and still has something to do.
        QTest::newRow("only in a row") << QList<OscCommand>{play, pause, play} << QStringList{"play", "pause", "play"} << 0;
        QTest::newRow("same place") << QList<OscCommand>{command(OscAction::SelectPlace, 2), command(OscAction::SelectPlace, 2)}
                                    << QStringList{"place 2"} << 1;
        // The place is part of the comparison; the same action with another index is another
        // command.
        QTest::newRow("other place") << QList<OscCommand>{command(OscAction::SelectPlace, 2), command(OscAction::SelectPlace, 3)}
                                     << QStringList{"place 2", "place 3"} << 0;
        QList<OscCommand> many;
        for (int n = 0; n < 2707; ++n)
            many << play;
        // Repeats are collapsed before the limit per datagram is applied: 2707 plays pass as one
        // command, although that many different ones would be refused.
        QTest::newRow("a bundle's worth of play") << many << QStringList{"play"} << 2706;
    }
    void gateCollapsesRepeatsButNotToggles()
    {
        QFETCH(QList<OscCommand>, commands);
        QFETCH(QStringList, admitted);
        QFETCH(int, collapsed);
        OscCommandGate gate;
        // A new gate for each row starts with its full allowance, so nothing but collapsing can
        // reduce the list.
        const OscCommandGate::Admission admission = gate.admit(commands, 0);
        QCOMPARE(admission.sRefused, QString());
        QCOMPARE(actions(admission.stCommands), admitted);
        QCOMPARE(admission.iCollapsed, collapsed);
        // taken holds, for each admitted command, its index in the list that was passed in. The
        // loop follows the indexes back, so a caller can tell which of its messages were let
        // through.
        QCOMPARE(admission.taken.size(), admission.stCommands.size());
        for (qsizetype i = 0; i < admission.taken.size(); ++i)
            QCOMPARE(commands.at(admission.taken[i]), admission.stCommands.at(i));
    }

    // Whole datagrams or nothing, within a bound per datagram and a second.
    void gateBoundsCommandsPerDatagramAndSecond()
    {
        OscCommandGate gate;
        QList<OscCommand> alternating;
        // The loop runs up to and including the limit, which makes one command too many. Play and
        // pause alternate so that none are collapsed and the full number is counted.
        for (int n = 0; n <= OscCommandGate::MaxCommandsPerDatagram; ++n)
            alternating << command(n % 2 ? OscAction::Pause : OscAction::Play);
        OscCommandGate::Admission admission = gate.admit(alternating, 0);
        QVERIFY(admission.sRefused.contains("in one datagram"));
        QVERIFY(admission.stCommands.isEmpty());

        // The refusal took nothing: a full second's worth still passes.
        alternating.removeLast();
        admission = gate.admit(alternating, 0);
        // One datagram may use up the allowance of a whole second, so the next command at the same
        // moment is refused.
        QCOMPARE(admission.stCommands.size(), OscCommandGate::CommandsPerSecond);
        admission = gate.admit({command(OscAction::Play)}, 0);
        QVERIFY(admission.sRefused.contains("a second"));
        // One comes back every 1000/64 ms.
        QVERIFY(!gate.admit({command(OscAction::Play)}, 15).sRefused.isEmpty());
        // 1000/64 is 15.625 ms: at 15 ms no whole command has come back, at 16 ms one has, and
        // this call spends it.
        QVERIFY(gate.admit({command(OscAction::Play)}, 16).sRefused.isEmpty());
        // By 31 ms less than two commands have come back and one of them is spent, so the pair is
        // refused as a whole, and the part earned so far is kept. At 48 ms three have come back,
        // the third at 46.875 ms, and the remaining two cover the pair.
        QVERIFY(!gate.admit({command(OscAction::Play), command(OscAction::Pause)}, 31).sRefused.isEmpty());
        QVERIFY(gate.admit({command(OscAction::Play), command(OscAction::Pause)}, 48).sRefused.isEmpty());
        // Over a long flood the rate holds.
        int iPassed = 0;
        for (qint64 t = 1000; t < 11000; ++t)
            iPassed += gate.admit({command(OscAction::Play)}, t).stCommands.size();
        // Ten seconds at 64 a second make 640. At most one full allowance of 64 can be saved up
        // beforehand, which gives the upper bound of 704; the lower bound shows that the flood
        // does not starve the gate.
        QVERIFY2(iPassed <= 64 + 10 * 64 && iPassed >= 10 * 64, qPrintable(QString::number(iPassed)));
    }

    void gateBoundsPatterns()
    {
        OscCommandGate gate;
        // The return value is the reason for a refusal, so an empty string means admitted.
        QCOMPARE(gate.admitPatterns(0, 0), QString());
        QCOMPARE(gate.admitPatterns(OscCommandGate::PatternsPerSecond, 0), QString());
        QVERIFY(gate.admitPatterns(1, 0).contains("patterns a second"));
        QCOMPARE(gate.admitPatterns(0, 0), QString()); // plain addresses always pass here
        // One pattern has come back after 16 ms. The times are arguments, as with admit(), so the
        // test does not have to wait.
        QCOMPARE(gate.admitPatterns(1, 16), QString());
    }

    // One answer per request and a few pushes a second per client: a
    // request from a forged address gets the state back, and while it runs
    // at most ClientIntervalMs apart.
    void feedAnswersOnceAndPushesAFewTimesASecond()
    {
        OscStateFeed feed;
        const QHostAddress desk(QStringLiteral("192.168.1.20"));
        QCOMPARE(feed.due(0).size(), 0);
        // -1 means that nothing is waiting to be sent, as opposed to 0, which is a time and means
        // now.
        QCOMPARE(feed.nextDueMs(0), qint64(-1));
        feed.request(desk, 9000, 0);
        QCOMPARE(feed.nextDueMs(0), qint64(0));
        // due() hands out the clients and marks them as served in the same step. Asking twice for
        // one moment gives an empty second list, so it must not be called just to look.
        QCOMPARE(feed.due(0).size(), 1);
        QCOMPARE(feed.due(0).size(), 0); // served
        QCOMPARE(feed.nextDueMs(0), qint64(-1));
        feed.request(desk, 9000, 100); // asked again: answered at the next slot
        // The client was served at 0, so its next turn is ClientIntervalMs later, and the new
        // request does not bring it forward.
        QCOMPARE(feed.due(100).size(), 0);
        QCOMPARE(feed.nextDueMs(100), OscStateFeed::ClientIntervalMs);
        QCOMPARE(feed.due(OscStateFeed::ClientIntervalMs).size(), 1);

        // The state changes all the time; the client hears of it four times
        // a second until its lease ends.
        int iSent = 0;
        for (qint64 t = 300; t < 30000; t += 10) {
            // The state is marked as changed in each step of 10 ms, so the client's interval and
            // its lease are what limits the count.
            feed.changed();
            iSent += int(feed.due(t).size());
        }
        // The lease runs from the last request, at 100. With a lease of 10 s, as the next test
        // shows, 9800 ms are left at 300; at four pushes a second that is 39, with one either way
        // allowed for where the slots fall. The loop runs on well past the end of the lease, so
        // pushes after it would break the bound.
        const qint64 iLeaseLeftMs = 100 + OscStateFeed::LeaseMs - 300;
        QVERIFY2(iSent <= iLeaseLeftMs / OscStateFeed::ClientIntervalMs + 1
                     && iSent >= iLeaseLeftMs / OscStateFeed::ClientIntervalMs - 1,
                 qPrintable(QString::number(iSent)));
        QCOMPARE(feed.clients(30000).size(), 0);
    }

    void feedLeasesExpireAndRenew()
    {
        OscStateFeed feed;
        const QHostAddress desk(QStringLiteral("192.168.1.20"));
        feed.request(desk, 9000, 0);
        // Same address, other port: this is a second client with a lease of its own, which ends at
        // 15000.
        feed.request(desk, 9001, 5000);
        QCOMPARE(feed.clients(9999).size(), 2);
        QCOMPARE(feed.clients(10000).size(), 1); // the first lease ran out
        feed.request(desk, 9001, 12000);         // renewed, not added
        // The renewal at 12000 moved the end from 15000 to 22000. A lease is over at its end and
        // not after it: it counts at 21999 and is gone at 22000.
        QCOMPARE(feed.clients(21999).size(), 1);
        QCOMPARE(feed.clients(22000).size(), 0);
    }

    void feedKeepsSixteenClients()
    {
        OscStateFeed feed;
        // Five clients more than fit, each one millisecond after the last, so there is a clear
        // order of who asked first.
        for (int n = 0; n < OscStateFeed::MaxClients + 5; ++n)
            feed.request(QHostAddress(quint32(0x0a000000 + n)), 9000, n);
        // 30 ms is far inside the leases, so clients missing from the list were pushed out by the
        // limit and did not expire.
        const QList<OscStateFeed::Client> clients = feed.clients(30);
        QCOMPARE(clients.size(), OscStateFeed::MaxClients);
        // The ones that asked last stay.
        QCOMPARE(clients.last().address, QHostAddress(quint32(0x0a000000 + OscStateFeed::MaxClients + 4)));
        // The first to ask is among those that made room.
        QVERIFY(std::none_of(clients.begin(), clients.end(),
                             [](const OscStateFeed::Client &c) { return c.address == QHostAddress(0x0a000000U); }));
    }

    // 20,000 requests a second from ever new forged addresses: the whole
    // feed stays at FeedPerSecond datagrams.
    void feedIsBoundedInTotal()
    {
        OscStateFeed feed;
        int iSent = 0;
        quint32 iForged = 0x0a000000;
        for (qint64 t = 0; t < 5000; ++t) {
            // Each request comes from a new address, so the interval per client holds nobody back
            // and the bound on the total is all that is tested.
            for (int n = 0; n < 20; ++n)
                feed.request(QHostAddress(++iForged), 9000, t);
            feed.changed();
            iSent += int(feed.due(t).size());
        }
        // The first term allows for a burst at the start, the second for five seconds at the full
        // rate.
        QVERIFY2(iSent <= OscStateFeed::MaxClients + 5 * OscStateFeed::FeedPerSecond, qPrintable(QString::number(iSent)));
        // The other side of the bound: the feed must keep sending under the flood, for at least
        // four of the five seconds' worth.
        QVERIFY(iSent >= 4 * OscStateFeed::FeedPerSecond);
        // And the next slot is never in the past.
        feed.request(QHostAddress(++iForged), 9000, 5000);
        // A time already past would make a caller that sleeps until then wake up again at once.
        QVERIFY(feed.nextDueMs(5000) >= 5000);
    }
};

// Supplies main() with a QCoreApplication, so the test runs without a display. The class with
// Q_OBJECT is defined in a source file, which is why the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestOscCommand)
#include "tst_osccommand.moc"
