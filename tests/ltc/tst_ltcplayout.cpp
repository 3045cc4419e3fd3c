// The LTC line as the calculator's frames and JACK's periods make it, on a
// simulated clock: read back by libltc's decoder, each frame at its instant,
// a locate at the next frame boundary, a pause without a cut frame or a
// click.
#include "LtcSimulation.h"

#include <QtTest>

Q_DECLARE_METATYPE(TimeCode)

using Transport = TimeCodeSink::Transport;

namespace {
TimeCode code(int h, int m, int s, int f, int type)
{
    return TimeCode{quint8(f), quint8(s), quint8(m), quint8(h), quint8(type)};
}

QString text(const TimeCode &value)
{
    return QStringLiteral("%1:%2:%3:%4").arg(value.Hour).arg(value.Minute).arg(value.Seconds).arg(value.Frame);
}

// The frames' values and how far each starts from its instant, in samples.
struct Reading
{
    std::vector<TimeCode> values;
    std::vector<double> offsets;
};

Reading read(const LtcSimulation &sim, int type)
{
    Reading reading;
    for (const LtcTestDecoder::Frame &frame : sim.decode(type)) {
        reading.values.push_back(frame.value);
        const std::int64_t due = sim.dueOf(frame.value);
        reading.offsets.push_back(due < 0 ? 1e9 : double(frame.iStart) - sim.sampleOf(due));
    }
    return reading;
}

// Where the line crosses zero (between two samples, linearly) nearest
// around, within reach samples either way; -1 for nowhere.
double edgeNear(const std::vector<float> &line, std::int64_t around, int reach)
{
    double best = -1;
    for (std::int64_t i = std::max<std::int64_t>(1, around - reach);
         i <= around + reach && i < std::int64_t(line.size()); ++i) {
        const float before = line[size_t(i - 1)], after = line[size_t(i)];
        if ((before < 0) == (after < 0))
            continue;
        const double crossing = double(i - 1) + double(before) / double(before - after);
        if (best < 0 || std::abs(crossing - double(around)) < std::abs(best - double(around)))
            best = crossing;
    }
    return best;
}

// Samples from..to of the line move by no more than this from one to the next.
float steepest(const std::vector<float> &line, size_t from, size_t to)
{
    float most = 0;
    for (size_t i = from + 1; i < to && i < line.size(); ++i)
        most = std::max(most, std::abs(line[i] - line[i - 1]));
    return most;
}
} // namespace

class TestLtcPlayout : public QObject
{
    Q_OBJECT

private slots:
    void framesAtTheirInstants_data()
    {
        QTest::addColumn<TimeCode>("start");
        QTest::addColumn<double>("sampleRate");
        QTest::addColumn<int>("period");
        QTest::newRow("24") << code(10, 0, 59, 10, Fps24) << 48000.0 << 128;
        QTest::newRow("25") << code(10, 0, 59, 10, Fps25) << 48000.0 << 128;
        QTest::newRow("30 drop") << code(10, 0, 59, 10, Fps30Drop) << 48000.0 << 128;
        QTest::newRow("30") << code(10, 0, 59, 10, Fps30) << 48000.0 << 128;
        QTest::newRow("30 at 44.1k, long periods") << code(23, 59, 59, 10, Fps30) << 44100.0 << 1024;
        QTest::newRow("24 at 96k, periods longer than a frame") << code(0, 0, 0, 0, Fps24) << 96000.0 << 4096;
    }

    // From the second frame on (the first is known only at its own
    // instant, after its audio left), every frame the calculator gave is
    // read back in order, its first edge on its instant's sample.
    void framesAtTheirInstants()
    {
        QFETCH(TimeCode, start);
        QFETCH(double, sampleRate);
        QFETCH(int, period);
        LtcSimulation sim(sampleRate, period);
        const std::int64_t first = sim.nanosOf(1000.3);
        sim.frames(start, first, first + 2000000000);
        sim.runUntil(first + 2100000000);
        const Reading reading = read(sim, start.Type);

        // The decoder learns the bit length from the first frame it hears;
        // the frames foretold past the calculator's last go out too.
        QVERIFY(sim.sent.size() > 40);
        QVERIFY(!reading.values.empty());
        QVERIFY2(reading.values.front() == sim.sent[1].first || reading.values.front() == sim.sent[2].first,
                 qPrintable(text(reading.values.front())));
        size_t iWithDue = 0;
        for (size_t i = 0; i < reading.values.size(); ++i) {
            if (i > 0)
                QVERIFY2(reading.values[i] == calculatorNextFrame(reading.values[i - 1]),
                         qPrintable(text(reading.values[i]) + QStringLiteral(" after ") + text(reading.values[i - 1])));
            if (sim.dueOf(reading.values[i]) < 0)
                continue;
            ++iWithDue;
            QVERIFY2(std::abs(reading.offsets[i]) <= 3, qPrintable(QStringLiteral("%1 samples off").arg(reading.offsets[i])));
        }
        QVERIFY(iWithDue + 2 >= sim.sent.size());
        const LtcCounters &counters = sim.queue.counters();
        QCOMPARE(counters.iDroppedLate.load(), 0ull);
        QCOMPARE(counters.iDroppedFull.load(), 0ull);
        // The frames foretold past the last one are played too: the line
        // does not know the calculator stopped.
        QCOMPARE(counters.iStops.load(), 0ull);
    }

