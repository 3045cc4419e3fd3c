// The LTC port on a JACK server of the test's own when things go wrong: no
// server at the start, the server crashing and coming back, a client that
// stops reading. The sink never waits; what waited through a gap is not
// played late; the connections come back with the server.
#include "JackAudioCapture.h"
#include "LtcTestDecoder.h"
#include "jack/JackClient.h"
#include "ltc/LtcJackOutput.h"
#include "ltc/LtcSink.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>

namespace {
bool waitUntil(const std::function<bool()> &condition, int iMillis = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > iMillis)
            return false;
        QThread::msleep(5);
    }
    return true;
}

void sleepUntilMonotonic(std::int64_t iNanos)
{
    timespec until{time_t(iNanos / 1000000000), long(iNanos % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// The calculator's side: each frame at its instant, from the first on.
struct FrameFeed
{
    LtcSink &sink;
    FrameTick tick;
    // Calls that took longer than a frame would allow.
    int iOverran = 0;

    // The frames go on from iDue, after a gap: a jump, as the calculator's
    // sinks tell it.
    void jumpTo(std::int64_t iDue)
    {
        tick = FrameTick{tick.value, tick.iIndex, iDue, tick.period};
        sink.transport(TimeCodeSink::Transport::Located, tick);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            sleepUntilMonotonic(tick.iDueNanos);
            // The call itself: a machine that wakes this thread late is no
            // sink that waits.
            const std::int64_t iCalled = monotonicNanosNow();
            sink.frame(tick);
            if (monotonicNanosNow() > iCalled + 20000000)
                ++iOverran;
            tick = tick.next();
        }
    }
};

// The label after value at 25 fps, counted by hand.
TimeCode after25(TimeCode value)
{
    if (++value.Frame == 25) {
        value.Frame = 0;
        if (++value.Seconds == 60) {
            value.Seconds = 0;
            ++value.Minute;
        }
    }
    return value;
}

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

bool connectByHand(const QString &sServer, const char *pFrom, const char *pTo)
{
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("patchbay", jack_options_t(JackNoStartServer | JackServerName), &status,
                                               sServer.toUtf8().constData());
    if (!patchbay)
        return false;
    const bool bDone = jack_connect(patchbay, pFrom, pTo) == 0;
    jack_client_close(patchbay);
    return bDone;
}

// The frames read from what the capture recorded since its last clear().
std::vector<LtcTestDecoder::Frame> decoded(const JackAudioCapture &capture)
{
    LtcTestDecoder decoder(capture.sampleRate() / 25, Fps25);
    decoder.write(capture.samples());
    return decoder.frames;
}

// Frames that follow each other, as many as were read.
bool inSequence(const std::vector<LtcTestDecoder::Frame> &frames)
{
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].value != after25(frames[i - 1].value))
            return false;
    }
    return true;
}

// Seconds:frame@first sample of each frame read.
QString listed(const std::vector<LtcTestDecoder::Frame> &frames)
{
    QStringList parts;
    for (const LtcTestDecoder::Frame &frame : frames)
        parts << QStringLiteral("%1:%2@%3").arg(frame.value.Seconds).arg(frame.value.Frame).arg(frame.iStart);
    return parts.join(QLatin1Char(' '));
}

// What is wrong with a line read after a gap: at least iAtLeast frames, in
// sequence, and (with pAfter) none from before that frame. Empty when whole.
QString lineFault(const std::vector<LtcTestDecoder::Frame> &frames, size_t iAtLeast, const TimeCode *pAfter = nullptr)
{
    QString sFault;
    if (frames.size() < iAtLeast)
        sFault = QStringLiteral("%1 frames read").arg(frames.size());
    else if (!inSequence(frames))
        sFault = QStringLiteral("not in sequence");
    else if (pAfter && !(frames.front().value.Seconds == pAfter->Seconds && frames.front().value.Frame > pAfter->Frame))
        sFault = QStringLiteral("a frame from before the gap");
    return sFault.isEmpty() ? sFault : sFault + QStringLiteral(": ") + listed(frames);
}
} // namespace

class TestLtcJack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        jack_set_error_function([](const char *) {});
        jack_set_info_function([](const char *) {});
    }

    // No server at the start, then one; the server crashing and coming back;
    // a reader that stalls. Throughout, the sink returns at once; after each
    // gap the line carries the frames of now, in sequence, to the listed
    // port (a pattern) and to one connected by hand.
    void serverMissingGoneBackAndStalledReader()
    {
        // What the captures read is the line only where the machine ran every
        // JACK cycle in time: a run whose line was read broken in a stretch
        // the machine disturbed is run again, a few times at most. A line
        // read broken in an undisturbed stretch, or in the last run, fails.
        for (int attempt = 1; attempt <= 4; ++attempt) {
            QString sDisturbed;
            runServerMissingGoneBackAndStalledReader(attempt == 4, &sDisturbed);
            if (QTest::currentTestFailed() || sDisturbed.isEmpty())
                return;
            qInfo("run %d: %s; again", attempt, qPrintable(sDisturbed));
        }
    }

