// OSC messages to commands, and the small pure parts around the listener:
// allowed senders, settings keys, state reply and push subscriptions.
#include "osc/OscCommand.h"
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
    const OscCommand &c = result.stCommand;
    switch (c.action) {
    case OscAction::None: return result.bRejected ? QStringLiteral("rejected") : QStringLiteral("ignored");
    case OscAction::Play: return QStringLiteral("play");
    case OscAction::Pause: return QStringLiteral("pause");
    case OscAction::PlayPause: return QStringLiteral("toggle");
    case OscAction::Reset: return QStringLiteral("reset");
    case OscAction::Freeze: return QStringLiteral("freeze");
    case OscAction::FrameFormat: return QStringLiteral("format %1").arg(c.iFrameFormat);
    case OscAction::SelectPlace: return QStringLiteral("place %1").arg(c.iPlace);
    case OscAction::State: return QStringLiteral("state %1").arg(c.iReplyPort);
    case OscAction::Goto:
        return QStringLiteral("goto %1:%2:%3:%4 type %5")
            .arg(c.stTimeCode.Hour).arg(c.stTimeCode.Minute).arg(c.stTimeCode.Seconds)
            .arg(c.stTimeCode.Frame).arg(c.stTimeCode.Type);
    }
    return QString();
}

OscMessageStruct message(const QByteArray &address, const QList<Arg> &arguments = {})
{
    OscMessageStruct stMessage;
    stMessage.sAddress = address;
    stMessage.stArguments = arguments;
    return stMessage;
}

Arg i(qint32 value) { return Arg::int32(value); }
Arg f(float value) { return Arg::float32(value); }
Arg s(const QByteArray &value) { return Arg::string(value); }
}

Q_DECLARE_METATYPE(OscMessageStruct)

