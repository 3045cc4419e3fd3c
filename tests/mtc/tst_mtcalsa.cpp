/*
 * Checks how timed MIDI messages become ALSA sequencer events, and how the output behaves where
 * there is no sequencer. The conversions are plain calls that need no device: a due time and the
 * queue's start give a queue time, and a message becomes an event stamped with it. The last case
 * builds a real output and polls its status, because the state is reached some time after
 * construction.
 */
#include "mtc/AlsaEvent.h"
#include "mtc/MtcAlsaOutput.h"
#include "mtc/MtcEncoder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QtTest>

class TestMtcAlsa : public QObject
{
    Q_OBJECT

private slots:
    void queueTimes_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<uint>("nanos");
        QTest::newRow("at the start") << qint64(5000000000) << qint64(5000000000) << 0u << 0u;
        // The queue time is due minus start: 5008333333 - 5000000000 leaves 8333333 ns, which is
        // under a second, so the seconds stay 0.
        QTest::newRow("a quarter frame on") << qint64(5008333333) << qint64(5000000000) << 0u << 8333333u;
        QTest::newRow("hours on") << qint64(3600000000123) << qint64(0) << 3600u << 123u;
        QTest::newRow("before the start: at once") << qint64(4000000000) << qint64(5000000000) << 0u << 0u;
    }

    void queueTimes()
    {
        QFETCH(qint64, due);
        QFETCH(qint64, start);
        QFETCH(uint, seconds);
        QFETCH(uint, nanos);
        const snd_seq_real_time_t time = queueTimeOf(due, start);
        QCOMPARE(uint(time.tv_sec), seconds);
        QCOMPARE(uint(time.tv_nsec), nanos);
    }

    // Due at 1.25 s on a queue started at 1 s, the event is stamped 0.25 s. The event type stands
    // for the status byte, so only the data byte 0x37 is carried as the value.
    void quarterFrameIsAQframeEventScheduledOnTheQueue()
    {
        const std::uint8_t bytes[] = {MtcEncoder::QuarterFrameStatus, 0x37};
        const MidiEvent event = MidiEvent::of(1250000000, bytes, 2);
        snd_seq_event_t alsa;
        QVERIFY(alsaEventOf(event, 3, 1, 1000000000, &alsa));
        QCOMPARE(int(alsa.type), int(SND_SEQ_EVENT_QFRAME));
        QCOMPARE(alsa.data.control.value, 0x37);
        QCOMPARE(int(alsa.queue), 3);
        QCOMPARE(int(alsa.source.port), 1);
        QCOMPARE(int(alsa.dest.client), int(SND_SEQ_ADDRESS_SUBSCRIBERS));
        QVERIFY(alsa.flags & SND_SEQ_TIME_STAMP_REAL);
        // The stamp counts from the queue's start; in relative mode ALSA would add it to the time
        // of queuing.
        QVERIFY(!(alsa.flags & SND_SEQ_TIME_MODE_REL));
        QCOMPARE(uint(alsa.time.time.tv_sec), 0u);
        QCOMPARE(uint(alsa.time.time.tv_nsec), 250000000u);
    }

    void fullFrameIsASysExOfItsBytes()
    {
        // TimeCode lists the frame first, so this is 01:02:03:04.
        const auto bytes = MtcEncoder::fullFrame(TimeCode{4, 3, 2, 1, Fps25});
        const MidiEvent event = MidiEvent::of(3000000000, bytes.data(), int(bytes.size()));
        snd_seq_event_t alsa;
        QVERIFY(alsaEventOf(event, 0, 0, 1000000000, &alsa));
        QCOMPARE(int(alsa.type), int(SND_SEQ_EVENT_SYSEX));
        QVERIFY((alsa.flags & SND_SEQ_EVENT_LENGTH_MASK) == SND_SEQ_EVENT_LENGTH_VARIABLE);
        // A variable-length event holds a pointer and a length, not the bytes, so their storage
        // must outlive the event.
        QCOMPARE(int(alsa.data.ext.len), int(bytes.size()));
        QCOMPARE(QByteArray(static_cast<const char *>(alsa.data.ext.ptr), int(alsa.data.ext.len)),
                 QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())));
        QCOMPARE(uint(alsa.time.time.tv_sec), 2u);
    }

    void otherBytesAreRefused()
    {
        const std::uint8_t noteOn[] = {0x90, 60, 100};
        snd_seq_event_t alsa;
        QVERIFY(!alsaEventOf(MidiEvent::of(0, noteOn, 3), 0, 0, 0, &alsa));
        // A system exclusive start without the closing 0xF7.
        const std::uint8_t unterminated[] = {0xF0, 0x7F, 0x7F};
        QVERIFY(!alsaEventOf(MidiEvent::of(0, unterminated, 3), 0, 0, 0, &alsa));
    }

    // Without a sequencer (no sound card, a container) the output says so
    // and drops what it gets; the sink's thread never waits on it.
    void noSequencer()
    {
        if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
            QSKIP("this machine has an ALSA sequencer");
        MtcAlsaOutput::Options options;
        options.destinations = {"20:0"};
        options.retryInterval = std::chrono::milliseconds(50);
        // Declared before the output, whose callback refers to it, so it is destroyed after it.
        std::atomic<int> iChanges{0};
        MtcAlsaOutput output(options, [&](MtcAlsaOutput::Status) { ++iChanges; });
        QElapsedTimer timer;
        timer.start();
        while (output.status() != MtcAlsaOutput::Status::SequencerMissing && timer.elapsed() < 3000)
            QThread::msleep(5);
        QCOMPARE(output.status(), MtcAlsaOutput::Status::SequencerMissing);
        const std::uint8_t bytes[] = {MtcEncoder::QuarterFrameStatus, 0x00};
        // With no sequencer the message is refused at once and counted under iDroppedFull;
        // cancelPending() adds nothing to that count.
        QVERIFY(!output.send(MidiEvent::of(0, bytes, 2)));
        output.cancelPending();
        QCOMPARE(output.counters().iDroppedFull.load(), 1u);
        QThread::msleep(150); // tries again, says it once
        QCOMPARE(iChanges.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMtcAlsa)
#include "tst_mtcalsa.moc"
