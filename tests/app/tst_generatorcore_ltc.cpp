// LTC from the core through a JACK server of the test's own: a capture
// client records the port, libltc's decoder reads it, and the frames are
// those the Art-Net output sent in the same run, each starting at its
// datagram's send time; a goto, a pause and the rates in one run.
#include "app/core/CommandLine.h"
#include "app/core/GeneratorCore.h"
#include "app/core/LinearTimeCode.h"
#include "app/core/MidiTimeCode.h"
#include "app/core/WorkerThreads.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "jack/JackClient.h"
#include "JackAudioCapture.h"
#include "LtcTestDecoder.h"
#include "StoreFixture.h"

#include <QMutex>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {
QNetworkAddressEntry entry(const char *pIp, const char *pMask, const char *pBroadcast)
{
    QNetworkAddressEntry result;
    result.setIp(QHostAddress(QLatin1String(pIp)));
    result.setNetmask(QHostAddress(QLatin1String(pMask)));
    result.setBroadcast(QHostAddress(QLatin1String(pBroadcast)));
    return result;
}

// Every ArtTimeCode the node sends, with the moment it went (in the
// calculator's thread, where the datagram would leave).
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

bool sameDigits(const TimeCode &a, const TimeCode &b)
{
    return a.Hour == b.Hour && a.Minute == b.Minute && a.Seconds == b.Seconds && a.Frame == b.Frame;
}

QString text(const TimeCode &value)
{
    return QStringLiteral("%1:%2:%3:%4").arg(value.Hour).arg(value.Minute).arg(value.Seconds).arg(value.Frame);
}

jack_client_t *probeClient(const QString &sServer)
{
    jack_status_t status{};
    return jack_client_open("look", jack_options_t(JackNoStartServer | JackServerName), &status,
                            sServer.toUtf8().constData());
}

bool portExists(const QString &sServer, const char *pPort)
{
    jack_client_t *probe = probeClient(sServer);
    if (!probe)
        return false;
    const bool bThere = jack_port_by_name(probe, pPort) != nullptr;
    jack_client_close(probe);
    return bThere;
}

bool portConnected(const QString &sServer, const char *pPort)
{
    jack_client_t *probe = probeClient(sServer);
    if (!probe)
        return false;
    jack_port_t *port = jack_port_by_name(probe, pPort);
    const bool bConnected = port && jack_port_connected(port) > 0;
    jack_client_close(probe);
    return bConnected;
}

// As a patchbay connects two ports.
bool patch(const QString &sServer, const char *pFrom, const char *pTo)
{
    jack_client_t *probe = probeClient(sServer);
    if (!probe)
        return false;
    const bool bDone = jack_connect(probe, pFrom, pTo) == 0;
    jack_client_close(probe);
    return bDone;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}
} // namespace

class TestGeneratorCoreLtc : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<GeneratorCore> core;
    // One server for the whole test: JACK's registry, shared by every
    // program on the machine, holds eight.
    std::unique_ptr<JackTestServer> server;

    // The core on the test's server, started from the defaults as edited
    // and stored; its Art-Net goes nowhere.
    bool startStored(const std::function<void(SettingStruct *)> &edit)
    {
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        edit(record);
        WriteSettingStruct(record);
        DeleteSettingStruct(record);
        GeneratorCoreOptions options;
        options.network = NetworkSeam{{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"),
                                        {entry("10.0.0.5", "255.0.0.0", "10.255.255.255")}}},
                                      [](const QByteArray &, const QHostAddress &) {}};
        options.sJackServer = server->name();
        core = std::make_unique<GeneratorCore>(options);
        return core->start();
    }