class TestOscCommand : public QObject
{
    Q_OBJECT

private slots:
    void interpret_data()
    {
        QTest::addColumn<OscMessageStruct>("stMessage");
        QTest::addColumn<int>("iFrameFormat"); // of the running generator; 12 places
        QTest::addColumn<QString>("expected");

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
        row("play with two values", message("/kelvane/play", {i(1), i(1)}), "rejected");
        row("pause", message("/kelvane/pause", {i(1)}), "pause");
        row("toggle", message("/kelvane/toggle"), "toggle");
        row("reset", message("/kelvane/reset"), "reset");
        row("reset released", message("/kelvane/reset", {i(0)}), "ignored");
        row("freeze", message("/kelvane/freeze"), "freeze");
        row("systemtime", message("/kelvane/systemtime"), "place -3");
        // Frame rates as numbers or words.
        row("fps 24", message("/kelvane/fps", {i(24)}), "format 0");
        row("fps 25.0", message("/kelvane/fps", {f(25)}), "format 1");
        row("fps 29.97", message("/kelvane/fps", {f(29.97f)}), "format 2");
        row("fps \"30drop\"", message("/kelvane/fps", {s("30drop")}), "format 2");
        row("fps \"30 Drop\"", message("/kelvane/fps", {s("30 Drop")}), "format 2");
        row("fps \"29.97\"", message("/kelvane/fps", {s("29.97")}), "format 2");
        row("fps 30", message("/kelvane/fps", {i(30)}), "format 3");
        row("fps \"25fps\"", message("/kelvane/fps", {s("25fps")}), "format 1");
        row("fps 30.5", message("/kelvane/fps", {f(30.5f)}), "rejected");
        row("fps 31", message("/kelvane/fps", {i(31)}), "rejected");
        row("fps type code 2", message("/kelvane/fps", {i(2)}), "rejected");
        row("fps \"drop\"", message("/kelvane/fps", {s("drop")}), "rejected");
        row("fps without value", message("/kelvane/fps"), "rejected");
        // Places as the user numbers them.
        row("place 1", message("/kelvane/place", {i(1)}), "place 0");
        row("place 12 (the last)", message("/kelvane/place", {i(12)}), "place 11");
        row("place 3.0", message("/kelvane/place", {f(3)}), "place 2");
        row("place \"4\"", message("/kelvane/place", {s("4")}), "place 3");
        row("place 0", message("/kelvane/place", {i(0)}), "rejected");
        row("place 13", message("/kelvane/place", {i(13)}), "rejected");
        row("place -3", message("/kelvane/place", {i(-3)}), "rejected");
        row("place 2.5", message("/kelvane/place", {f(2.5f)}), "rejected");
        row("place nan", message("/kelvane/place", {f(std::numeric_limits<float>::quiet_NaN())}), "rejected");
        row("place 1e10", message("/kelvane/place", {f(1e10f)}), "rejected");
        row("place without number", message("/kelvane/place"), "rejected");
        row("place in the address", message("/kelvane/place/5", {f(1)}), "place 4");
        row("place in the address released", message("/kelvane/place/5", {f(0)}), "ignored");
        row("place 13 in the address", message("/kelvane/place/13"), "rejected");
        row("place word in the address", message("/kelvane/place/x"), "rejected");
        // Goto: a time code text or numbers; frames must exist at the rate.
        row("goto text", message("/kelvane/goto", {s("10:20:30:24")}), "goto 10:20:30:24 type 1");
        row("goto semicolon", message("/kelvane/goto", {s("01:00:00;29")}), "goto 1:0:0:29 type 2", Fps30Drop);
        row("goto without frames", message("/kelvane/goto", {s("23:59:59")}), "goto 23:59:59:0 type 1");
        row("goto four ints", message("/kelvane/goto", {i(1), i(2), i(3), i(4)}), "goto 1:2:3:4 type 1");
        row("goto four floats", message("/kelvane/goto", {f(1), f(2), f(3), f(23)}), "goto 1:2:3:23 type 0", Fps24);
        row("goto frame 24 at 24 fps", message("/kelvane/goto", {s("00:00:00:24")}), "rejected", Fps24);
        row("goto frame 25 at 25 fps", message("/kelvane/goto", {i(0), i(0), i(0), i(25)}), "rejected");
        row("goto hour 24", message("/kelvane/goto", {s("24:00:00:00")}), "rejected");
        row("goto minute 60", message("/kelvane/goto", {s("00:60:00:00")}), "rejected");
        row("goto negative", message("/kelvane/goto", {i(-1), i(0), i(0), i(0)}), "rejected");
        row("goto two fields", message("/kelvane/goto", {s("10:00")}), "rejected");
        row("goto five fields", message("/kelvane/goto", {s("10:00:00:00:00")}), "rejected");
        row("goto empty field", message("/kelvane/goto", {s("10::00:00")}), "rejected");
        row("goto three-digit field", message("/kelvane/goto", {s("010:00:00:00")}), "rejected");
        row("goto signed field", message("/kelvane/goto", {s("+1:00:00:00")}), "rejected");
        row("goto mixed", message("/kelvane/goto", {i(1), s("2"), i(3), i(4)}), "rejected");
        row("goto fraction", message("/kelvane/goto", {f(1.5f), f(0), f(0), f(0)}), "rejected");
        row("goto nothing", message("/kelvane/goto"), "rejected");
        // State: to the sender's port, or to a port it names.
        row("state", message("/kelvane/state"), "state 0");
        row("state pressed", message("/kelvane/state", {i(1)}), "state 0");
        row("state released", message("/kelvane/state", {i(0)}), "ignored");
        row("state to port 9001", message("/kelvane/state", {i(9001)}), "state 9001");
        row("state to port 500", message("/kelvane/state", {i(500)}), "rejected");
        row("state to port 70000", message("/kelvane/state", {i(70000)}), "rejected");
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
        stContext.iCountOfPlaces = 12;
        stContext.iFrameFormat = iFrameFormat;
        const OscInterpretation result = interpretMessage(stMessage, stContext);
        QCOMPARE(outcome(result), expected);
        if (result.stCommand.action == OscAction::None)
            QVERIFY2(!result.sReason.isEmpty(), "a command that does nothing says why");
    }

    void rejectionNamesWhatIsExpected()
    {
        OscContextStruct stContext;
        stContext.iCountOfPlaces = 20;
        QVERIFY(interpretMessage(message("/kelvane/place", {i(21)}), stContext).sReason.contains("1 to 20"));
        QVERIFY(interpretMessage(message("/kelvane/fps", {i(31)}), stContext).sReason.contains("30drop"));
        QVERIFY(interpretMessage(message("/kelvane/goto", {s("00:00:00:25")}), stContext).sReason.contains("frames 0-24"));
    }

