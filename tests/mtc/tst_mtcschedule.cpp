#include "mtc/MtcEncoder.h"
#include "mtc/MtcSchedule.h"
#include "mtc/MtcSink.h"
#include "mtc/SwitchedMidiOutput.h"
#include "timecode/TimeCodeSinks.h"

#include <QtTest>

#include <vector>

Q_DECLARE_METATYPE(TimeCode)

using Transport = TimeCodeSink::Transport;

namespace {
TimeCode code(int h, int m, int s, int f, int type)
{
    return TimeCode{quint8(f), quint8(s), quint8(m), quint8(h), quint8(type)};
}

struct Sent
{
    MidiEvent event;
    bool bCancelBefore = false;
};

// Collects what a schedule hands out, in order, as an output would.
struct Recorder
{
    std::vector<Sent> sent;
    void take(const MtcSchedule::Batch &batch)
    {
        for (int i = 0; i < batch.iCount; ++i)
            sent.push_back(Sent{batch.events[i], i == 0 && batch.bCancelPending});
        if (batch.iCount == 0 && batch.bCancelPending)
            sent.push_back(Sent{MidiEvent{}, true});
    }
    int cancels() const
    {
        int n = 0;
        for (const Sent &s : sent)
            n += s.bCancelBefore;
        return n;
    }
};

// Takes every message, as an output with room does.
struct CollectingOutput : MidiOutput
{
    std::vector<MidiEvent> events;
    bool send(const MidiEvent &event) override
    {
        events.push_back(event);
        return true;
    }
    void cancelPending() override {}
};

bool isQuarterFrame(const MidiEvent &event)
{
    return event.iSize == 2 && event.bytes[0] == MtcEncoder::QuarterFrameStatus;
}

std::int64_t frameNanos(int type)
{
    std::int64_t nanos = 0;
    ::nominalNextFrame(code(0, 0, 0, 0, type), &nanos);
    return nanos;
}
} // namespace

