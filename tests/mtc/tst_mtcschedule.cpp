#include "base/FrameMath.h"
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

// Takes every message, as an output with room does, and counts the cancels.
struct CollectingOutput : MidiOutput
{
    std::vector<MidiEvent> events;
    int iCancels = 0;
    bool send(const MidiEvent &event) override
    {
        events.push_back(event);
        return true;
    }
    void cancelPending() override { ++iCancels; }
};

bool isQuarterFrame(const MidiEvent &event)
{
    return event.iSize == 2 && event.bytes[0] == MtcEncoder::QuarterFrameStatus;
}

// The frame of this label on the calculator's grid, due then.
FrameTick tick(const TimeCode &value, std::int64_t due)
{
    return FrameTick{value, FrameMath::frameOfLabel(value.Type, value.Hour, value.Minute, value.Seconds, value.Frame),
                     due, framePeriodOf(value.Type)};
}
} // namespace

class TestMtcSchedule : public QObject
{
    Q_OBJECT

private slots:
    void runningSequencesCarryTheirFirstFrame_data()
    {
        QTest::addColumn<TimeCode>("start");
        QTest::addColumn<qint64>("shortest"); // frame lengths, written out
        QTest::addColumn<qint64>("longest");
        QTest::newRow("24") << code(10, 0, 58, 20, Fps24) << qint64(41666666) << qint64(41666667);
        QTest::newRow("25 (odd count: sequences cross seconds)") << code(10, 0, 58, 20, Fps25) << qint64(40000000)
                                                                 << qint64(40000000);
        QTest::newRow("30 drop across a dropping minute")
            << code(10, 0, 59, 20, Fps30Drop) << qint64(33366666) << qint64(33366667);
        QTest::newRow("30 drop across a tenth minute")
            << code(10, 9, 59, 20, Fps30Drop) << qint64(33366666) << qint64(33366667);
        QTest::newRow("30 across midnight") << code(23, 59, 59, 20, Fps30) << qint64(33333333) << qint64(33333334);
    }

    // Every frame as the calculator sends it: four quarter frames a frame,
    // evenly spaced from the frame's instant over the frame's exact length,
    // pieces 0 .. 7 over two frames with the value of the first, nothing
    // handed out twice or cancelled.
    void runningSequencesCarryTheirFirstFrame()
    {
        QFETCH(TimeCode, start);
        QFETCH(qint64, shortest);
        QFETCH(qint64, longest);
        MtcSchedule schedule;
        Recorder recorder;
        std::vector<TimeCode> values;
        std::vector<std::int64_t> dues;
        FrameTick frame = tick(start, 5000000000);
        recorder.take(schedule.transport(Transport::Started, frame));
        for (int n = 0; n < 40; ++n) {
            values.push_back(frame.value);
            dues.push_back(frame.iDueNanos);
            recorder.take(schedule.frame(frame));
            frame = frame.next();
        }
        dues.push_back(frame.iDueNanos);
        QCOMPARE(recorder.cancels(), 0);
        // Four per frame, and the first piece of the frame after the last.
        QCOMPARE(int(recorder.sent.size()), 40 * 4 + 1);
        for (size_t i = 0; i + 1 < recorder.sent.size(); ++i) {
            const MidiEvent &event = recorder.sent[i].event;
            QVERIFY(isQuarterFrame(event));
            const size_t n = i / 4;
            const std::int64_t length = dues[n + 1] - dues[n];
            QVERIFY2(length == shortest || length == longest, qPrintable(QString::number(length)));
            QCOMPARE(int(event.bytes[1] >> 4), int(i % 8));
            QCOMPARE(event.iDueNanos, dues[n] + length * std::int64_t(i % 4) / 4);
            if (i % 8 == 7) {
                std::uint8_t data[8];
                for (int k = 0; k < 8; ++k)
                    data[k] = recorder.sent[i - 7 + k].event.bytes[1];
                TimeCode decoded;
                QVERIFY(MtcEncoder::decodeSequence(data, &decoded));
                QCOMPARE(decoded, values[n - 1]);
            }
        }
        QCOMPARE(recorder.sent.back().event.iDueNanos, dues.back());
    }