private:
    // One run; *pDisturbed says why a line read broken is not judged.
    void runServerMissingGoneBackAndStalledReader(bool bLastAttempt, QString *pDisturbed)
    {
        // A line read broken by a capture the machine kept from reading every
        // period: the run is given up (unless it is the last), and why kept.
        const auto givenUp = [&](const char *pWhere, const QString &sFault,
                                 std::initializer_list<const JackAudioCapture *> captures) {
            if (sFault.isEmpty() || bLastAttempt)
                return false;
            for (const JackAudioCapture *pCapture : captures) {
                if (!pCapture->readEveryPeriod()) {
                    *pDisturbed =
                        QStringLiteral("%1, a capture missed a period; %2").arg(QLatin1String(pWhere), sFault);
                    return true;
                }
            }
            return false;
        };

        JackTestServer server(JackTestServer::uniqueName("ltc"));
        LtcJackOutput output;
        JackClient::Options options;
        options.sServerName = server.name().toStdString();
        options.retryInterval = std::chrono::milliseconds(100);
        JackClient client(options);
        client.addUser(&output);
        client.setConnections(LtcJackOutput::PortName, {"capt?re:*"});
        client.start();
        QVERIFY(waitUntil([&] { return client.status() == JackClient::Status::ServerMissing; }, 3000));

        LtcSink sink(output.queue());
        FrameFeed feed{sink, FrameTick{TimeCode{0, 0, 0, 1, Fps25}, 3600 * 25, monotonicNanosNow(), framePeriodOf(Fps25)}};
        sink.transport(TimeCodeSink::Transport::Located, feed.tick);
        sink.transport(TimeCodeSink::Transport::Started, feed.tick);
        feed.frames(30);
        QCOMPARE(feed.iOverran, 0);

        // The server comes: what waited for it is too old to play.
        QVERIFY(server.start());
        JackAudioCapture capture;
        QVERIFY(capture.open(server.name()));
        QVERIFY(waitUntil([&] { return client.status() == JackClient::Status::Running; }, 3000));
        QVERIFY(waitUntil([&] { return connected(server.name(), "capture:in"); }));
        JackAudioCapture other;
        QVERIFY(other.open(server.name(), "other"));
        QVERIFY(connectByHand(server.name(), "kelvane:ltc", "other:in"));
        capture.clear();
        const TimeCode resumed = feed.tick.value;
        feed.jumpTo(monotonicNanosNow() + 10000000);
        feed.frames(20);
        QThread::msleep(100);
        auto frames = decoded(capture);
        QString sFault = lineFault(frames, 16, &resumed);
        if (givenUp("after the server came", sFault, {&capture}))
            return;
        QVERIFY2(sFault.isEmpty(), qPrintable(sFault));
        QVERIFY(output.counters().iDroppedLate.load() > 0);

        // Crashed: the sink goes on without waiting; back, the line follows
        // the frames of now, to both ports.
        server.crash();
        QVERIFY(waitUntil([&] { return client.status() == JackClient::Status::ServerGone; }, 3000));
        feed.jumpTo(monotonicNanosNow() + 10000000);
        feed.frames(10);
        QCOMPARE(feed.iOverran, 0);
        capture.abandon();
        other.abandon();
        QVERIFY(server.start());
        QVERIFY(capture.open(server.name()));
        QVERIFY(other.open(server.name(), "other"));
        QVERIFY(waitUntil([&] { return client.status() == JackClient::Status::Running; }, 3000));
        QVERIFY(waitUntil([&] { return connected(server.name(), "capture:in"); }));
        QVERIFY(waitUntil([&] { return connected(server.name(), "other:in"); }));
        capture.clear();
        other.clear();
        feed.jumpTo(monotonicNanosNow() + 10000000);
        feed.frames(15);
        QThread::msleep(100);
        frames = decoded(capture);
        sFault = lineFault(frames, 10);
        if (sFault.isEmpty())
            sFault = lineFault(decoded(other), 10);
        if (givenUp("after the server came back", sFault, {&capture, &other}))
            return;
        QVERIFY2(sFault.isEmpty(), qPrintable(sFault));

        // A reader that holds up the server's cycle: the sink never waits,
        // and once it reads again the line is whole again.
        capture.stall(30);
        feed.jumpTo(monotonicNanosNow() + 10000000);
        feed.frames(25);
        QCOMPARE(feed.iOverran, 0);
        capture.stall(0);
        QThread::msleep(200);
        capture.clear();
        feed.jumpTo(monotonicNanosNow() + 10000000);
        feed.frames(15);
        QThread::msleep(100);
        frames = decoded(capture);
        sFault = lineFault(frames, 10);
        if (givenUp("after the reader stalled", sFault, {&capture}))
            return;
        QVERIFY2(sFault.isEmpty(), qPrintable(sFault));
        QCOMPARE(client.status(), JackClient::Status::Running);
        capture.close();
        other.close();
    }
};

QTEST_GUILESS_MAIN(TestLtcJack)
#include "tst_ltcjack.moc"
