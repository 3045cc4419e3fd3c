#include "MtcJackTestSupport.h"

#include <QtTest>

#include <cmath>
#include <condition_variable>
#include <mutex>

Q_DECLARE_METATYPE(TimeCode)

using Transport = TimeCodeSink::Transport;

namespace {
TimeCode code(int h, int m, int s, int f, int type)
{
    return TimeCode{quint8(f), quint8(s), quint8(m), quint8(h), quint8(type)};
}

constexpr double SampleNanos = 1e9 / JackTestServer::SampleRate;

} // namespace

class TestMtcJack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        tryRealtimeForThisThread();
        // libjack's notes on every server not (yet) there.
        jack_set_error_function([](const char *) {});
        jack_set_info_function([](const char *) {});
    }

    void quarterFramesFollowTheFrames_data()
    {
        QTest::addColumn<TimeCode>("start");
        QTest::newRow("24") << code(1, 0, 59, 20, Fps24);
        QTest::newRow("25") << code(1, 0, 59, 20, Fps25);
        QTest::newRow("29.97 drop") << code(1, 0, 59, 20, Fps30Drop);
        QTest::newRow("30") << code(1, 0, 59, 20, Fps30);
    }

    // What a receiver patched to the port reads: the sequences carry the
    // values fed in, pieces in order, a quarter of a frame apart to the
    // sample, and each frame's first piece at the frame's own instant.
    void quarterFramesFollowTheFrames()
    {
        QFETCH(TimeCode, start);
        // Placement to the sample can only be judged where the machine let
        // the feeding thread and the server keep time: a run it stalled is
        // run again, a few times at most.
        std::unique_ptr<MtcJackRig> rigOfRun;
        std::unique_ptr<MtcSink> sinkOfRun;
        std::unique_ptr<FrameFeed> feedOfRun;
        for (int attempt = 1;; ++attempt) {
            rigOfRun = std::make_unique<MtcJackRig>();
            QVERIFY(rigOfRun->server.start());
            QVERIFY(rigOfRun->reader.open(rigOfRun->server.name()));
            rigOfRun->createClient();
            QVERIFY(waitUntil([&] { return rigOfRun->readerConnected(); }));

            sinkOfRun = std::make_unique<MtcSink>(rigOfRun->output);
            feedOfRun = std::make_unique<FrameFeed>(
                FrameFeed{*sinkOfRun, FrameFeed::tickOf(start, monotonicNanosNow() + 20000000), {}});
            sinkOfRun->transport(Transport::Started, feedOfRun->tick);
            feedOfRun->frames(20);
            QVERIFY(waitUntil([&] { return rigOfRun->reader.count() >= 80; }, 2000));
            QThread::msleep(50);
            const bool bDisturbed = feedOfRun->iWorstWakeNanos > 1000000 || rigOfRun->reader.xruns() > 0;
            if (!bDisturbed || attempt == 4)
                break;
            qInfo("run %d disturbed by the machine (woke %lld us late, %d xruns); again", attempt,
                  static_cast<long long>(feedOfRun->iWorstWakeNanos / 1000), rigOfRun->reader.xruns());
            sinkOfRun.reset();
            rigOfRun.reset();
        }
        MtcJackRig &rig = *rigOfRun;
        FrameFeed &feed = *feedOfRun;

        const auto events = rig.reader.events();
        const MidiOutputCounters &counters = rig.output.counters();
        QVERIFY2(counters.iDroppedFull.load() + counters.iDroppedLate.load() == 0,
                 qPrintable(QStringLiteral("%1 dropped full, %2 too late")
                                .arg(counters.iDroppedFull.load())
                                .arg(counters.iDroppedLate.load())));
        // Every piece fed, the next frame's first piece ahead of it too.
        QCOMPARE(int(events.size()), 20 * 4 + 1);
        for (size_t i = 0; i < events.size(); ++i) {
            QVERIFY2(isQuarterFrame(events[i]), qPrintable(QString::number(i)));
            QCOMPARE(int(events[i].bytes[1] >> 4), int(i % 8));
            if (i % 8 == 7) {
                std::uint8_t data[8];
                for (int k = 0; k < 8; ++k)
                    data[k] = events[i - 7 + k].bytes[1];
                TimeCode decoded;
                QVERIFY(MtcEncoder::decodeSequence(data, &decoded));
                QCOMPARE(decoded, feed.sent[i / 4 - 1].first);
            }
        }
        // Only the very first piece cannot be known ahead and may come late.
        QVERIFY(rig.output.counters().iLate.load() <= 1);
        // Each piece at its instant: a quarter of a frame after the last, the
        // first of each frame at the frame's instant. Placed to the nearest
        // sample; JACK's frame-time mapping moves by a fraction of a sample
        // from period to period, and the reading side cuts microseconds.
        const std::int64_t frameLength = feed.sent[1].second - feed.sent[0].second;
        for (size_t i = 1; i < events.size(); ++i) {
            const size_t n = i / 4;
            const std::int64_t frameDue = n < feed.sent.size() ? feed.sent[n].second : feed.tick.iDueNanos;
            const std::int64_t error = events[i].iMonotonicNanos - (frameDue + frameLength * std::int64_t(i % 4) / 4);
            QVERIFY2(std::abs(double(error)) <= SampleNanos + 2000,
                     qPrintable(QStringLiteral("piece %1: %2 ns off its instant").arg(i).arg(error)));
        }
    }

    // A locate between two frames: the old run's pieces end there, a full
    // frame with the new value comes at its instant, and a sequence starts
    // from piece 0; a pause ends the pieces at once and sends one full frame
    // with the held value; nothing while paused; play goes on from piece 0.
    void locateAndPause()
    {
        MtcJackRig rig;
        QVERIFY(rig.server.start());
        QVERIFY(rig.reader.open(rig.server.name()));
        rig.createClient();
        QVERIFY(waitUntil([&] { return rig.readerConnected(); }));

        MtcSink sink(rig.output);
        const std::int64_t frame = 40000000;
        FrameFeed feed{sink, FrameFeed::tickOf(code(1, 0, 0, 0, Fps25), monotonicNanosNow() + 20000000), {}};
        sink.transport(Transport::Started, feed.tick);
        feed.frames(7);

        const std::int64_t locateAt = feed.tick.iDueNanos - frame * 3 / 8;
        const TimeCode located = code(2, 30, 0, 0, Fps25);
        sleepUntilMonotonic(locateAt);
        feed.tick = FrameFeed::tickOf(located, locateAt);
        sink.transport(Transport::Located, feed.tick);
        feed.frames(6);

        const TimeCode held = feed.sent.back().first;
        const std::int64_t pauseAt = feed.sent.back().second + frame * 3 / 8;
        sleepUntilMonotonic(pauseAt);
        sink.transport(Transport::Paused, FrameFeed::tickOf(held, pauseAt));
        QThread::msleep(200);
        const size_t iBeforePlay = rig.reader.count();

        const std::int64_t playAt = monotonicNanosNow() + 10000000;
        sleepUntilMonotonic(playAt);
        feed.tick = FrameFeed::tickOf(held, playAt);
        sink.transport(Transport::Started, feed.tick);
        feed.frames(3);
        QThread::msleep(100);

        const auto events = rig.reader.events();
        std::vector<size_t> fullFrames;
        for (size_t i = 0; i < events.size(); ++i) {
            if (!isQuarterFrame(events[i]))
                fullFrames.push_back(i);
        }
        QCOMPARE(int(fullFrames.size()), 2);
        const auto &locate = events[fullFrames[0]];
        const auto &pause = events[fullFrames[1]];
        TimeCode decoded;
        QVERIFY(MtcEncoder::decodeFullFrame(locate.bytes, locate.iSize, &decoded));
        QCOMPARE(decoded, located);
        QVERIFY(MtcEncoder::decodeFullFrame(pause.bytes, pause.iSize, &decoded));
        QCOMPARE(decoded, held);
        // Each goes out at its instant or, said only then, in the next period.
        const std::int64_t period = std::int64_t(JackTestServer::Period) * 1000000000 / JackTestServer::SampleRate;
        QVERIFY(locate.iMonotonicNanos >= locateAt - 100000 && locate.iMonotonicNanos <= locateAt + 2 * period + 2000000);
        QVERIFY(pause.iMonotonicNanos >= pauseAt - 100000 && pause.iMonotonicNanos <= pauseAt + 2 * period + 2000000);

        for (size_t i = 0; i < fullFrames[0]; ++i)
            QVERIFY(events[i].iMonotonicNanos < locateAt);
        // After the locate: the new sequence, from its first piece.
        QCOMPARE(events[fullFrames[0] + 1].bytes[1], MtcEncoder::quarterFrameData(located, 0));
        std::uint8_t data[8];
        for (int k = 0; k < 8; ++k)
            data[k] = events[fullFrames[0] + 1 + k].bytes[1];
        QVERIFY(MtcEncoder::decodeSequence(data, &decoded));
        QCOMPARE(decoded, located);
        // No piece after the pause; nothing at all while paused.
        for (size_t i = fullFrames[0] + 1; i < fullFrames[1]; ++i)
            QVERIFY(events[i].iMonotonicNanos < pauseAt);
        QCOMPARE(size_t(fullFrames[1] + 1), iBeforePlay);
        // Play again: a new sequence from the held value.
        QVERIFY(events.size() > iBeforePlay);
        QCOMPARE(events[iBeforePlay].bytes[1], MtcEncoder::quarterFrameData(held, 0));
        QVERIFY(events[iBeforePlay].iMonotonicNanos >= playAt - 100000);
    }

    // No server at start, then one; the server crashing and coming back;
    // the sink never waits meanwhile, and what waited through it is dropped
    // instead of sent late. Listed connections (a pattern here) and one made
    // by hand come back with the server.
    void serverMissingGoneAndBack()
    {
        MtcJackRig rig;
        rig.createClient({"read?r:*"});
        QVERIFY(waitUntil([&] { return rig.status() == JackClient::Status::ServerMissing; }, 3000));

        MtcSink sink(rig.output);
        const std::int64_t frame = 33333334;
        FrameFeed feed{sink, FrameFeed::tickOf(code(0, 0, 0, 0, Fps30), monotonicNanosNow()), {}};
        sink.transport(Transport::Started, feed.tick);
        feed.frames(80); // more than the ring holds
        QCOMPARE(feed.iOverran, 0);
        QVERIFY(rig.output.counters().iDroppedFull.load() > 0);

        QVERIFY(rig.server.start());
        QVERIFY(rig.reader.open(rig.server.name()));
        QVERIFY(waitUntil([&] { return rig.status() == JackClient::Status::Running; }, 3000));
        QVERIFY(waitUntil([&] { return rig.readerConnected(); }));
        JackMidiReader other;
        QVERIFY(other.open(rig.server.name(), "other"));
        QVERIFY(connectByHand(rig.server.name(), "kelvane:mtc", "other:in"));

        const std::int64_t resumedAt = monotonicNanosNow() + 10000000;
        feed.jumpTo(resumedAt);
        feed.frames(6);
        QThread::msleep(60);
        QVERIFY(rig.reader.count() >= 20);
        for (const auto &event : rig.reader.events())
            QVERIFY2(event.iMonotonicNanos >= resumedAt - frame, "a message from before the server came");
        QVERIFY(rig.output.counters().iDroppedLate.load() > 0);

        rig.server.crash();
        QVERIFY(waitUntil([&] { return rig.status() == JackClient::Status::ServerGone; }, 3000));
        feed.jumpTo(monotonicNanosNow());
        feed.frames(10);
        QCOMPARE(feed.iOverran, 0);

        rig.reader.abandon();
        other.abandon();
        QVERIFY(rig.server.start()); // same name
        QVERIFY(rig.reader.open(rig.server.name()));
        QVERIFY(other.open(rig.server.name(), "other"));
        QVERIFY(waitUntil([&] { return rig.status() == JackClient::Status::Running; }, 3000));
        QVERIFY(waitUntil([&] { return rig.readerConnected(); }));
        QVERIFY(waitUntil([&] { return rig.readerConnected("other:in"); }));
        feed.jumpTo(monotonicNanosNow() + 10000000);
        feed.frames(4);
        QVERIFY(waitUntil([&] { return rig.reader.count() >= 12 && other.count() >= 12; }, 1000));
    }

    // After its server went away the client is let go, not closed: libjack's
    // close may then wait forever, holding a lock that the next client's
    // open waits for. The server is said gone, the client comes back to the
    // server started again, with its connection, and closes that one alone.
    void clientOfAGoneServerIsNotClosed()
    {
        MtcJackRig rig;
        auto closes = std::make_shared<std::atomic<int>>(0);
        QVERIFY(rig.server.start());
        QVERIFY(rig.reader.open(rig.server.name()));
        JackClient::Options options;
        options.sServerName = rig.server.name().toStdString();
        options.retryInterval = std::chrono::milliseconds(100);
        options.closeClient = [closes](jack_client_t *pClient) {
            ++*closes;
            return jack_client_close(pClient);
        };
        rig.client = std::make_unique<JackClient>(options);
        rig.client->addUser(&rig.output);
        rig.client->setConnections(MtcJackOutput::PortName, {"reader:in"});
        rig.client->start();
        QVERIFY(waitUntil([&] { return rig.readerConnected(); }));

        rig.server.crash();
        QVERIFY(waitUntil([&] { return rig.status() == JackClient::Status::ServerGone; }));
        rig.reader.abandon();
        QVERIFY(rig.server.start());
        QVERIFY(rig.reader.open(rig.server.name()));
        QVERIFY(waitUntil([&] { return rig.status() == JackClient::Status::Running; }));
        QVERIFY(waitUntil([&] { return rig.readerConnected(); }));
        const std::uint64_t iCycles = rig.client->cycles();
        QVERIFY(waitUntil([&] { return rig.client->cycles() > iCycles; }));
        QCOMPARE(closes->load(), 0);

        rig.client.reset();
        QCOMPARE(closes->load(), 1);
    }

    // Listed ports that are not there, and one connected by hand that went
    // away, cost nothing while another client's ports come and go: no name
    // is tried until a port of that name is registered (or renamed to it),
    // and then it is connected at once (the server complains of every
    // connection to a port it does not know). The missing ones are named.
    void portsAreConnectedWhenTheyAppear()
    {
        MtcJackRig rig;
        QVERIFY(rig.server.start());
        std::vector<std::string> listed;
        for (int i = 0; i < 1000; ++i)
            listed.push_back("absent:in_" + std::to_string(i));
        listed.push_back("reader:in");
        listed.push_back("churn:marker");
        listed.push_back("churn:renamed");
        rig.createClient(listed);
        const auto missing = [&] { return rig.client->portState(MtcJackOutput::PortName).missing; };
        QVERIFY(waitUntil([&] { return missing() == listed; }));
        JackMidiReader other;
        QVERIFY(other.open(rig.server.name(), "other"));
        QVERIFY(connectByHand(rig.server.name(), "kelvane:mtc", "other:in"));
        QVERIFY(waitUntil([&] { return rig.client->rememberedConnections()[MtcJackOutput::PortName].count("other:in"); }));
        other.close();

        JackPortChurn churn;
        QVERIFY(churn.open(rig.server.name()));
        for (int i = 0; i < 20; ++i) {
            QVERIFY(churn.churn());
            QThread::msleep(10);
        }
        // In the order they came: the churn's ports were heard of before.
        QVERIFY(rig.reader.open(rig.server.name()));
        QVERIFY(waitUntil([&] { return rig.readerConnected(); }));
        QVERIFY(other.open(rig.server.name(), "other"));
        QVERIFY(waitUntil([&] { return rig.readerConnected("other:in"); }));
        // Renamed once the client has heard of it (a port after it was).
        QVERIFY(churn.add("first"));
        QVERIFY(churn.add("marker"));
        QVERIFY(waitUntil([&] { return rig.readerConnected("churn:marker"); }));
        QVERIFY(churn.rename("first", "renamed"));
        QVERIFY(waitUntil([&] { return rig.readerConnected("churn:renamed"); }));
        QCOMPARE(rig.server.logLinesWith("Unknown destination port"), 0);
        listed.resize(1000);
        QVERIFY(waitUntil([&] { return missing() == listed; }));
        std::vector<std::string> connectedTo = rig.client->portState(MtcJackOutput::PortName).connectedTo;
        std::sort(connectedTo.begin(), connectedTo.end());
        QCOMPARE(connectedTo, (std::vector<std::string>{"churn:marker", "churn:renamed", "other:in", "reader:in"}));
    }

    // A reader that stops keeping up holds neither the sink nor, once it
    // reads again, the output.
    void stalledReader()
    {
        MtcJackRig rig;
        QVERIFY(rig.server.start());
        QVERIFY(rig.reader.open(rig.server.name()));
        rig.createClient();
        QVERIFY(waitUntil([&] { return rig.readerConnected(); }));
        MtcSink sink(rig.output);
        FrameFeed feed{sink, FrameFeed::tickOf(code(0, 0, 0, 0, Fps25), monotonicNanosNow() + 10000000), {}};
        sink.transport(Transport::Started, feed.tick);
        rig.reader.stall(30);
        feed.frames(25);
        QCOMPARE(feed.iOverran, 0);
        rig.reader.stall(0);
        QThread::msleep(300);
        rig.reader.clear();
        feed.jumpTo(monotonicNanosNow() + 10000000);
        feed.frames(5);
        QVERIFY(waitUntil([&] { return rig.reader.count() >= 16; }, 1000));
        QVERIFY(rig.readerConnected());
        QCOMPARE(rig.status(), JackClient::Status::Running);
    }
};

QTEST_GUILESS_MAIN(TestMtcJack)
#include "tst_mtcjack.moc"