class TestMtcSchedule : public QObject
{
    Q_OBJECT

private slots:
    void runningSequencesCarryTheirFirstFrame_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<TimeCode>("start");
        QTest::newRow("24") << int(Fps24) << code(10, 0, 58, 20, Fps24);
        QTest::newRow("25 (odd count: sequences cross seconds)") << int(Fps25) << code(10, 0, 58, 20, Fps25);
        QTest::newRow("30 drop across a dropping minute") << int(Fps30Drop) << code(10, 0, 59, 20, Fps30Drop);
        QTest::newRow("30 drop across a tenth minute") << int(Fps30Drop) << code(10, 9, 59, 20, Fps30Drop);
        QTest::newRow("30 across midnight") << int(Fps30) << code(23, 59, 59, 20, Fps30);
    }

    // Every frame as the calculator sends it: four quarter frames a frame,
    // evenly spaced from the frame's instant, pieces 0 .. 7 over two frames
    // with the value of the first, nothing handed out twice or cancelled.
    void runningSequencesCarryTheirFirstFrame()
    {
        QFETCH(int, type);
        QFETCH(TimeCode, start);
        const std::int64_t frame = frameNanos(type);
        MtcSchedule schedule;
        Recorder recorder;
        std::vector<TimeCode> values;
        std::vector<std::int64_t> dues;
        TimeCode value = start;
        const std::int64_t t0 = 5000000000;
        recorder.take(schedule.transport(Transport::Started, value, t0));
        for (int n = 0; n < 40; ++n) {
            values.push_back(value);
            dues.push_back(t0 + n * frame);
            recorder.take(schedule.frame(value, dues.back()));
            value = ::nominalNextFrame(value, nullptr);
        }
        QCOMPARE(recorder.cancels(), 0);
        // Four per frame, and the first piece of the frame after the last.
        QCOMPARE(int(recorder.sent.size()), 40 * 4 + 1);
        for (size_t i = 0; i + 1 < recorder.sent.size(); ++i) {
            const MidiEvent &event = recorder.sent[i].event;
            QVERIFY(isQuarterFrame(event));
            const size_t n = i / 4;
            QCOMPARE(int(event.bytes[1] >> 4), int(i % 8));
            QCOMPARE(event.iDueNanos, dues[n] + frame * std::int64_t(i % 4) / 4);
            if (i % 8 == 7) {
                std::uint8_t data[8];
                for (int k = 0; k < 8; ++k)
                    data[k] = recorder.sent[i - 7 + k].event.bytes[1];
                TimeCode decoded;
                QVERIFY(MtcEncoder::decodeSequence(data, &decoded));
                QCOMPARE(decoded, values[n - 1]);
            }
        }
    }

    void nextFrameAtNominalRate_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::addColumn<TimeCode>("next");
        QTest::newRow("24 second") << code(1, 2, 3, 23, Fps24) << code(1, 2, 4, 0, Fps24);
        QTest::newRow("25 minute") << code(1, 2, 59, 24, Fps25) << code(1, 3, 0, 0, Fps25);
        QTest::newRow("30 hour") << code(1, 59, 59, 29, Fps30) << code(2, 0, 0, 0, Fps30);
        QTest::newRow("30 midnight") << code(23, 59, 59, 29, Fps30) << code(0, 0, 0, 0, Fps30);
        QTest::newRow("drop skips 0 and 1") << code(0, 0, 59, 29, Fps30Drop) << code(0, 1, 0, 2, Fps30Drop);
        QTest::newRow("drop keeps them at a tenth") << code(0, 9, 59, 29, Fps30Drop) << code(0, 10, 0, 0, Fps30Drop);
        QTest::newRow("drop midnight") << code(23, 59, 59, 29, Fps30Drop) << code(0, 0, 0, 0, Fps30Drop);
        QTest::newRow("drop inside a second") << code(0, 1, 0, 2, Fps30Drop) << code(0, 1, 0, 3, Fps30Drop);
    }

    void nextFrameAtNominalRate()
    {
        QFETCH(TimeCode, value);
        QFETCH(TimeCode, next);
        QCOMPARE(::nominalNextFrame(value, nullptr), next);
    }

    void locateSendsFullFrameAndStartsASequence()
    {
        MtcSchedule schedule;
        const TimeCode a = code(1, 0, 0, 0, Fps25);
        schedule.frame(a, 0);
        schedule.frame(::nominalNextFrame(a, nullptr), 40000000); // mid-sequence: pieces 4 .. 7
        const TimeCode b = code(2, 30, 0, 0, Fps25);
        const MtcSchedule::Batch locate = schedule.transport(Transport::Located, b, 50000000);
        QVERIFY(locate.bCancelPending); // the pieces handed out ahead
        QCOMPARE(locate.iCount, 1);
        TimeCode decoded;
        QVERIFY(MtcEncoder::decodeFullFrame(locate.events[0].bytes, locate.events[0].iSize, &decoded));
        QCOMPARE(decoded, b);
        QCOMPARE(locate.events[0].iDueNanos, std::int64_t(50000000));

        const MtcSchedule::Batch first = schedule.frame(b, 50000000);
        QVERIFY(!first.bCancelPending);
        QCOMPARE(first.iCount, 5); // piece 0 now, 1 .. 3, and the next frame's piece 4 ahead
        QCOMPARE(first.events[0].bytes[1], MtcEncoder::quarterFrameData(b, 0));
        QCOMPARE(first.events[0].iDueNanos, std::int64_t(50000000));
        QCOMPARE(first.events[4].bytes[1], MtcEncoder::quarterFrameData(b, 4));
        QCOMPARE(first.events[4].iDueNanos, std::int64_t(90000000));
    }

    void transportEvents_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("fullFrame");
        QTest::addColumn<bool>("runningAfter");
        QTest::newRow("paused") << int(Transport::Paused) << true << false;
        QTest::newRow("located") << int(Transport::Located) << true << true;
        QTest::newRow("rate changed") << int(Transport::RateChanged) << true << true;
        QTest::newRow("started") << int(Transport::Started) << false << true;
    }

    void transportEvents()
    {
        QFETCH(int, event);
        QFETCH(bool, fullFrame);
        QFETCH(bool, runningAfter);
        MtcSchedule schedule;
        const TimeCode held = code(0, 0, 10, 7, Fps30);
        schedule.frame(held, 1000);
        const MtcSchedule::Batch batch = schedule.transport(Transport(event), held, 2000);
        QVERIFY(batch.bCancelPending); // what was handed out ahead
        QCOMPARE(batch.iCount, fullFrame ? 1 : 0);
        if (fullFrame) {
            TimeCode decoded;
            QVERIFY(MtcEncoder::decodeFullFrame(batch.events[0].bytes, batch.events[0].iSize, &decoded));
            QCOMPARE(decoded, held);
        }
        QCOMPARE(schedule.isRunning(), runningAfter);
        // A second event with nothing handed out since cancels nothing.
        QVERIFY(!schedule.transport(Transport(event), held, 3000).bCancelPending);
    }

    void skippedFrameRestartsTheSequence()
    {
        MtcSchedule schedule;
        const TimeCode a = code(0, 0, 1, 0, Fps30);
        const std::int64_t frame = frameNanos(Fps30);
        schedule.frame(a, 0);
        // Frame 1 never came: frame 2 at its own instant.
        const TimeCode c = code(0, 0, 1, 2, Fps30);
        const MtcSchedule::Batch batch = schedule.frame(c, 2 * frame);
        QVERIFY(batch.bCancelPending);
        QCOMPARE(batch.events[0].bytes[1], MtcEncoder::quarterFrameData(c, 0));
        QCOMPARE(batch.events[0].iDueNanos, 2 * frame);
    }

    void frameAfterAStallStillUsesItsOwnInstant()
    {
        // A prediction that holds the right value but an instant far off (a
        // calculator that stalled and skipped nothing) is not trusted.
        MtcSchedule schedule;
        const TimeCode a = code(0, 0, 1, 0, Fps25);
        schedule.frame(a, 0);
        const MtcSchedule::Batch batch = schedule.frame(::nominalNextFrame(a, nullptr), 500000000);
        QVERIFY(batch.bCancelPending);
        QCOMPARE(batch.events[0].iDueNanos, std::int64_t(500000000));
        QCOMPARE(int(batch.events[0].bytes[1] >> 4), 0);
    }

    // Switched off, the sink prepares nothing; switched on while the time
    // code runs, a chasing device gets a full frame first, then sequences.
    void switchedOnWhileRunningBeginsWithAFullFrame()
    {
        CollectingOutput device;
        SwitchedMidiOutput output;
        const auto sink = std::make_shared<MtcSink>(output);
        TimeCodeSinks sinks;
        sinks.add(sink);
        const std::int64_t period = frameNanos(Fps25);
        const auto run = [&](int from, int count) {
            for (int f = from; f < from + count; ++f)
                sinks.frame(code(1, 0, 0, f, Fps25), f * period);
        };
        run(0, 4);
        QVERIFY(!sink->isSwitchedOn());
        QVERIFY(device.events.empty());

        output.retarget(&device);
        run(4, 2);
        QVERIFY(device.events.size() > 1);
        QVERIFY(!isQuarterFrame(device.events.front()));
        TimeCode full;
        QVERIFY(MtcEncoder::decodeFullFrame(device.events.front().bytes, device.events.front().iSize, &full));
        QCOMPARE(full, code(1, 0, 0, 4, Fps25));
        QVERIFY(isQuarterFrame(device.events[1]));
        QCOMPARE(device.events[1].bytes[1] >> 4, 0); // the sequence's first piece

        output.retarget(nullptr);
        const size_t before = device.events.size();
        run(6, 2);
        QCOMPARE(device.events.size(), before);
    }

    void predictorOfTheCaller()
    {
        // The calculator's own arithmetic decides where the next frame
        // begins: here every frame lasts 41 ms.
        MtcSchedule schedule([](const TimeCode &value, std::int64_t *pNanos) {
            *pNanos = 41000000;
            return ::nominalNextFrame(value, nullptr);
        });
        const MtcSchedule::Batch batch = schedule.frame(code(0, 0, 0, 0, Fps24), 0);
        QCOMPARE(batch.iCount, 5);
        QCOMPARE(batch.events[2].iDueNanos, std::int64_t(20500000));
        QCOMPARE(batch.events[4].iDueNanos, std::int64_t(41000000));
    }
};

QTEST_APPLESS_MAIN(TestMtcSchedule)
#include "tst_mtcschedule.moc"
