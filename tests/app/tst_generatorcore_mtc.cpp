// MIDI time code from the core: the settings, the start options and what the
// core says while a JACK server is missing, gone and back. The calculator
// runs on the real clock: JACK does.
#include "app/core/GeneratorCore.h"
#include "app/core/MidiTimeCode.h"
#include "app/core/WorkerThreads.h"
#include "app/core/CommandLine.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "JackTestServer.h"
#include "mtc/MtcEncoder.h"
#include "StoreFixture.h"

#include <QFileInfo>
#include <QMutex>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// A frame's length in nanoseconds, written out: 1/24, 1/25, 1001/30000 (29.97
// frames a second) and 1/30 s.
std::int64_t frameNanosOf(int type)
{
    switch (type) {
    case Fps24: return 41666667;
    case Fps25: return 40000000;
    case Fps30Drop: return 33366667;
    default: return 33333333;
    }
}

// The label after value, counted by hand: at drop-frame labels 0 and 1 are
// left out at each minute but every tenth.
TimeCode labelAfter(TimeCode value)
{
    const int fps = value.Type == Fps24 ? 24 : value.Type == Fps25 ? 25 : 30;
    if (++value.Frame < fps)
        return value;
    value.Frame = 0;
    if (++value.Seconds < 60)
        return value;
    value.Seconds = 0;
    if (++value.Minute == 60) {
        value.Minute = 0;
        value.Hour = quint8((value.Hour + 1) % 24);
    }
    if (value.Type == Fps30Drop && value.Minute % 10 != 0)
        value.Frame = 2;
    return value;
}

QNetworkAddressEntry entry(const char *pIp, const char *pMask, const char *pBroadcast)
{
    QNetworkAddressEntry result;
    result.setIp(QHostAddress(QLatin1String(pIp)));
    result.setNetmask(QHostAddress(QLatin1String(pMask)));
    result.setBroadcast(QHostAddress(QLatin1String(pBroadcast)));
    return result;
}

// Connected when the reader's port has a connection.
bool connected(const QString &sServer, const char *pPort)
{
    jack_status_t status{};
    jack_client_t *probe =
        jack_client_open("look", jack_options_t(JackNoStartServer | JackServerName), &status, sServer.toUtf8().constData());
    if (!probe)
        return false;
    jack_port_t *port = jack_port_by_name(probe, pPort);
    const bool bConnected = port && jack_port_connected(port) > 0;
    jack_client_close(probe);
    return bConnected;
}
// Every ArtTimeCode the node sends, with the moment it went (the sink is
// called in the calculator's thread, where the datagram would leave).
class TimedWire
{
public:
    artnet::DatagramSink sink()
    {
        return [this](const QByteArray &datagram, const QHostAddress &) {
            if (datagram.size() != 20 || quint8(datagram[9]) != 0x97)
                return;
            const TimeCode value{quint8(datagram[14]), quint8(datagram[15]), quint8(datagram[16]), quint8(datagram[17]),
                                 quint8(datagram[18])};
            const QMutexLocker locker(&mutex);
            sent.emplace_back(value, monotonicNanosNow());
        };
    }
    std::vector<std::pair<TimeCode, std::int64_t>> timeCodes() const
    {
        const QMutexLocker locker(&mutex);
        return sent;
    }

private:
    mutable QMutex mutex;
    std::vector<std::pair<TimeCode, std::int64_t>> sent;
};
} // namespace

class TestGeneratorCoreMtc : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<GeneratorCore> core;

    GeneratorCore &startCore(const QString &sJackServer, artnet::DatagramSink datagramSink = {})
    {
        GeneratorCoreOptions options;
        if (!datagramSink)
            datagramSink = [](const QByteArray &, const QHostAddress &) {};
        options.network = NetworkSeam{{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"),
                                        {entry("10.0.0.5", "255.0.0.0", "10.255.255.255")}}},
                                      datagramSink};
        options.sJackServer = sJackServer;
        core = std::make_unique<GeneratorCore>(options);
        core->start();
        return *core;
    }

    void storeMtc(const MtcSettingStruct &stMtc)
    {
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        record->stMtc = stMtc;
        WriteSettingStruct(record);
        DeleteSettingStruct(record);
    }