    // Every frame of a rate as long as every other: the rate's samples a
    // frame (written out; 1601.6 at 29.97 frames a second and 48 kHz), to
    // within the sample by which the encoder's edges move, and over the run
    // exactly that. libltc's decoder finds the frames; its frame start is
    // an estimate a few samples either way, so each frame is measured from
    // the line's edge nearest it (every bit cell begins with one, the
    // nearest other is half a bit away), where the line crosses zero
    // between two samples.
    void everyFrameHasTheSameLength_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("sampleRate");
        QTest::addColumn<double>("samples");
        QTest::newRow("24 at 48k") << int(Fps24) << 48000.0 << 2000.0;
        QTest::newRow("25 at 48k") << int(Fps25) << 48000.0 << 1920.0;
        QTest::newRow("30 drop at 48k") << int(Fps30Drop) << 48000.0 << 1601.6;
        QTest::newRow("30 at 48k") << int(Fps30) << 48000.0 << 1600.0;
        QTest::newRow("24 at 44.1k") << int(Fps24) << 44100.0 << 1837.5;
        QTest::newRow("30 drop at 44.1k") << int(Fps30Drop) << 44100.0 << 1471.47;
        QTest::newRow("30 at 44.1k") << int(Fps30) << 44100.0 << 1470.0;
    }

    void everyFrameHasTheSameLength()
    {
        QFETCH(int, type);
        QFETCH(double, sampleRate);
        QFETCH(double, samples);
        LtcSimulation sim(sampleRate, 256);
        const std::int64_t first = sim.nanosOf(700.4);
        sim.frames(code(10, 0, 59, 0, type), first, first + 3000000000);
        sim.runUntil(first + 3100000000);
        const std::vector<LtcTestDecoder::Frame> frames = sim.decode(type);
        QVERIFY(frames.size() > 60);
        std::vector<double> starts;
        for (const LtcTestDecoder::Frame &frame : frames) {
            const double edge = edgeNear(sim.out, frame.iStart, int(samples / 80 / 4));
            QVERIFY2(edge >= 0, qPrintable(QStringLiteral("no edge near %1").arg(frame.iStart)));
            starts.push_back(edge);
        }
        for (size_t i = 1; i < starts.size(); ++i) {
            const double length = starts[i] - starts[i - 1];
            QVERIFY2(std::abs(length - samples) <= 1.01,
                     qPrintable(QStringLiteral("%1 lasts %2 samples").arg(text(frames[i - 1].value)).arg(length)));
        }
        const double mean = (starts.back() - starts.front()) / double(starts.size() - 1);
        QVERIFY2(std::abs(mean - samples) <= 0.05, qPrintable(QString::number(mean)));
    }

    // A goto in the middle of a frame: that frame plays to its end, the
    // new frames begin at the first of their instants after it, each where
    // the calculator put it; nothing of the old run after the jump.
    void locateAtTheNextBoundary()
    {
        LtcSimulation sim;
        const std::int64_t first = sim.nanosOf(500);
        const std::int64_t locate = first + 1000000000 + 17000000; // 17 ms into a frame
        sim.frames(code(1, 0, 0, 0, Fps25), first, locate);
        sim.at(locate, [&] { sim.sinks.locate(); });
        sim.frames(code(2, 30, 0, 0, Fps25), locate, locate + 1000000000);
        sim.runUntil(locate + 1100000000);
        const Reading reading = read(sim, Fps25);

        const TimeCode lastOld = code(1, 0, 1, 0, Fps25); // began 23 ms before the goto
        const auto at = std::find(reading.values.begin(), reading.values.end(), lastOld);
        QVERIFY(at != reading.values.end());
        const size_t k = size_t(at - reading.values.begin());
        QVERIFY(k + 1 < reading.values.size());
        // The goto's own frame was known only at its instant; the next one
        // begins at its instant, 17 ms after the old frame's end.
        QCOMPARE(reading.values[k + 1], code(2, 30, 0, 1, Fps25));
        for (size_t i = 0; i < reading.values.size(); ++i) {
            if (sim.dueOf(reading.values[i]) >= 0)
                QVERIFY2(std::abs(reading.offsets[i]) <= 3, qPrintable(text(reading.values[i])));
        }
        for (size_t i = k + 2; i < reading.values.size(); ++i)
            QCOMPARE(reading.values[i], calculatorNextFrame(reading.values[i - 1]));
        // Every frame begun was played whole: the decoder read each but the
        // one it learnt on and the first after the gap (learning again).
        const LtcCounters &counters = sim.queue.counters();
        QVERIFY(counters.iCancelled.load() > 0);
        QCOMPARE(counters.iStops.load(), 1ull);
        QVERIFY(counters.iBegun.load() <= reading.values.size() + 2);
    }

    // A pause in the middle of a frame: the frame ends whole, the last bit
    // gets its closing edge, the line fades to silence without a step and
    // stays silent; play again goes on from the next frame boundary.
    void pauseEndsCleanly()
    {
        LtcSimulation sim;
        const std::int64_t first = sim.nanosOf(500);
        const std::int64_t pause = first + 800000000 + 30000000;
        sim.frames(code(1, 0, 0, 0, Fps25), first, pause);
        sim.at(pause, [&] { sim.sinks.hold(pause); });
        const std::int64_t play = pause + 500000000;
        sim.frames(code(1, 0, 0, 20, Fps25), play, play + 400000000);
        sim.runUntil(play + 500000000);
        const Reading reading = read(sim, Fps25);

        // The frame playing at the pause (0:0:0:20, from 0.8 s) is the last
        // before it, read whole.
        const auto held = std::find(reading.values.begin(), reading.values.end(), code(1, 0, 0, 20, Fps25));
        QVERIFY(held != reading.values.end());
        QVERIFY(held != reading.values.begin());
        QCOMPARE(*(held - 1), code(1, 0, 0, 19, Fps25));
        const size_t frameEnd = size_t(std::llround(sim.sampleOf(first + 840000000)));
        // Between the end of that frame and the play: one closing edge (a
        // full swing), the rest smooth, and silence from 6 ms on.
        const size_t playAt = size_t(sim.sampleOf(play));
        const float amplitude = float(LtcSignal{}.amplitude());
        QVERIFY(steepest(sim.out, frameEnd - 1, frameEnd + 2) > amplitude * 1.9f);
        QVERIFY2(steepest(sim.out, frameEnd + 2, playAt) < amplitude * 0.02f,
                 qPrintable(QString::number(steepest(sim.out, frameEnd + 2, playAt))));
        for (size_t i = frameEnd + size_t(sim.dSampleRate * 0.006); i < playAt + 100; ++i)
            QCOMPARE(sim.out[i], 0.0f);
        // After the play: from the frame after the one it began with on,
        // the decoder learning again on the first.
        QCOMPARE(reading.values.back().Seconds, quint8(1));
        const LtcCounters &counters = sim.queue.counters();
        QCOMPARE(counters.iStops.load(), 1ull);
        QCOMPARE(counters.iDroppedLate.load(), 0ull);
    }

    // JACK's clock jumps 3 ms ahead in the middle of a frame (its driver
    // woke late): the next frame begins at once, pressed together to end on
    // its successor's instant, and the line goes on without a break.
    void clockJumpAfterAStall()
    {
        LtcSimulation sim;
        const std::int64_t first = sim.nanosOf(500);
        sim.frames(code(1, 0, 0, 0, Fps25), first, first + 1000000000);
        sim.jumpAt = first + 400000000 + 10000000;
        sim.jumpNanos = 3000000;
        sim.runUntil(first + 1000000000);
        const Reading reading = read(sim, Fps25);
        QVERIFY(reading.values.size() >= 22);
        for (size_t i = 1; i < reading.values.size(); ++i)
            QCOMPARE(reading.values[i], calculatorNextFrame(reading.values[i - 1]));
        const LtcCounters &counters = sim.queue.counters();
        QCOMPARE(counters.iPressed.load(), 1ull);
        QCOMPARE(counters.iDroppedLate.load(), 0ull);
        QCOMPARE(counters.iStops.load(), 0ull);
        // After it, each frame on its instant as JACK's clock now maps it.
        for (size_t i = 0; i < reading.values.size(); ++i) {
            const std::int64_t due = sim.dueOf(reading.values[i]);
            if (due > sim.jumpAt + 50000000)
                QVERIFY2(std::abs(reading.offsets[i] + sim.dSampleRate * 0.003) <= 3,
                         qPrintable(QString::number(reading.offsets[i])));
        }
    }

    // Another level from the Settings window while the code runs: the
    // frame playing keeps its level, the next ones have the new one, and the
    // line reads on without a gap.
    void levelFromTheNextFrame()
    {
        LtcSimulation sim;
        const std::int64_t first = sim.nanosOf(500);
        sim.frames(code(1, 0, 0, 0, Fps25), first, first + 1000000000);
        const std::int64_t change = first + 500000000 + 20000000; // in the middle of a frame
        sim.at(change, [&] { sim.playout.setSignal(LtcSignal{-6, 40}); });
        sim.runUntil(first + 1000000000);
        const size_t changeAt = size_t(sim.sampleOf(change));
        const size_t nextFrame = size_t(std::llround(sim.sampleOf(first + 540000000)));
        const auto peakDbfs = [&](size_t from, size_t to) {
            float peak = 0;
            for (size_t i = from; i < to; ++i)
                peak = std::max(peak, std::abs(sim.out[i]));
            return 20 * std::log10(double(peak));
        };
        QVERIFY(std::abs(peakDbfs(size_t(sim.sampleOf(first + 40000000)), nextFrame) + 18) <= 0.5);
        QVERIFY(changeAt < nextFrame);
        QVERIFY(std::abs(peakDbfs(nextFrame, sim.out.size() - 2000) + 6) <= 0.5);
        const Reading reading = read(sim, Fps25);
        for (size_t i = 1; i < reading.values.size(); ++i)
            QCOMPARE(reading.values[i], calculatorNextFrame(reading.values[i - 1]));
        QVERIFY(reading.values.size() >= 22);
        QCOMPARE(sim.queue.counters().iStops.load(), 0ull);
    }

    // Periods without JACK's times begin no frame: a frame due in one is
    // dropped rather than placed anywhere; the line rests and goes on.
    void periodsWithoutTimes()
    {
        LtcSimulation sim;
        const std::int64_t first = sim.nanosOf(500);
        sim.frames(code(1, 0, 0, 0, Fps25), first, first + 2000000000);
        sim.invalidFrom = first + 500000000;
        sim.invalidTo = first + 600000000;
        sim.runUntil(first + 2000000000);
        const Reading reading = read(sim, Fps25);
        for (size_t i = 0; i < reading.values.size(); ++i) {
            if (sim.dueOf(reading.values[i]) >= 0)
                QVERIFY2(std::abs(reading.offsets[i]) <= 3, qPrintable(text(reading.values[i])));
        }
        QVERIFY(sim.queue.counters().iDroppedLate.load() >= 2);
        QVERIFY(reading.values.back().Seconds == 2 || reading.values.back().Frame >= 23);
    }

    // JACK's timer starting over after its driver woke late, in the period
    // where a frame ends: the period's next start lies before its own, and
    // places nothing. The frame due in it is dropped, not those queued
    // behind it; the line rests and goes on, each frame on its instant.
    void periodOfALateWake()
    {
        LtcSimulation sim;
        const std::int64_t first = sim.nanosOf(500);
        sim.frames(code(1, 0, 0, 0, Fps25), first, first + 1000000000);
        // The period in which the eleventh frame is due, woken 5 ms late.
        const double due = sim.sampleOf(first + 400000000);
        sim.lateWakeAt = sim.nanosOf(due - std::fmod(due, double(sim.iPeriod)));
        sim.lateWakeNanos = 5000000;
        sim.runUntil(first + 1000000000);
        const LtcCounters &counters = sim.queue.counters();
        QCOMPARE(counters.iDroppedLate.load(), 1ull);
        QCOMPARE(counters.iStops.load(), 1ull);
        const Reading reading = read(sim, Fps25);
        QVERIFY(reading.values.size() >= 21);
        for (size_t i = 0; i < reading.values.size(); ++i)
            QVERIFY2(std::abs(reading.offsets[i]) <= 3, qPrintable(text(reading.values[i])));
        QCOMPARE(reading.values.back(), code(1, 0, 0, 24, Fps25));
    }
};

QTEST_GUILESS_MAIN(TestLtcPlayout)
#include "tst_ltcplayout.moc"