    void allowedSenders_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("empty: loopback") << "" << true << "127.0.0.1" << true;
        QTest::newRow("empty: loopback range") << "  " << true << "127.1.2.3" << true;
        QTest::newRow("empty: not the network") << "" << true << "192.168.1.20" << false;
        QTest::newRow("subnet member") << "192.168.1.0/24, 10.0.0.5" << true << "192.168.1.20" << true;
        QTest::newRow("subnet outsider") << "192.168.1.0/24, 10.0.0.5" << true << "192.168.2.20" << false;
        QTest::newRow("single address") << "192.168.1.0/24, 10.0.0.5" << true << "10.0.0.5" << true;
        QTest::newRow("single address neighbour") << "192.168.1.0/24, 10.0.0.5" << true << "10.0.0.6" << false;
        QTest::newRow("list replaces loopback") << "192.168.1.0/24" << true << "127.0.0.1" << false;
        QTest::newRow("semicolons and spaces") << "10.0.0.5; 10.0.0.6 10.0.0.7" << true << "10.0.0.7" << true;
        QTest::newRow("host bits in a subnet") << "10.20.1.1/16" << true << "10.20.30.40" << true;
        QTest::newRow("everyone, said explicitly") << "0.0.0.0/0" << true << "172.16.0.1" << true;
        QTest::newRow("IPv4-mapped sender") << "10.0.0.5" << true << "::ffff:10.0.0.5" << true;
        QTest::newRow("IPv6 sender") << "0.0.0.0/0" << true << "::1" << false;
        QTest::newRow("bad entry: loopback only") << "192.168.1.0/24, nonsense" << false << "192.168.1.20" << false;
        QTest::newRow("bad entry keeps loopback") << "nonsense" << false << "127.0.0.1" << true;
        QTest::newRow("prefix 33") << "10.0.0.0/33" << false << "10.0.0.1" << false;
        QTest::newRow("empty prefix") << "10.0.0.0/" << false << "10.0.0.1" << false;
        QTest::newRow("short form") << "10.1" << false << "10.0.0.1" << false;
        QTest::newRow("octet 256") << "10.0.0.256" << false << "10.0.0.1" << false;
        QTest::newRow("IPv6 entry") << "::1" << false << "127.0.0.1" << true;
        QTest::newRow("host name") << "desk.local" << false << "127.0.0.1" << true;
    }

    void allowedSenders()
    {
        QFETCH(QString, list);
        QFETCH(bool, valid);
        QFETCH(QString, sender);
        QFETCH(bool, allowed);
        const OscSenderListStruct stList = parseAllowedSenders(list);
        QCOMPARE(stList.bValid, valid);
        QCOMPARE(stList.sError.isEmpty(), valid);
        QCOMPARE(isAllowedSender(stList, QHostAddress(sender)), allowed);
    }

    void settingsKeys()
    {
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
        QCOMPARE(settings.value("osc_enabled").toBool(), true);
        QCOMPARE(settings.value("osc_port").toInt(), 9001);
        QCOMPARE(settings.value("osc_allowed").toString(), QStringLiteral("192.168.1.0/24"));
        const OscSettingStruct read = ReadOscSettings(settings);
        QCOMPARE(read.bOscEnabled, true);
        QCOMPARE(read.iOscPort, 9001);
        QCOMPARE(read.sOscAllowed, stSettings.sOscAllowed);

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
        stState.iPlace = 4;
        QStringList lines;
        for (const OscMessageStruct &m : parsePacket(encodeStateReply(stState)).stMessages)
            lines.append(describeMessage(m));
        QCOMPARE(lines, (QStringList{"/kelvane/state \"10:02:03:04\" \"30drop\" \"playing\" 1 5",
                                     "/kelvane/state/timecode \"10:02:03:04\"", "/kelvane/state/fps \"30drop\"",
                                     "/kelvane/state/playing 1", "/kelvane/state/frozen 1",
                                     "/kelvane/state/place 5"}));

        stState = OscStateStruct();
        stState.iPlace = -3;
        const OscMessageStruct first = parsePacket(encodeStateReply(stState)).stMessages.value(0);
        QCOMPARE(describeMessage(first), QStringLiteral("/kelvane/state \"--:--:--:--\" \"25\" \"paused\" 0 0"));
    }

    void subscriptionsExpireAndRenew()
    {
        OscSubscribers subscribers;
        const QHostAddress desk(QStringLiteral("192.168.1.20"));
        subscribers.subscribe(desk, 9000, 0);
        subscribers.subscribe(desk, 9001, 5000);
        QCOMPARE(subscribers.active(9999).size(), 2);
        QCOMPARE(subscribers.active(10000).size(), 1); // the first lease ran out
        subscribers.subscribe(desk, 9001, 12000);      // renewed, not added
        QCOMPARE(subscribers.active(21999).size(), 1);
        QCOMPARE(subscribers.active(22000).size(), 0);
    }

    void subscriptionsAreBounded()
    {
        OscSubscribers subscribers;
        for (int n = 0; n < OscSubscribers::MaxClients + 5; ++n)
            subscribers.subscribe(QHostAddress(quint32(0x0a000000 + n)), 9000, n);
        const QList<OscSubscribers::Client> clients = subscribers.active(0);
        QCOMPARE(clients.size(), OscSubscribers::MaxClients);
        // The ones that asked last stay.
        QCOMPARE(clients.last().address, QHostAddress(quint32(0x0a000000 + OscSubscribers::MaxClients + 4)));
        QVERIFY(std::none_of(clients.begin(), clients.end(),
                             [](const OscSubscribers::Client &c) { return c.address == QHostAddress(0x0a000000U); }));
    }
};

QTEST_GUILESS_MAIN(TestOscCommand)
#include "tst_osccommand.moc"