private slots:
    void initTestCase()
    {
        jack_set_error_function([](const char *) {});
        jack_set_info_function([](const char *) {});
    }
    void init()
    {
        store = std::make_unique<TemporaryStore>();
        PlacesLayout::apply(9, 5);
    }
    void cleanup()
    {
        core.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
        store.reset();
    }

    // The status line's text: a server missing, one that went away, and
    // nothing once it is back and the listed port connected.
    void problemFollowsTheServer()
    {
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        JackTestServer server(JackTestServer::uniqueName("core"));
        storeMtc({true, MtcOutputKind::Jack, QStringLiteral("reader:in"), QString()});
        startCore(server.name());
        QSignalSpy problems(core.get(), &GeneratorCore::signalMtcProblem);
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem(false).contains(QLatin1String("no JACK server")), 5000);

        QVERIFY(server.start());
        JackMidiReader reader;
        QVERIFY(reader.open(server.name()));
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem().isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(connected(server.name(), "reader:in"), 5000);

        server.crash();
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem(false).contains(QLatin1String("went away")), 5000);
        reader.abandon();
        QVERIFY(server.start());
        QVERIFY(reader.open(server.name()));
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem().isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(connected(server.name(), "reader:in"), 5000);
        // Said once each: missing, fine, gone, fine. The reader may come a
        // moment after the client: meanwhile its port is said missing.
        QStringList said;
        for (const QList<QVariant> &arguments : problems) {
            const QString sProblem = arguments.at(0).toString().section(QLatin1Char('.'), 0, 0);
            if (!sProblem.startsWith(QLatin1String("to \"reader:in\"")) && (said.isEmpty() || said.last() != sProblem))
                said << sProblem;
        }
        QCOMPARE(said, (QStringList{QStringLiteral("no JACK server"), QString(),
                                    QStringLiteral("the JACK server went away"), QString()}));

        // Switched off: no client, nothing to say.
        core->settingStruct()->stMtc.bMtcEnabled = false;
        core->applyConfiguration();
        QVERIFY(core->mtcProblem().isEmpty());
        QVERIFY(!core->midiTimeCode()->jackClient());
    }

    // The listed ports that are not there are named (a few, and how many
    // more), each until it comes; then it is connected.
    void missingPortsAreNamed()
    {
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        JackTestServer server(JackTestServer::uniqueName("missing"));
        QVERIFY(server.start());
        storeMtc({true, MtcOutputKind::Jack, QStringLiteral("reader:in, desk:in, a2j:*, rack:1, rack:2"), QString()});
        startCore(server.name());
        QTRY_COMPARE_WITH_TIMEOUT(core->mtcProblem(false),
                                  QStringLiteral("to \"reader:in\", \"desk:in\", \"a2j:*\", \"rack:1\" and 1 more "
                                                 "(no such JACK ports; connected as soon as they appear)"),
                                  5000);

        JackMidiReader reader;
        QVERIFY(reader.open(server.name()));
        JackMidiReader desk;
        QVERIFY(desk.open(server.name(), "desk"));
        JackMidiReader bridge;
        QVERIFY(bridge.open(server.name(), "a2j"));
        QTRY_COMPARE_WITH_TIMEOUT(
            core->mtcProblem(false),
            QStringLiteral("to \"rack:1\", \"rack:2\" (no such JACK ports; connected as soon as they appear)"), 5000);
        QVERIFY(connected(server.name(), "reader:in"));
        QVERIFY(connected(server.name(), "desk:in"));
        QVERIFY(connected(server.name(), "a2j:in"));

        core->settingStruct()->stMtc.sMtcJackConnections = QStringLiteral("reader:in, rack:1");
        core->applyConfiguration();
        QTRY_COMPARE_WITH_TIMEOUT(core->mtcProblem(false),
                                  QStringLiteral("to \"rack:1\" (no such JACK port; connected as soon as it appears)"),
                                  5000);
        core->settingStruct()->stMtc.sMtcJackConnections = QStringLiteral("reader:in");
        core->applyConfiguration();
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem().isEmpty(), 5000);
    }

    void sameRunOnBothWires_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("24") << int(Fps24);
        QTest::newRow("25") << int(Fps25);
        QTest::newRow("29.97 drop") << int(Fps30Drop);
        QTest::newRow("30") << int(Fps30);
    }

    // One run of the generator on both wires: every MIDI time code sequence
    // carries the value the ArtTimeCode of its first frame carried, each
    // frame's first quarter frame leaves within half a millisecond of that
    // frame's datagram, a goto and a pause each send one full frame, and
    // nothing goes out while paused.
    void sameRunOnBothWires()
    {
        QFETCH(int, type);
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        // Whether pieces leave within 0.5 ms of their datagrams depends on the
        // machine waking the calculator in time: a run it stalled is run again,
        // a few times at most. What each wire carries is judged in every run.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QString sTiming;
            runOnBothWires(type, attempt == 3, &sTiming);
            if (QTest::currentTestFailed() || sTiming.isEmpty())
                return;
            qInfo("run %d: %s; again", attempt, qPrintable(sTiming));
            core.reset();
            QVERIFY(WorkerThreads::waitForAll(10000));
        }
    }