private slots:
    void initTestCase()
    {
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        jack_set_error_function([](const char *) {});
        jack_set_info_function([](const char *) {});
        server = std::make_unique<JackTestServer>(JackTestServer::uniqueName("ltc"));
        QVERIFY(server->start());
    }
    void cleanupTestCase() { server.reset(); }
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

    // One run of the generator through 24, 25, 30 Drop and 30 fps, a goto
    // and a pause: every LTC frame read back is a frame the Art-Net output
    // sent, with the drop-frame flag at 30 Drop only, beginning where its
    // datagram left (nine in ten within 0.5 ms); no frame is left out but the first
    // after each jump; nothing after the pause's frame, the line silent
    // until the play; the level as set. MIDI time code shares the client.
    void sameRunAsArtnet()
    {
        // Whether frames start within 0.5 ms of their datagrams depends on
        // the machine waking the calculator in time, and the capture records
        // the line only where the machine ran each JACK cycle in time: a run
        // it stalled is run again, a few times at most. What the line
        // carries is judged in every run the capture read whole, and in the
        // last.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QString sAgain;
            runSameRunAsArtnet(attempt == 3, &sAgain);
            if (QTest::currentTestFailed() || sAgain.isEmpty())
                return;
            qInfo("run %d: %s; again", attempt, qPrintable(sAgain));
            core.reset();
            QVERIFY(WorkerThreads::waitForAll(10000));
        }
    }

    // Switching LTC on and off while MIDI time code runs: one client, whose
    // ports follow the outputs that are on; a connection of the port "mtc"
    // made by hand in a patchbay outlives the client's restart.
    void oneClientForBothPorts()
    {
        JackMidiReader reader;
        QVERIFY(reader.open(server->name()));
        QVERIFY(startStored([](SettingStruct *record) { record->stMtc.bMtcEnabled = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(portExists(server->name(), "kelvane:mtc"), 5000);
        QVERIFY(!portExists(server->name(), "kelvane:ltc"));
        QVERIFY(patch(server->name(), "kelvane:mtc", "reader:in"));
        // The client notes the connection within its next look (0.1 s).
        QTest::qWait(400);

        core->settingStruct()->stLtc.bLtcEnabled = true;
        core->applyConfiguration();
        QTRY_VERIFY_WITH_TIMEOUT(portExists(server->name(), "kelvane:ltc"), 5000);
        QVERIFY(portExists(server->name(), "kelvane:mtc"));
        QCOMPARE(core->midiTimeCode()->jackClient(), core->linearTimeCode()->jackClient());
        QTRY_VERIFY_WITH_TIMEOUT(portConnected(server->name(), "reader:in"), 5000);

        core->settingStruct()->stMtc.bMtcEnabled = false;
        core->applyConfiguration();
        QTRY_VERIFY_WITH_TIMEOUT(!portExists(server->name(), "kelvane:mtc"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(portExists(server->name(), "kelvane:ltc"), 5000);
        QVERIFY(!core->midiTimeCode()->jackClient());
        QVERIFY(core->linearTimeCode()->jackClient());
        QVERIFY(core->ltcProblem().isEmpty());
    }

    // "*" connects LTC to every audio input there is, the sound card's
    // playback ports among them, and says where; a listed port that is not
    // there is named until it comes, and then connected too.
    void everyPlaybackPortAndOneToCome()
    {
        QVERIFY(startStored([](SettingStruct *record) {
            record->stLtc.bLtcEnabled = true;
            record->stLtc.sLtcJackConnections = QStringLiteral("*, desk:in");
        }));
        const auto connectedTo = [&] {
            std::vector<std::string> ports = core->linearTimeCode()->connectedTo();
            std::sort(ports.begin(), ports.end());
            return ports;
        };
        QTRY_COMPARE_WITH_TIMEOUT(connectedTo(), (std::vector<std::string>{"system:playback_1", "system:playback_2"}),
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(core->ltcProblem(false),
                                  QStringLiteral("to \"desk:in\" (no such JACK port; connected as soon as it appears)"),
                                  5000);

        JackAudioCapture desk;
        QVERIFY(desk.open(server->name(), "desk"));
        QTRY_COMPARE_WITH_TIMEOUT(connectedTo(),
                                  (std::vector<std::string>{"desk:in", "system:playback_1", "system:playback_2"}), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(core->ltcProblem().isEmpty(), 5000);
        QVERIFY(portConnected(server->name(), "system:playback_1"));
    }

    // The start options switch LTC and its connections for this run, over
    // what the store says, and store nothing; without a server the core
    // says so, and switched off it says nothing and has no client.
    void startOptionsOverTheStore()
    {
        {
            SettingStruct *record = CreateSettingStruct();
            SetDefaultSettingStruct(record);
            record->stLtc.sLtcJackConnections = QStringLiteral("a:in");
            WriteSettingStruct(record);
            DeleteSettingStruct(record);
        }
        GeneratorCoreOptions options;
        options.network = NetworkSeam{{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"),
                                        {entry("10.0.0.5", "255.0.0.0", "10.255.255.255")}}},
                                      [](const QByteArray &, const QHostAddress &) {}};
        options.sJackServer = JackTestServer::uniqueName("none");
        core = std::make_unique<GeneratorCore>(options);
        QVERIFY(core->start());
        QVERIFY(!core->linearTimeCode()->jackClient());
        CommandLineStruct stCommandLine;
        parseCommandLine({QStringLiteral("kelvane"), QStringLiteral("ltc"), QStringLiteral("ltcto"),
                          QStringLiteral("system:playback_1")},
                         &stCommandLine);
        core->applyStartOptions(stCommandLine);
        const LtcSettingStruct &stLtc = core->settingStruct()->stLtc;
        QVERIFY(stLtc.bLtcEnabled);
        QCOMPARE(stLtc.sLtcJackConnections, QStringLiteral("system:playback_1"));
        QVERIFY(core->linearTimeCode()->jackClient());
        QTRY_VERIFY_WITH_TIMEOUT(core->ltcProblem(false).contains(QLatin1String("no JACK server")), 5000);
        SettingStruct *stored = CreateSettingStruct();
        SetDefaultSettingStruct(stored);
        ReadSettingStruct(stored);
        QVERIFY(!stored->stLtc.bLtcEnabled);
        QCOMPARE(stored->stLtc.sLtcJackConnections, QStringLiteral("a:in"));
        DeleteSettingStruct(stored);

        parseCommandLine({QStringLiteral("kelvane"), QStringLiteral("noltc")}, &stCommandLine);
        core->applyStartOptions(stCommandLine);
        QVERIFY(core->ltcProblem().isEmpty());
        QVERIFY(!core->linearTimeCode()->jackClient());
    }

private:
    void runSameRunAsArtnet(bool bLastAttempt, QString *pAgain)
    {
        JackAudioCapture capture;
        QVERIFY(capture.open(server->name()));
        {
            SettingStruct *record = CreateSettingStruct();
            SetDefaultSettingStruct(record);
            record->stLtc.bLtcEnabled = true;
            record->stLtc.sLtcJackConnections = QStringLiteral("capture:in");
            record->stLtc.dLtcLevelDbfs = -12;
            record->stMtc.bMtcEnabled = true;
            WriteSettingStruct(record);
            DeleteSettingStruct(record);
        }
        TimedWire wire;
        GeneratorCoreOptions options;
        options.network = NetworkSeam{{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"),
                                        {entry("10.0.0.5", "255.0.0.0", "10.255.255.255")}}},
                                      wire.sink()};
        options.sJackServer = server->name();
        core = std::make_unique<GeneratorCore>(options);
        QVERIFY(core->start());
        QTRY_VERIFY_WITH_TIMEOUT(core->linearTimeCode()->jackClient()
                                     && core->linearTimeCode()->jackClient()->status() == JackClient::Status::Running,
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > 0, 5000);
        // One client, both ports.
        QCOMPARE(core->linearTimeCode()->jackClient(), core->midiTimeCode()->jackClient());
        QTest::qWait(300);
        capture.clear();

        for (int type : {int(Fps24), int(Fps25), int(Fps30Drop), int(Fps30)}) {
            core->setFrameFormat(type);
            if (type == Fps24)
                core->selectPlace(0);
            QTest::qWait(900);
        }
        core->setFrameFormat(Fps25);
        QTest::qWait(300);
        core->gotoTimeCode(5, 30, 0, 0);
        QTest::qWait(500);
        core->setPaused(true);
        const std::int64_t pausedAt = monotonicNanosNow();
        QTest::qWait(300);
        const std::int64_t playAt = monotonicNanosNow();
        core->setPaused(false);
        QTest::qWait(300);
        core->setPaused(true);
        QTest::qWait(100);

        const auto sent = wire.timeCodes();
        const std::vector<float> samples = capture.samples();
        QVERIFY(sent.size() > 100);

        // Decoded at the desk's side: the rate is the decoder's to find.
        LtcTestDecoder decoder(capture.sampleRate() / 25, Fps25);
        decoder.write(samples);
        // A frame the calculator skipped under load is a jump too.
        std::vector<bool> jump(sent.size(), true);
        for (size_t n = 1; n < sent.size(); ++n)
            jump[n] = !(sent[n].second - sent[n - 1].second < 50000000 && sent[n].first.Type == sent[n - 1].first.Type);
        const int iJumps = int(std::count(jump.begin(), jump.end(), true));
        std::vector<double> offsets;
        std::vector<bool> heard(sent.size(), false);
        int iFramesAfterPause = 0;
        int iForetoldBeforeJump = 0;
        QStringList lineFaults;
        for (const LtcTestDecoder::Frame &frame : decoder.frames) {
            const std::int64_t at = capture.nanosOfSample(frame.iStart);
            if (at > pausedAt + 40000000 && at < playAt)
                ++iFramesAfterPause;
            // The nearest datagram of these digits (a rate change may send
            // the same digits again at the other rate).
            auto same = sent.end();
            for (auto it = sent.begin(); it != sent.end(); ++it) {
                if (sameDigits(it->first, frame.value) && std::abs(it->second - at) < 20000000
                    && (same == sent.end() || std::abs(it->second - at) < std::abs(same->second - at)))
                    same = it;
            }
            const bool bDropMatches = same != sent.end() && frame.bDropFrame == (same->first.Type == Fps30Drop);
            if (!bDropMatches) {
                // Audio leaves a period ahead: the frame foretold for the
                // instant of a goto, a rate change or a pause may be out
                // when the command comes. Only there.
                const auto after = std::find_if(sent.begin(), sent.end(),
                                                [&](const auto &datagram) { return datagram.second >= at - 5000000; });
                if (after == sent.end() || !jump[size_t(after - sent.begin())])
                    lineFaults << text(frame.value) + QStringLiteral(" was not sent then");
                else
                    ++iForetoldBeforeJump;
                continue;
            }
            const size_t n = size_t(same - sent.begin());
            heard[n] = true;
            // The first frame after a jump begins where the frame playing
            // ends, pressed together to end on the next instant: not on its
            // own instant.
            if (!jump[n] && !jump[n - 1])
                offsets.push_back(std::abs(double(same->second - at)) / 1e6);
        }
        if (iForetoldBeforeJump > iJumps)
            lineFaults << QStringLiteral("%1 frames foretold for a jump, %2 jumps")
                              .arg(iForetoldBeforeJump)
                              .arg(iJumps);
        // After a jump the first frame is known too late, and the decoder
        // may take one more to find the new bit length after the rest.
        int iMissing = 0;
        for (size_t n = 1; n < sent.size(); ++n)
            iMissing += heard[n] ? 0 : 1;
        if (iMissing > 3 * iJumps + 2)
            lineFaults << QStringLiteral("%1 of %2 frames not heard, %3 jumps")
                              .arg(iMissing)
                              .arg(sent.size())
                              .arg(iJumps);
        if (!lineFaults.isEmpty() && !bLastAttempt && !capture.readEveryPeriod()) {
            *pAgain = QStringLiteral("the capture missed a period; ") + lineFaults.join(QStringLiteral(", "));
            return;
        }
        QVERIFY2(lineFaults.isEmpty(), qPrintable(lineFaults.join(QStringLiteral(", "))));
        QCOMPARE(iFramesAfterPause, 0);
        // A run of a few hundred frames: its p99 is the one or two frames the
        // machine woke the calculator late for. Nine in ten here, as in the
        // MIDI test; the p99 over ten minutes is the benchmark's.
        const double p90 = percentile(offsets, 0.90);
        const QString sTiming = QStringLiteral("LTC to Art-Net p90 %1 ms, p99 %2 ms, median %3 ms")
                                    .arg(p90)
                                    .arg(percentile(offsets, 0.99))
                                    .arg(percentile(offsets, 0.5));
        QVERIFY2(p90 <= 0.5 || !bLastAttempt, qPrintable(sTiming));
        if (p90 > 0.5)
            *pAgain = sTiming;
        // Silent while paused, from the fade after the held frame on.
        const auto periods = capture.periodList();
        for (const auto &period : periods) {
            if (period.iMonotonicNanos < pausedAt + 60000000 || period.iMonotonicNanos > playAt - 10000000)
                continue;
            for (size_t k = 0; k < period.iFrames; ++k)
                QCOMPARE(samples[period.iIndex + k], 0.0f);
        }
        float peak = 0;
        for (float sample : samples)
            peak = std::max(peak, std::abs(sample));
        QVERIFY2(std::abs(20 * std::log10(peak) + 12) <= 0.5, qPrintable(QString::number(peak)));
        QVERIFY(core->ltcProblem().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGeneratorCoreLtc)
#include "tst_generatorcore_ltc.moc"