    void locateSendsFullFrameAndStartsASequence()
    {
        MtcSchedule schedule;
        const FrameTick a = tick(code(1, 0, 0, 0, Fps25), 0);
        schedule.frame(a);
        schedule.frame(a.next()); // mid-sequence: pieces 4 .. 7
        const TimeCode b = code(2, 30, 0, 0, Fps25);
        const MtcSchedule::Batch locate = schedule.transport(Transport::Located, tick(b, 50000000));
        QVERIFY(locate.bCancelPending); // the pieces handed out ahead
        QCOMPARE(locate.iCount, 1);
        TimeCode decoded;
        QVERIFY(MtcEncoder::decodeFullFrame(locate.events[0].bytes, locate.events[0].iSize, &decoded));
        QCOMPARE(decoded, b);
        QCOMPARE(locate.events[0].iDueNanos, std::int64_t(50000000));

        const MtcSchedule::Batch first = schedule.frame(tick(b, 50000000));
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
        schedule.frame(tick(held, 1000));
        const MtcSchedule::Batch batch = schedule.transport(Transport(event), tick(held, 2000));
        QVERIFY(batch.bCancelPending); // what was handed out ahead
        QCOMPARE(batch.iCount, fullFrame ? 1 : 0);
        if (fullFrame) {
            TimeCode decoded;
            QVERIFY(MtcEncoder::decodeFullFrame(batch.events[0].bytes, batch.events[0].iSize, &decoded));
            QCOMPARE(decoded, held);
        }
        QCOMPARE(schedule.isRunning(), runningAfter);
        // A second event with nothing handed out since cancels nothing.
        QVERIFY(!schedule.transport(Transport(event), tick(held, 3000)).bCancelPending);
    }

    // A frame that is not the one handed out ahead, with no word of a jump
    // (the calculator's sinks give one; a caller of the schedule alone may
    // not): the sequence starts again at the frame's own instant.
    void skippedFrameRestartsTheSequence()
    {
        MtcSchedule schedule;
        const FrameTick a = tick(code(0, 0, 1, 0, Fps30), 0);
        schedule.frame(a);
        // Frame 1 never came: frame 2 at its own instant.
        const FrameTick c = a.next().next();
        QCOMPARE(c.value, code(0, 0, 1, 2, Fps30));
        const MtcSchedule::Batch batch = schedule.frame(c);
        QVERIFY(batch.bCancelPending);
        QCOMPARE(batch.events[0].bytes[1], MtcEncoder::quarterFrameData(c.value, 0));
        QCOMPARE(batch.events[0].iDueNanos, std::int64_t(66666666));
    }

    // The right next value far from the instant its grid gave it (the
    // computer's clock set under system time): the calculator's sinks call
    // it a jump, so a full frame goes out and a sequence starts at the
    // frame's own instant; what was handed out ahead is void.
    void frameOffItsGridIsAJump()
    {
        CollectingOutput device;
        TimeCodeSinks sinks;
        sinks.add(std::make_shared<MtcSink>(device));
        const FrameTick a = tick(code(0, 0, 1, 0, Fps25), 0);
        sinks.frame(a);
        device.events.clear();
        const int cancelsBefore = device.iCancels;
        FrameTick b = a.next();
        b.iDueNanos = 500000000;
        sinks.frame(b);
        QCOMPARE(device.iCancels, cancelsBefore + 1);
        TimeCode full;
        QVERIFY(MtcEncoder::decodeFullFrame(device.events.at(0).bytes, device.events.at(0).iSize, &full));
        QCOMPARE(full, b.value);
        QCOMPARE(device.events.at(1).iDueNanos, std::int64_t(500000000));
        QCOMPARE(int(device.events.at(1).bytes[1] >> 4), 0);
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
        const auto run = [&](int from, int count) {
            for (int f = from; f < from + count; ++f)
                sinks.frame(tick(code(1, 0, 0, f, Fps25), f * 40000000));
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

    // The tick's grid decides where the next frame begins, not the rate:
    // here a source followed at 41 ms a frame.
    void theTicksGridSetsTheFrame()
    {
        MtcSchedule schedule;
        const FrameTick frame{code(0, 0, 0, 0, Fps24), 0, 0, FramePeriod{41000000, 1}};
        const MtcSchedule::Batch batch = schedule.frame(frame);
        QCOMPARE(batch.iCount, 5);
        QCOMPARE(batch.events[1].iDueNanos, std::int64_t(10250000));
        QCOMPARE(batch.events[2].iDueNanos, std::int64_t(20500000));
        QCOMPARE(batch.events[4].iDueNanos, std::int64_t(41000000));
    }
};

QTEST_APPLESS_MAIN(TestMtcSchedule)
#include "tst_mtcschedule.moc"