private:
    void runOnBothWires(int type, bool bLastAttempt, QString *pTiming)
    {
        JackTestServer server(JackTestServer::uniqueName("wires"));
        QVERIFY(server.start());
        JackMidiReader reader;
        QVERIFY(reader.open(server.name()));
        storeMtc({true, MtcOutputKind::Jack, QStringLiteral("reader:in"), QString()});
        TimedWire wire;
        startCore(server.name(), wire.sink());
        QTRY_VERIFY_WITH_TIMEOUT(connected(server.name(), "reader:in"), 5000);
        core->setFrameFormat(type);
        core->selectPlace(0);
        QTest::qWait(700);
        core->gotoTimeCode(5, 30, 0, 0);
        QTest::qWait(500);
        core->setPaused(true);
        QTest::qWait(300);
        const size_t iBeforePlay = reader.count();
        core->setPaused(false);
        QTest::qWait(200);
        core->setPaused(true);
        QTest::qWait(100);

        const auto sent = wire.timeCodes();
        const auto events = reader.events();
        QVERIFY(sent.size() > 20);
        // Every sequence from piece 0 on carries the value of a datagram of the
        // same run, and its first piece leaves at that frame's instant: within
        // 0.5 ms of the datagram for nine in ten (a loaded machine wakes the
        // calculator late now and then). A piece placed ahead for a frame that a goto or a
        // pause then took the place of may be out already when the command
        // comes (within an audio period of the frame): a full frame follows it,
        // and the sequence is not whole.
        const std::int64_t frameNanos = frameNanosOf(type);
        int iSequences = 0;
        int iWithin = 0;
        int iFullFrames = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].iSize != 2) {
                ++iFullFrames;
                continue;
            }
            if ((events[i].bytes[1] >> 4) != 0 || i + 8 > events.size())
                continue;
            std::uint8_t data[8];
            bool bWhole = true;
            for (int k = 0; k < 8; ++k) {
                bWhole = bWhole && events[i + size_t(k)].iSize == 2;
                data[k] = events[i + size_t(k)].bytes[1];
            }
            TimeCode decoded;
            if (!bWhole || !MtcEncoder::decodeSequence(data, &decoded))
                continue;
            const std::int64_t at = events[i].iMonotonicNanos;
            // The first frame after a jump or a play cannot be known ahead:
            // its piece goes out in the next audio period.
            const bool bFirst = i == 0 || events[i - 1].iSize != 2
                                || at - events[i - 1].iMonotonicNanos > 2 * frameNanos;
            // The value is matched within three frames, so that a machine
            // that woke the calculator late shows in the timing, not here.
            const auto same = std::find_if(sent.begin(), sent.end(), [&](const auto &datagram) {
                return datagram.first == decoded && std::abs(datagram.second - at) < 3 * frameNanos;
            });
            QVERIFY2(same != sent.end(), qPrintable(QStringLiteral("%1:%2:%3:%4 without its datagram")
                                                        .arg(decoded.Hour).arg(decoded.Minute)
                                                        .arg(decoded.Seconds).arg(decoded.Frame)));
            if (bFirst)
                continue;
            iWithin += std::abs(same->second - at) <= 500000;
            ++iSequences;
        }
        QVERIFY(iSequences >= 8);
        const bool bTimely = iWithin * 10 >= iSequences * 9;
        const QString sTiming = QStringLiteral("%1 of %2 within 0.5 ms of their datagram").arg(iWithin).arg(iSequences);
        QVERIFY2(bTimely || !bLastAttempt, qPrintable(sTiming));
        // A frame the calculator skipped under load is a jump too.
        int iSkipped = 0;
        for (size_t n = 1; n < sent.size(); ++n) {
            if (sent[n].second - sent[n - 1].second < frameNanos * 3 / 2 && sent[n].first != sent[n - 1].first
                && sent[n].first != labelAfter(sent[n - 1].first))
                ++iSkipped;
        }
        // The place's start, two pauses, and the goto with every skip; the
        // first play needs none.
        QCOMPARE(iFullFrames, 3 + iSkipped);
        // Nothing while paused: the pause's full frame is the last thing
        // before the play.
        QVERIFY(iBeforePlay > 0 && iBeforePlay < events.size());
        QCOMPARE(int(events[iBeforePlay - 1].iSize), 10);
        if (!bTimely)
            *pTiming = sTiming;
    }

private slots:
    // The start options change this run only, over what the store says.
    void startOptionsOverTheStore()
    {
        storeMtc({false, MtcOutputKind::Jack, QStringLiteral("a:in"), QStringLiteral("24:0")});
        startCore(QStringLiteral("kv-none"));
        CommandLineStruct stCommandLine;
        parseCommandLine({QStringLiteral("kelvane"), QStringLiteral("mtcalsa"), QStringLiteral("mtcto"),
                          QStringLiteral("20:0")},
                         &stCommandLine);
        core->applyStartOptions(stCommandLine);
        const MtcSettingStruct &stMtc = core->settingStruct()->stMtc;
        QVERIFY(stMtc.bMtcEnabled);
        QCOMPARE(stMtc.output, MtcOutputKind::Alsa);
        QCOMPARE(stMtc.sMtcAlsaDestinations, QStringLiteral("20:0"));
        QCOMPARE(stMtc.sMtcJackConnections, QStringLiteral("a:in"));
        QVERIFY(!core->midiTimeCode()->jackClient());
        if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
            QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem(false).contains(QLatin1String("no ALSA sequencer")), 5000);
        SettingStruct *stored = CreateSettingStruct();
        SetDefaultSettingStruct(stored);
        ReadSettingStruct(stored);
        QVERIFY(!stored->stMtc.bMtcEnabled);
        DeleteSettingStruct(stored);
    }
};

QTEST_GUILESS_MAIN(TestGeneratorCoreMtc)
#include "tst_generatorcore_mtc.moc"
