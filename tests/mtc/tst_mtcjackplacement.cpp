#include "jack/JackClockReading.h"
#include "mtc/MtcJackOutput.h"

#include <QtTest>

#include <vector>

// Where the JACK MIDI output puts each queued message within a period, as
// JACK's cycle times and the clock offset map it, without a server.
class TestMtcJackPlacement : public QObject
{
    Q_OBJECT

private slots:
    void neverEarlyAcrossUnplaceablePeriods_data();
    void neverEarlyAcrossUnplaceablePeriods();
    void clockOffsetFromTheTightestReading();
};

namespace {

constexpr std::uint32_t Frames = 256;
constexpr double SampleRate = 48000;
constexpr std::int64_t PeriodNanos = std::int64_t(Frames * 1e9 / SampleRate);
constexpr std::int64_t SampleNanos = std::int64_t(1e9 / SampleRate);

struct Written
{
    std::int64_t iDueNanos = 0;
    std::int64_t iAtNanos = 0;
};

struct Rig
{
    MtcJackOutput output;
    std::vector<Written> written;
    const JackCycle *pCycle = nullptr;

    static bool write(void *pContext, std::uint32_t iOffset, const std::uint8_t *pBytes, std::size_t)
    {
        Rig &rig = *static_cast<Rig *>(pContext);
        // The message's first byte carries its index into the queue; the
        // line's own sample clock says when it plays.
        const double sample = double(rig.pCycle->iFirstFrame + iOffset);
        rig.written.push_back({std::int64_t(pBytes[0]), std::int64_t(sample * 1e9 / SampleRate)});
        return true;
    }
    void run(const JackCycle &cycle)
    {
        pCycle = &cycle;
        output.place(cycle, &Rig::write, this);
    }
};

JackCycle periodAt(int index)
{
    JackCycle cycle;
    cycle.iFrames = Frames;
    cycle.iFirstFrame = std::uint32_t(index) * Frames;
    cycle.iFirstUsecs = std::uint64_t(index * PeriodNanos / 1000);
    cycle.iNextUsecs = std::uint64_t((index + 1) * PeriodNanos / 1000);
    cycle.bTimesValid = true;
    return cycle;
}

} // namespace

void TestMtcJackPlacement::neverEarlyAcrossUnplaceablePeriods_data()
{
    QTest::addColumn<int>("unplaceable");
    QTest::addColumn<bool>("bLateWake");
    QTest::newRow("every period with times") << -1 << false;
    QTest::newRow("a period without times") << 3 << false;
    // The driver woke 7 ms late: JACK starts the period at the wake and keeps
    // the next one where it was foretold, before it, yet calls them valid.
    QTest::newRow("a period of a late wake") << 3 << true;
}

void TestMtcJackPlacement::neverEarlyAcrossUnplaceablePeriods()
{
    QFETCH(int, unplaceable);
    QFETCH(bool, bLateWake);
    Rig rig;
    // Quarter frames at 30 fps, queued ahead as the calculator does.
    const std::int64_t quarterNanos = 1000000000 / 120;
    std::vector<std::int64_t> due;
    for (int i = 0; i < 8; ++i) {
        due.push_back(PeriodNanos / 3 + i * quarterNanos);
        const std::uint8_t bytes[2] = {std::uint8_t(i), 0};
        QVERIFY(rig.output.send(MidiEvent::of(due.back(), bytes, 2)));
    }
    const int periods = int(due.back() / PeriodNanos) + 2;
    for (int p = 0; p < periods; ++p) {
        JackCycle cycle = periodAt(p);
        if (p == unplaceable) {
            if (bLateWake)
                cycle.iFirstUsecs = cycle.iNextUsecs + 7000 - std::uint64_t(PeriodNanos / 1000);
            else
                cycle.bTimesValid = false;
        }
        rig.run(cycle);
        // What a period writes lies in it: nothing early.
        for (const Written &w : rig.written)
            QVERIFY2(w.iAtNanos + SampleNanos >= due[size_t(w.iDueNanos)],
                     qPrintable(QStringLiteral("message %1 written %2 µs early in period %3")
                                    .arg(w.iDueNanos)
                                    .arg((due[size_t(w.iDueNanos)] - w.iAtNanos) / 1000)
                                    .arg(p)));
    }
    // Each once, in order; one due in the period without times goes a
    // period late, at the next one's first sample.
    QCOMPARE(rig.written.size(), due.size());
    for (size_t i = 0; i < due.size(); ++i)
        QCOMPARE(rig.written[i].iDueNanos, std::int64_t(i));
    const std::uint64_t late = rig.output.counters().iLate.load();
    const bool bOneDueThere = unplaceable >= 0
                              && std::any_of(due.begin(), due.end(), [&](std::int64_t d) {
                                     return d >= unplaceable * PeriodNanos && d < (unplaceable + 1) * PeriodNanos;
                                 });
    QCOMPARE(late, bOneDueThere ? 1u : 0u);
}

// The offset between the monotonic clock and JACK's comes from the tightest
// of a few readings: one whose thread was stopped between its reads would
// move every message placed by it.
void TestMtcJackPlacement::clockOffsetFromTheTightestReading()
{
    // JACK's clock reads 1,000,000.7 µs when the monotonic one reads 5 s.
    const std::int64_t trueOffset = 5000000000 - 1000000700;
    const auto reading = [](std::int64_t before, std::int64_t after) {
        // JACK's microseconds, cut, at the middle of the reading.
        const std::int64_t jackNanos = 1000000700 + (before + after) / 2 - 5000000000;
        return JackClockReading{before, std::uint64_t(jackNanos / 1000), after};
    };
    const JackClockReading readings[] = {
        reading(4999990000, 5000070000), // stopped 80 µs, JACK read late in it
        reading(4999999900, 5000000100),
        reading(4999999800, 5000000300),
    };
    // JACK was read 30 µs after the middle of the stopped one.
    JackClockReading stopped = readings[0];
    stopped.iJackUsecs += 30;
    const JackClockReading withStop[] = {stopped, readings[1], readings[2]};
    const JackClockReading &best = JackClockReading::tightest(withStop, 3);
    QCOMPARE(best.spreadNanos(), std::int64_t(200));
    QVERIFY2(std::abs(best.monotonicMinusJackNanos() - trueOffset) <= 500,
             qPrintable(QString::number(best.monotonicMinusJackNanos() - trueOffset)));
    QVERIFY(std::abs(stopped.monotonicMinusJackNanos() - trueOffset) > 20000);
    // Reading several times takes the tightest of them.
    int i = 0;
    const JackClockReading picked = JackClockReading::best([&] { return withStop[i++ % 3]; }, 3);
    QCOMPARE(picked.spreadNanos(), std::int64_t(200));
}

QTEST_GUILESS_MAIN(TestMtcJackPlacement)
#include "tst_mtcjackplacement.moc"
