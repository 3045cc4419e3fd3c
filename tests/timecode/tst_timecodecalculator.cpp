/*
 * Drives a TimecodeCalculator on a hand-moved clock and compares the frames, signals and transport
 * events it gives out with values worked out beforehand. A Rig joins the clock, the calculator, a
 * sink that logs frames and the signal spies. Tests move time in one of two ways: run() ticks the
 * calculator every simulated millisecond, while start() followed by advanceWaking() lets the
 * calculator choose its own wake-ups, which can then be counted. The frame that a command leads to
 * comes with the following tick or wake-up.
 */
#include "ManualClock.h"
#include "StalledStdout.h"
#include "config/PlacesLayout.h"
#include "base/FrameMath.h"
#include "timecode/TimecodeCalculator.h"

#include <QSignalSpy>
#include <QtTest>

#include <future>
#include <memory>
#include <vector>

namespace {

// Gives hours, minutes, seconds and frame, then the rate's number after the slash: 0 for 24 fps, 1
// for 25, 2 for drop-frame and 3 for 30. The rate is part of the text, so a right label at a wrong
// rate fails the comparison too.
QString text(const TimeCode &value)
{
    return QString::asprintf("%02d:%02d:%02d:%02d/%d", value.Hour, value.Minute, value.Seconds, value.Frame,
                             value.Type);
}

// Builds a place's record from its start and end codes; the default end is the last second of the
// day. The record is on the heap because slotChangedFile takes it over and frees it, so a caller
// must not delete it or pass it twice.
SettingStructItem *place(QTime start, QTime end = QTime(23, 59, 59), bool exits = false)
{
    auto *item = new SettingStructItem;
    item->StartHour = quint8(start.hour());
    item->StartMinute = quint8(start.minute());
    item->StartSeconds = quint8(start.second());
    item->EndHour = quint8(end.hour());
    item->EndMinute = quint8(end.minute());
    item->EndSeconds = quint8(end.second());
    item->ExitsAtEnd = exits ? 1 : 0;
    return item;
}

// Every frame the calculator hands its outputs (the wire, the display), with
// the local time of day at which it came.
class FrameLog : public TimeCodeSink
{
public:
    explicit FrameLog(const ManualClock &clock) : clock(clock) {}
    void frame(const FrameTick &tick) override
    {
        sent.push_back(tick.value);
        sentAtLocalNanos.push_back(clock.wallTime().iLocalNanosOfDay);
    }

    std::vector<TimeCode> sent;
    std::vector<qint64> sentAtLocalNanos;

private:
    const ManualClock &clock;
};

// A calculator on a clock that moves only when the test says so. run(ms)
// ticks once per simulated millisecond, as a millisecond timer would.
struct Rig
{
    // The ScopedClock is set up in the initialiser list and the calculator only in the body, since
    // the calculator is given no clock as an argument. The log is added as a sink before a test
    // can tick, so no frame is missed.
    explicit Rig(const QTime &wallClock = QTime(12, 0), bool bVerbose = false)
        : clock(QDateTime(QDate(2026, 12, 15), wallClock)), scope(clock), log(std::make_shared<FrameLog>(clock)),
          sent(log->sent), sentAtLocalNanos(log->sentAtLocalNanos)
    {
        calc = std::make_unique<TimecodeCalculator>(bVerbose);
        calc->addSink(log);
        // Counts the requests to look at the DMX input. The calculator signals one per frame
        // period even when it holds its value back, so the count tells a held frame from a missing
        // tick.
        QObject::connect(calc.get(), &TimecodeCalculator::signalArtnetCheckDmxIn, calc.get(),
                         [this] { ++dmxChecks; });
        playPause = std::make_unique<QSignalSpy>(calc.get(), &TimecodeCalculator::signalChangedPlayPause);
        freeze = std::make_unique<QSignalSpy>(calc.get(), &TimecodeCalculator::signalChangedFreeze);
        changedFile = std::make_unique<QSignalSpy>(calc.get(), &TimecodeCalculator::signalChangedFile);
        reset = std::make_unique<QSignalSpy>(calc.get(), &TimecodeCalculator::signalChangedTimeReset);
        closed = std::make_unique<QSignalSpy>(calc.get(), &TimecodeCalculator::signalClose);
        endCode = std::make_unique<QSignalSpy>(calc.get(), &TimecodeCalculator::signalEndCodeReached);
    }

    void tick() { calc->slotSendTimecodeTimeOut(); }
    // From here on the calculator wakes only when the clock's wake timer
    // says so: drive it with clock.advanceWaking().
    void start()
    {
        // Real-time scheduling would apply to the thread that runs the tests, so it is declined
        // before the start. slotStart() itself sends the value of the moment unless the calculator
        // is paused; tests that count later frames read sent.size() after it.
        calc->setRealtimeScheduling(false);
        calc->slotStart();
    }
    void run(int ms)
    {
        // The clock moves first and the tick follows: run(1000) ticks at 1 to 1000 ms after the
        // call, not at 0. A frame that begins exactly at the end of the span is thus included, and
        // a value due at the present instant needs a tick() of its own.
        for (int i = 0; i < ms; ++i) {
            clock.advance(1);
            tick();
        }
    }
    QString last() const { return sent.empty() ? QString() : text(sent.back()); }

    // The order of the members matters. They are destroyed from the bottom up, so the spies and
    // the calculator go before the log, the scope and the clock; sent and sentAtLocalNanos are
    // references into the log and need it built first.
    ManualClock clock;
    ScopedClock scope;
    std::shared_ptr<FrameLog> log;
    std::vector<TimeCode> &sent;
    std::vector<qint64> &sentAtLocalNanos;
    std::unique_ptr<TimecodeCalculator> calc;
    int dmxChecks = 0;
    std::unique_ptr<QSignalSpy> playPause, freeze, changedFile, reset, closed, endCode;
};

// Frames since midnight, to see skipped and repeated values.
int frameIndex(const TimeCode &value)
{
    // Drop-frame labels are counted without the ones left out: 00:00:59;29 is 1799 and 00:01:00;02
    // is 1800, so the two count as neighbours.
    return FrameMath::frameOfLabel(value.Type, value.Hour, value.Minute, value.Seconds, value.Frame);
}

// The values from `from` on each follow the one before by exactly one frame
// (wrapping at midnight).
bool consecutive(const std::vector<TimeCode> &values, size_t from = 0)
{
    // With fewer than two values from `from` on there is nothing to compare and the result is
    // true, so a test needs another check that frames came at all. The day's length comes from the
    // later value of each pair: at 25 fps 23:59:59:24 is 2159999, and one more modulo 2160000
    // gives 0.
    for (size_t i = from + 1; i < values.size(); ++i) {
        const int frames = FrameMath::framesPerDay(values[i].Type);
        if ((frameIndex(values[i - 1]) + 1) % frames != frameIndex(values[i])) {
            qWarning("%s follows %s", qPrintable(text(values[i])), qPrintable(text(values[i - 1])));
            return false;
        }
    }
    return true;
}

// The arguments of signalChangedPlayPause and signalChangedFreeze in the form a QSignalSpy records
// them: first whether the calculator is paused, then whether it is frozen.
QList<QVariant> args(bool first, bool second)
{
    return {first, second};
}

const char *nameOf(TimeCodeSink::Transport event)
{
    switch (event) {
    case TimeCodeSink::Transport::Started: return "Started";
    case TimeCodeSink::Transport::Paused: return "Paused";
    case TimeCodeSink::Transport::Located: return "Located";
    case TimeCodeSink::Transport::RateChanged: return "RateChanged";
    }
    return "?";
}

// An output as the calculator feeds it: the transport events it is told,
// and for every frame where on the clock it was when the frame came.
class SinkRecorder : public TimeCodeSink
{
public:
    explicit SinkRecorder(const ManualClock &clock) : clock(clock) {}

    void frame(const FrameTick &tick) override
    {
        // iDueNanos is when the frame began by the calculator's account, the two clock readings
        // are the moment of the call. They differ when a command sends a value in the middle of
        // its frame.
        frames.push_back({tick.value, tick.iDueNanos, clock.monotonicNanos(), clock.wallTime().iLocalNanosOfDay});
    }
    void transport(Transport event, const FrameTick &tick) override
    {
        events << QString::fromLatin1(nameOf(event)) + ' ' + text(tick.value);
    }

    struct Frame
    {
        TimeCode value;
        std::int64_t iDue;
        qint64 iMonotonicThen;
        qint64 iLocalNanosThen;
    };
    QStringList events;
    std::vector<Frame> frames;

private:
    const ManualClock &clock;
};

} // namespace

// QtTest runs each private slot as a test, once per row when a slot of the same name with _data
// exists. Each test builds its own Rig, so no calculator state passes from one row to the next. A
// failing QCOMPARE or QVERIFY only returns from the function it is in, which is why the checks
// stand in the tests themselves and not in the helpers.
class TestTimecodeCalculator : public QObject
{
    Q_OBJECT

private slots:
    void freshCalculatorSendsItsFirstFrame()
    {
        Rig rig;
        rig.tick();
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:00/0"));
        QCOMPARE(rig.dmxChecks, 1);
        // At 24 fps a frame lasts 41.67 ms, so the tick at 41 ms still falls in frame 0 and sends
        // nothing; the one at 42 ms is in frame 1. The DMX check keeps the same step.
        rig.run(41);
        QCOMPARE(rig.sent.size(), size_t(1));
        rig.run(1);
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:01/0"));
        QCOMPARE(rig.dmxChecks, 2);
    }

    // The window's start (type, pause, reset; the thread's reset and start),
    // then a start at the same instant: its first frame goes out, although
    // it equals the value worked out in the pause (or, at 24 fps, the
    // calculator's first one).
    void everyStartSendsItsFirstFrame_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("first");
        for (const int type : {int(Fps24), int(Fps25)}) {
            const QString zero = QStringLiteral("00:00:00:00/%1").arg(type);
            QTest::addRow("%d: place at 00:00:00", type) << type << "place" << zero;
            QTest::addRow("%d: place started twice in its first frame", type) << type << "place twice" << zero;
            QTest::addRow("%d: goto 00:00:00:00", type) << type << "goto" << zero;
            QTest::addRow("%d: play", type) << type << "play" << zero;
            QTest::addRow("%d: reset while running", type) << type << "reset" << zero;
            QTest::addRow("%d: system time at midnight", type) << type << "system" << zero;
        }
    }

    void everyStartSendsItsFirstFrame()
    {
        QFETCH(int, type);
        QFETCH(QString, start);
        QFETCH(QString, first);
        Rig rig(QTime(0, 0));
        rig.calc->slotChangedFrames(TimeCodeFormat(type));
        rig.calc->setPause(true);
        rig.calc->slotChangedTimeReset();
        rig.calc->slotChangedTimeReset();
        rig.start();
        rig.clock.advanceWaking(0);
        QVERIFY(rig.sent.empty());

        if (start.startsWith(QLatin1String("place"))) {
            rig.calc->slotChangedFile(place(QTime(0, 0)), 0);
            if (start == QLatin1String("place twice")) {
                // Ten milliseconds stay inside frame 0, which lasts 40 ms at 25 fps. The second
                // selection therefore yields the label just sent, and it has to go out again
                // because it is a new start.
                rig.clock.advanceWaking(10);
                QCOMPARE(rig.sent.size(), size_t(1));
                rig.calc->slotChangedFile(place(QTime(0, 0)), 0);
            }
        } else if (start == QLatin1String("goto")) {
            rig.calc->slotGotoTimeCode(0, 0, 0, 0);
        } else if (start == QLatin1String("play")) {
            rig.calc->slotChangedPlayPause();
        } else if (start == QLatin1String("reset")) {
            rig.calc->slotChangedPlayPause();
            rig.clock.advanceWaking(10);
            QCOMPARE(rig.sent.size(), size_t(1));
            rig.calc->slotChangedTimeReset();
        } else {
            rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
        }
        const size_t before = rig.sent.size();
        // The clock does not move between the command and the check, so exactly one frame may
        // come. Holding a label back only because it equals the last one would lose it in the rows
        // that repeat 00:00:00:00.
        rig.clock.advanceWaking(0);
        QCOMPARE(rig.sent.size(), before + 1);
        QCOMPARE(rig.last(), first);
        // And on from there, every frame once.
        rig.clock.advanceWaking(1000);
        QCOMPARE(rig.sent.size(), before + 1 + size_t(framesPerSecond(type)));
        QVERIFY(consecutive(rig.sent, before));
    }

    void typeChangeAloneIsEmittedAtTheNextTick_data()
    {
        QTest::addColumn<int>("fromType");
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24") << int(Fps25) << QByteArray("slotChangedFrame24") << "00:00:01:00/0";
        QTest::newRow("25") << int(Fps24) << QByteArray("slotChangedFrame25") << "00:00:01:00/1";
        // A second holds 29.97 frames: frame 30 is 00:00:01;00, from 1001 ms.
        QTest::newRow("30 Drop") << int(Fps24) << QByteArray("slotChangedFrame30Drop") << "00:00:00:29/2";
        QTest::newRow("30") << int(Fps30Drop) << QByteArray("slotChangedFrame30") << "00:00:01:00/3";
    }

    void typeChangeAloneIsEmittedAtTheNextTick()
    {
        QFETCH(int, fromType);
        QFETCH(QByteArray, slot);
        QFETCH(QString, expected);
        Rig rig;
        rig.calc->slotChangedFrames(TimeCodeFormat(fromType));
        rig.run(1000);
        const size_t before = rig.sent.size();
        // invokeMethod finds the slot by name and returns false when there is none. In the
        // calculator's own thread it runs at once, so the tick right after it sees the new rate at
        // an unchanged time: one second is frame 24 at 24 fps and frame 25 at 25, both labelled
        // 00:00:01:00.
        QVERIFY(QMetaObject::invokeMethod(rig.calc.get(), slot.constData()));
        rig.tick();
        QCOMPARE(rig.sent.size(), before + 1);
        QCOMPARE(rig.last(), expected);
    }

    void frameTypeOutOfRangeIsIgnored()
    {
        Rig rig;
        rig.calc->slotChangedFrames(Fps30);
        rig.run(500);
        const size_t before = rig.sent.size();
        // The casts make values just outside the four rates, 0 to 3. A refused rate must leave no
        // trace: frameType() stays, and the tick at the same instant finds nothing new to send.
        rig.calc->slotChangedFrames(TimeCodeFormat(4));
        rig.calc->slotChangedFrames(TimeCodeFormat(-1));
        QCOMPARE(rig.calc->frameType(), int(Fps30));
        rig.tick();
        QCOMPARE(rig.sent.size(), before);
    }

    void everyFrameIsEmittedOnceInOrder_data()
    {
        QTest::addColumn<int>("type");
        for (int type = Fps24; type <= Fps30; ++type)
            QTest::addRow("%s", timeCodeFormatLabel(type)) << type;
    }

    void everyFrameIsEmittedOnceInOrder()
    {
        QFETCH(int, type);
        // Midnight on the wall clock falls 1483 ms into the run; the free counter has to pass it
        // without a jump.
        Rig rig(QTime(23, 59, 58, 517));
        rig.calc->slotChangedFrames(TimeCodeFormat(type));
        const int fps = framesPerSecond(type);
        for (int ms = 0; ms < 3000; ++ms) {
            rig.clock.advance(1);
            rig.tick();
            rig.tick(); // a second tick in the same millisecond adds nothing
        }
        // The free counter from 00:00:00:00 through frame 3 * fps, at
        // drop-frame 3000 * 30 / 1001 = 89.
        const int frames = type == Fps30Drop ? 89 : 3 * fps;
        // The first tick comes at 1 ms and still sends frame 0, hence one frame more than have
        // passed. At 25 fps frame 75 begins at exactly 3000 ms, the instant of the last ticks.
        QCOMPARE(int(rig.sent.size()), frames + 1);
        QCOMPARE(rig.dmxChecks, frames + 1);
        int expected = 0;
        for (const TimeCode &value : rig.sent) {
            QCOMPARE(value.Type, quint8(type));
            // The index has to equal the position in the log, so a skipped frame, a repeated one
            // and a wrong first one are all caught.
            QCOMPARE(frameIndex(value), expected);
            ++expected;
        }
    }

    void heldValuesStillDriveTheDmxCheck_data()
    {
        QTest::addColumn<bool>("pause");
        QTest::newRow("paused") << true;
        QTest::newRow("frozen") << false;
    }

    void heldValuesStillDriveTheDmxCheck()
    {
        QFETCH(bool, pause);
        Rig rig;
        rig.calc->slotChangedFrame25();
        rig.run(1000);
        const size_t sent = rig.sent.size();
        const int checks = rig.dmxChecks;
        if (pause)
            rig.calc->slotChangedPlayPause();
        else
            rig.calc->slotChangedFreeze();
        // A second at 25 fps holds 25 frame periods. None sends a frame while the value is held,
        // yet each brings a DMX check, whichever way it is held.
        rig.run(1000);
        QCOMPARE(rig.sent.size(), sent);
        QCOMPARE(rig.dmxChecks, checks + 25);
    }

    void pauseAndFreezeReportTheirChanges()
    {
        Rig rig;
        rig.calc->setPause(true);
        rig.calc->setPause(true);
        QCOMPARE(rig.playPause->count(), 1);
        QCOMPARE(rig.playPause->at(0), args(true, false));
        rig.calc->slotChangedFreeze();
        rig.calc->slotChangedFreeze();
        QCOMPARE(rig.freeze->count(), 2);
        QCOMPARE(rig.freeze->at(0), args(true, true));
        QCOMPARE(rig.freeze->at(1), args(true, false));
        rig.calc->slotChangedPlayPause();
        QCOMPARE(rig.playPause->count(), 2);
        QCOMPARE(rig.playPause->at(1), args(false, false));
        QVERIFY(!rig.calc->isPaused());
    }

    void pauseInPlaceModeContinuesFromThePausedValue()
    {
        Rig rig;
        rig.calc->slotChangedFrame25();
        rig.calc->slotChangedFile(place(QTime(1, 0)), 0);
        rig.run(2000);
        QCOMPARE(rig.last(), QStringLiteral("01:00:02:00/1"));
        rig.calc->slotChangedPlayPause();
        // The pause stops the count itself: the ten seconds are not made up on resuming.
        rig.run(10000);
        QCOMPARE(rig.last(), QStringLiteral("01:00:02:00/1"));
        rig.calc->slotChangedPlayPause();
        const size_t resumed = rig.sent.size();
        rig.run(40);
        // The first tick after the resume sends the held value again, and its frame starts anew
        // there: frame 1 follows a full 40 ms after the resume.
        QCOMPARE(text(rig.sent.at(resumed)), QStringLiteral("01:00:02:00/1"));
        QCOMPARE(rig.last(), QStringLiteral("01:00:02:01/1"));
    }

    void freezeInPlaceModeJumpsOnRelease()
    {
        Rig rig;
        rig.calc->slotChangedFrame25();
        rig.calc->slotChangedFile(place(QTime(1, 0)), 0);
        rig.run(2000);
        rig.calc->slotChangedFreeze();
        // A freeze stops only the output. The count goes on beneath it, so 2 s plus 10 s gives
        // 01:00:12:00 at the release.
        rig.run(10000);
        QCOMPARE(rig.last(), QStringLiteral("01:00:02:00/1"));
        rig.calc->slotChangedFreeze();
        const size_t released = rig.sent.size();
        rig.run(40);
        // The value now at the release, then the next frame.
        QCOMPARE(rig.sent.size(), released + 2);
        QCOMPARE(text(rig.sent.at(released)), QStringLiteral("01:00:12:00/1"));
        QCOMPARE(rig.last(), QStringLiteral("01:00:12:01/1"));
        QCOMPARE(rig.playPause->count(), 0);
    }

    // The window's start: type, pause and reset called directly, then the
    // thread's started() resets once more.
    void startsPausedAndPlaysFromZero()
    {
        Rig rig;
        rig.calc->slotChangedFrames(Fps25);
        rig.calc->setPause(true);
        rig.calc->slotChangedTimeReset();
        rig.calc->slotChangedTimeReset();
        rig.run(5000);
        QVERIFY(rig.sent.empty());
        rig.calc->slotChangedPlayPause();
        rig.tick();
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:00/1"));
        rig.run(1000);
        QCOMPARE(rig.last(), QStringLiteral("00:00:01:00/1"));
    }

    void resetWhilePausedThenPlayStartsAtZero()
    {
        Rig rig;
        rig.run(5000);
        rig.calc->slotChangedPlayPause();
        rig.run(3000);
        // The pause holds 00:00:05:00. The reset has to replace this held value, not just the
        // start of the count, or play would resume at five seconds.
        rig.calc->slotChangedTimeReset();
        QCOMPARE(rig.reset->count(), 1);
        rig.run(3000);
        rig.calc->slotChangedPlayPause();
        rig.tick();
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:00/0"));
    }

    void resetKeepsThePlaceAndItsEndCode()
    {
        Rig rig;
        rig.calc->slotChangedFile(place(QTime(0, 0, 3), QTime(0, 0, 5)), 2);
        rig.run(1000);
        QCOMPARE(rig.last(), QStringLiteral("00:00:04:00/0"));
        // Reset sets the count to zero but keeps the selected place. Its end code at 00:00:05
        // still applies, now five seconds away and no longer one.
        rig.calc->slotChangedTimeReset();
        rig.tick();
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:00/0"));
        QCOMPARE(rig.calc->fileNumber(), 2);
        QVERIFY(!rig.calc->isSystemTime());
        rig.run(5000);
        QVERIFY(!rig.calc->isPaused());
        // The label of the end code is still sent and does not stop the place; the stop comes in
        // the first millisecond past it. With the stop the place is given up and the file number
        // becomes -1.
        rig.run(1);
        QVERIFY(rig.calc->isPaused());
        QCOMPARE(rig.calc->fileNumber(), -1);
        QCOMPARE(rig.last(), QStringLiteral("00:00:05:00/0"));
    }

    void placeThatStartsAfterItsEndStopsAtOnce_data()
    {
        QTest::addColumn<bool>("exits");
        QTest::newRow("keep running") << false;
        QTest::newRow("exit at end") << true;
    }

    void placeThatStartsAfterItsEndStopsAtOnce()
    {
        QFETCH(bool, exits);
        Rig rig;
        // The start lies past the end, so the place is over before its first frame. Selecting it
        // only announces the change; the stop happens in the next tick.
        rig.calc->slotChangedFile(place(QTime(10, 0), QTime(9, 0), exits), 4);
        QCOMPARE(rig.changedFile->count(), 1);
        QCOMPARE(rig.changedFile->at(0).at(0).toInt(), 4);
        QCOMPARE(rig.playPause->count(), 0);
        rig.tick();
        QCOMPARE(rig.playPause->count(), 1);
        QCOMPARE(rig.playPause->at(0), args(true, false));
        QCOMPARE(rig.closed->count(), exits ? 1 : 0);
        QCOMPARE(rig.endCode->count(), 1);
        QCOMPARE(rig.endCode->at(0).at(0).toInt(), 4);
        QCOMPARE(rig.calc->fileNumber(), -1);
        // The value past the end is held back, but the tick still brings its DMX check.
        QVERIFY(rig.sent.empty());
        QCOMPARE(rig.dmxChecks, 1);
        rig.run(2000);
        QCOMPARE(rig.closed->count(), exits ? 1 : 0);
    }

    void placeStopsAtTheDefaultEndAndResumesWithoutIt()
    {
        Rig rig;
        rig.calc->slotChangedFrame25();
        rig.calc->slotChangedFile(place(QTime(23, 59, 55)), 1);
        rig.run(4000);
        QCOMPARE(rig.last(), QStringLiteral("23:59:59:00/1"));
        QVERIFY(!rig.calc->isPaused());
        rig.run(1);
        QVERIFY(rig.calc->isPaused());
        QCOMPARE(rig.calc->fileNumber(), -1);
        rig.run(3000);
        QCOMPARE(rig.last(), QStringLiteral("23:59:59:00/1"));
        QCOMPARE(rig.closed->count(), 0);

        // Play again: the count goes on from where it stopped, past midnight,
        // with no end code any more.
        rig.calc->slotChangedPlayPause();
        // The held label gets a full frame again: 23:59:59:00 plus two seconds is 00:00:01:00. Had
        // the stop not given up the place, its end code would pause the count again after one
        // millisecond.
        rig.run(2000);
        QVERIFY(!rig.calc->isPaused());
        QCOMPARE(rig.last(), QStringLiteral("00:00:01:00/1"));
        QCOMPARE(rig.playPause->count(), 2);
    }

    void gotoTimeCode_data()
    {
        QTest::addColumn<QString>("from"); // "system", "place" (ends at 10:00:02), "paused"
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("after1s"); // empty: the goto was ignored
        QTest::newRow("system time, 25 fps") << "system" << int(Fps25) << 24 << "10:00:01:24/1";
        QTest::newRow("place: its end code no longer applies") << "place" << int(Fps24) << 0 << "10:00:01:00/0";
        QTest::newRow("paused: plays") << "paused" << int(Fps30) << 29 << "10:00:01:29/3";
        QTest::newRow("frame 29 does not exist at 25 fps") << "system" << int(Fps25) << 29 << "";
    }

    void gotoTimeCode()
    {
        QFETCH(QString, from);
        QFETCH(int, type);
        QFETCH(int, frame);
        QFETCH(QString, after1s);
        Rig rig(QTime(18, 0));
        rig.calc->slotChangedFrames(TimeCodeFormat(type));
        if (from == "system")
            rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
        else if (from == "place")
            rig.calc->slotChangedFile(place(QTime(9, 59, 59), QTime(10, 0, 2)), 3);
        else
            rig.calc->setPause(true);
        rig.run(500);
        // Choosing the place or system time has signalled already; clearing the spy leaves only
        // what the goto itself causes.
        rig.changedFile->clear();

        rig.calc->slotGotoTimeCode(10, 0, 0, quint8(frame));
        if (after1s.isEmpty()) {
            QCOMPARE(rig.changedFile->count(), 0);
            QCOMPARE(rig.calc->isSystemTime(), from == "system");
            return;
        }
        QCOMPARE(rig.changedFile->count(), 1);
        QCOMPARE(rig.changedFile->at(0).at(0).toInt(), int(PlaceCode::None));
        QVERIFY(!rig.calc->isSystemTime());
        QVERIFY(!rig.calc->isPaused());
        QCOMPARE(rig.calc->fileNumber(), -1);
        rig.run(1000);
        QCOMPARE(rig.last(), after1s);
        // Four seconds after the goto the count is at 10:00:04, past the 10:00:02 at which the
        // place would have stopped.
        rig.run(3000);
        QVERIFY(!rig.calc->isPaused());
        QCOMPARE(rig.endCode->count(), 0);
    }

    void startFromTimeWrapsWithinTheDay_data()
    {
        QTest::addColumn<QTime>("wallClock");
        QTest::newRow("morning") << QTime(8, 0);
        QTest::newRow("clock passes midnight too") << QTime(23, 59, 58, 300);
    }

    void startFromTimeWrapsWithinTheDay()
    {
        QFETCH(QTime, wallClock);
        Rig rig(wallClock);
        rig.calc->setPause(true);
        rig.calc->startFromTime(QTime(23, 59, 55));
        QVERIFY(!rig.calc->isPaused());
        // Frame 23 of the last second begins 4958.33 ms after 23:59:55 and lasts to 5000 ms, where
        // the label wraps to zero. In the second row the wall clock passes midnight after 1700 ms,
        // which must not touch the count.
        rig.run(4999);
        QCOMPARE(rig.last(), QStringLiteral("23:59:59:23/0"));
        rig.run(1);
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:00/0"));
    }

    void freeCounterRunsThroughMidnight()
    {
        Rig rig(QTime(23, 59, 40));
        rig.run(10000);
        // The clock is at 23:59:50 here, the new zero of the count. Twenty seconds later it reads
        // 00:00:10, so a difference of times of day taken without wrapping would be negative.
        rig.calc->slotChangedTimeReset();
        rig.run(20000);
        QCOMPARE(rig.clock.currentTime(), QTime(0, 0, 10));
        QCOMPARE(rig.last(), QStringLiteral("00:00:20:00/0"));
    }

    void systemTimeFollowsTheClockAndHoldsOnly_data()
    {
        QTest::addColumn<bool>("pause");
        QTest::newRow("pause") << true;
        QTest::newRow("freeze") << false;
    }

    void systemTimeFollowsTheClockAndHoldsOnly()
    {
        QFETCH(bool, pause);
        Rig rig(QTime(14, 30, 15, 480));
        rig.calc->slotChangedFrame25();
        rig.calc->setPause(true);
        rig.calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
        // The signal carries the number of the system time place. It is written out as -3 here, so
        // that a change of the constant is noticed.
        QCOMPARE(rig.changedFile->at(0).at(0).toInt(), -3);
        QCOMPARE(rig.playPause->last(), args(false, false));
        // From .480 this reaches .500, which is 12.5 frames at 25 fps, so frame 12 is showing. The
        // 40 ms steps below land in the middle of a frame again, away from the rounding at its
        // edges.
        rig.run(20);
        QCOMPARE(rig.last(), QStringLiteral("14:30:15:12/1"));

        // Reset leaves system time alone.
        rig.calc->slotChangedTimeReset();
        rig.run(40);
        QCOMPARE(rig.last(), QStringLiteral("14:30:15:13/1"));

        if (pause)
            rig.calc->slotChangedPlayPause();
        else
            rig.calc->slotChangedFreeze();
        rig.run(3000);
        QCOMPARE(rig.last(), QStringLiteral("14:30:15:13/1"));
        if (pause)
            rig.calc->slotChangedPlayPause();
        else
            rig.calc->slotChangedFreeze();
        // Pause and freeze end alike here, because the value comes from the clock and not from a
        // count: after 3 s held and 40 ms more the clock is at 14:30:18.580, in frame 14.
        rig.run(40);
        QCOMPARE(rig.last(), QStringLiteral("14:30:18:14/1"));
    }

    void placeSelection_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("selected");
        QTest::newRow("first place") << 0 << true;
        QTest::newRow("last place") << iCountOfPlaces - 1 << true;
        QTest::newRow("one past the last") << iCountOfPlaces << false;
        QTest::newRow("no place") << -1 << false;
        QTest::newRow("playlist exit") << -2 << false;
        QTest::newRow("far out") << 100000 << false;
    }

    // The record is freed in every case; the leak checker would see it.
    void placeSelection()
    {
        QFETCH(int, number);
        QFETCH(bool, selected);
        Rig rig;
        // System time is chosen first so that a refused selection shows: it must leave system time
        // on, the file number at -1 and the end hour at 23, and must not signal a second change.
        rig.calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
        rig.calc->slotChangedFile(place(QTime(2, 0), QTime(3, 0), true), number);
        QCOMPARE(rig.changedFile->count(), selected ? 2 : 1);
        QCOMPARE(rig.calc->isSystemTime(), !selected);
        QCOMPARE(rig.calc->fileNumber(), selected ? number : -1);
        QCOMPARE(rig.calc->settingItem().EndHour, quint8(selected ? 3 : 23));
        QCOMPARE(rig.calc->settingItem().ExitsAtEnd, quint8(selected ? 1 : 0));
    }

    void placeWithoutRecordIsIgnored()
    {
        Rig rig;
        rig.calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
        // A place needs its record, so a null one is ignored, while system time accepts null. The
        // second signal below proves the latter, as choosing system time signals again even though
        // it is already on.
        rig.calc->slotChangedFile(nullptr, 0);
        QVERIFY(rig.calc->isSystemTime());
        QCOMPARE(rig.changedFile->count(), 1);
        rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
        QCOMPARE(rig.changedFile->count(), 2);
    }

    void selectionAndTypeCrossAQueue()
    {
        Rig rig;
        // A queued call stores copies of its arguments in an event, which works only with types
        // known to Qt's meta-type system under the names given here. For the record only the
        // pointer is copied, and the slot that receives it becomes its owner.
        QVERIFY(QMetaObject::invokeMethod(rig.calc.get(), "slotChangedFile", Qt::QueuedConnection,
                                          Q_ARG(SettingStructItem *, place(QTime(5, 0))), Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(rig.calc.get(), "slotChangedFrames", Qt::QueuedConnection,
                                          Q_ARG(TimeCodeFormat, Fps30Drop)));
        // QTRY_COMPARE runs the event loop, and only there are the two calls delivered, in the
        // order posted. The simulated clock stands still meanwhile.
        QTRY_COMPARE(rig.changedFile->count(), 1);
        QTRY_COMPARE(rig.calc->frameType(), int(Fps30Drop));
        QCOMPARE(rig.calc->fileNumber(), 1);
        // In drop-frame 05:00:00;00 is frame 539460, at 17999982 ms. The kept time, 18001000 ms,
        // is 1018 ms past it and so beyond the 1001 ms at which the next second's label begins.
        rig.run(1000);
        // The place started at 24 fps; the rate's change keeps the time.
        QCOMPARE(rig.last(), QStringLiteral("05:00:01:00/2"));
    }
    // Started, the calculator sleeps from one value to the next: one wake-up
    // per frame, at the frame's first nanosecond. Frames follow each other
    // by the rate's exact period (to the nanosecond, written out below), and
    // on the clock every second's frame 0 comes on the whole second.
    void wakesOncePerFrameAtItsStart_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("mode");
        // shortest and longest are the frame's length in nanoseconds, rounded down and up. A
        // second divided by 24 is 41666666.67 ns, so starts on whole nanoseconds are one or the
        // other apart; 25 fps divides evenly and allows a single length.
        QTest::addColumn<qint64>("shortest");
        QTest::addColumn<qint64>("longest");
        const struct { int type; qint64 shortest; qint64 longest; } rates[] = {
            {Fps24, 41666666, 41666667}, {Fps25, 40000000, 40000000}, {Fps30, 33333333, 33333334}};
        for (const char *mode : {"system", "free", "place"})
            for (const auto &rate : rates) // drop-frame: dropFrame* below
                QTest::addRow("%s %s", mode, timeCodeFormatLabel(rate.type))
                    << rate.type << QString::fromLatin1(mode) << rate.shortest << rate.longest;
    }

    void wakesOncePerFrameAtItsStart()
    {
        QFETCH(int, type);
        QFETCH(QString, mode);
        QFETCH(qint64, shortest);
        QFETCH(qint64, longest);
        Rig rig(QTime(23, 59, 58, 517));
        rig.calc->slotChangedFrames(TimeCodeFormat(type));
        if (mode == QLatin1String("system"))
            rig.calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
        else if (mode == QLatin1String("place"))
            rig.calc->slotChangedFile(place(QTime(1, 0, 0)), 0);
        rig.start();
        const size_t first = rig.sent.size();
        // Moves the clock without waking the calculator. From here on a wait rounded to
        // milliseconds would miss the start of a frame and show in the lengths below.
        rig.clock.advanceNanos(123456); // off the millisecond grid
        const int wakeUps = rig.clock.advanceWaking(3000);
        const int values = int(rig.sent.size() - first);
        QCOMPARE(values, 3 * framesPerSecond(type));
        QCOMPARE(wakeUps, values);
        QVERIFY(consecutive(rig.sent));
        int wholeSeconds = 0;
        for (size_t i = first + 1; i < rig.sent.size(); ++i) {
            // The run crosses midnight, where the time of day falls back to zero; adding a day
            // before taking the remainder keeps the difference positive.
            const qint64 length = (rig.sentAtLocalNanos[i] - rig.sentAtLocalNanos[i - 1] + FrameMath::NanosPerDay)
                                  % FrameMath::NanosPerDay;
            QVERIFY2(length == shortest || length == longest, qPrintable(QString::number(length)));
            // Only system time is tied to the clock's whole seconds; a place or the free counter
            // starts at .517 and keeps its own seconds there. Three seconds from 23:59:58.517
            // cross the beginnings of the seconds 59, 0 and 1, so three such frames are expected.
            if (mode == QLatin1String("system") && rig.sent[i].Frame == 0) {
                QCOMPARE(rig.sentAtLocalNanos[i] % 1000000000, qint64(0));
                ++wholeSeconds;
            }
        }
        QCOMPARE(wholeSeconds, mode == QLatin1String("system") ? 3 : 0);
    }

    // "30 Drop" through a minute's seam (labels 0 and 1 left out) and a ten
    // minutes' (none left out), woken by the clock as in the program; the
    // new label goes out at the exact instant of its frame.
    void dropFrameSeams_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QTime>("from"); // the place's start code, or the clock's time
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The place rows expect 1001 ms: from ;00 to the next second's first label are 30 frames
        // of 1001/30 ms each, whether or not two labels are left out. The system rows give the
        // frame's time of day, such as frame 1800 at 60060 ms.
        QTest::addColumn<qint64>("afterAt"); // ns after the place's start, or since midnight
        // 00:00:59;00 is frame 1770 at 59059 ms, 00:01:00;02 frame 1800 at 60060 ms.
        QTest::newRow("place, minute") << "place" << QTime(0, 0, 59) << "00:00:59:29/2" << "00:01:00:02/2"
                                       << qint64(1001000000);
        // 00:09:59;00 is frame 17952 at 598998.4 ms, 00:10:00;00 frame 17982 at 599999.4 ms.
        QTest::newRow("place, ten minutes") << "place" << QTime(0, 9, 59) << "00:09:59:29/2" << "00:10:00:00/2"
                                            << qint64(1001000000);
        QTest::newRow("place, eleventh minute")
            << "place" << QTime(0, 10, 59) << "00:10:59:29/2" << "00:11:00:02/2" << qint64(1001000000);
        QTest::newRow("system time, minute") << "system" << QTime(0, 0, 59) << "00:00:59:29/2" << "00:01:00:02/2"
                                             << qint64(60060000000);
        QTest::newRow("system time, ten minutes")
            << "system" << QTime(0, 9, 59) << "00:09:59:29/2" << "00:10:00:00/2" << qint64(599999400000);
        // 13 hours of labels are 46.8 ms shorter than the clock's: frame
        // 1420578 at 47399952.6 ms.
        QTest::newRow("system time, an hour's tenth minute")
            << "system" << QTime(13, 9, 59) << "13:09:59:29/2" << "13:10:00:00/2" << qint64(47399952600000);
    }

    void dropFrameSeams()
    {
        QFETCH(QString, mode);
        QFETCH(QTime, from);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(qint64, afterAt);
        const bool system = mode == QLatin1String("system");
        // A place's timing must not depend on the time of day, so those rows start the clock at an
        // unrelated 18:00:00.250.
        Rig rig(system ? from : QTime(18, 0, 0, 250));
        rig.calc->slotChangedFrame30Drop();
        if (system)
            rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
        else
            rig.calc->slotChangedFile(place(from), 0);
        const qint64 start = rig.clock.wallTime().iLocalNanosOfDay;
        rig.start();
        rig.clock.advanceWaking(2000);
        QVERIFY(consecutive(rig.sent));
        // -1 stays when the label does not come, and the last comparison then fails. The search
        // starts at 1 because it looks at the value before, too.
        qint64 at = -1;
        for (size_t i = 1; i < rig.sent.size(); ++i) {
            if (text(rig.sent[i]) == after) {
                QCOMPARE(text(rig.sent[i - 1]), before);
                at = rig.sentAtLocalNanos[i] - (system ? 0 : start);
            }
        }
        QCOMPARE(at, afterAt);
    }

    // A start or end code that drop-frame leaves out is the next label that
    // exists; so is a goto.
    void dropFrameLeftOutCodes()
    {
        Rig rig;
        rig.calc->slotChangedFrame30Drop();
        rig.start(); // the free counter's 00:00:00;00
        const size_t first = rig.sent.size();
        // Neither 00:01:00;00 nor 00:02:00;00 exists, since minutes not divisible by ten have no
        // labels ;00 and ;01. The start moves to 00:01:00;02, frame 1800, and the end to
        // 00:02:00;02.
        rig.calc->slotChangedFile(place(QTime(0, 1, 0), QTime(0, 2, 0)), 0);
        rig.clock.advanceWaking(0);
        QCOMPARE(rig.last(), QStringLiteral("00:01:00:02/2"));
        // 00:02:00;02 (frame 3598) starts 1798 frames later, at 120053.2667
        // ms, so 59993.27 ms on; the place stops a millisecond into it.
        rig.clock.advanceWaking(59994);
        QVERIFY(!rig.calc->isPaused());
        QCOMPARE(rig.last(), QStringLiteral("00:02:00:02/2"));
        rig.clock.advanceWaking(1);
        QVERIFY(rig.calc->isPaused());
        QCOMPARE(rig.endCode->count(), 1);
        QCOMPARE(rig.last(), QStringLiteral("00:02:00:02/2"));
        QVERIFY(consecutive(rig.sent, first));
        QCOMPARE(int(rig.sent.size() - first), 1799);

        // Label ;01 is left out in minute five and becomes ;02, whereas a frame 30 exists in no
        // second and is refused below. The refused goto must leave the count as it was.
        rig.calc->slotGotoTimeCode(0, 5, 0, 1);
        rig.clock.advanceWaking(0);
        QCOMPARE(rig.last(), QStringLiteral("00:05:00:02/2"));
        rig.calc->slotGotoTimeCode(0, 5, 0, 30); // no frame 30: ignored
        rig.clock.advanceWaking(0);
        QCOMPARE(rig.last(), QStringLiteral("00:05:00:02/2"));
    }

    // An hour of "30 Drop" on the clock seam: 107892 frames, one wake-up
    // each, every frame 33366666 or 33366667 ns after the last, and
    // 01:00:00;00 at its exact instant (107892 * 1001 / 30 = 3599996.4 ms):
    // nothing adds up over the hour. Counted at 30 a second it would be
    // 108000 frames and 01:00:03;18.
    void dropFrameRateOverAnHour_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("place") << "place";
        QTest::newRow("free counter") << "free";
        QTest::newRow("system time") << "system";
    }

    void dropFrameRateOverAnHour()
    {
        QFETCH(QString, mode);
        Rig rig(QTime(0, 0));
        rig.calc->slotChangedFrame30Drop();
        if (mode == QLatin1String("place"))
            rig.calc->slotChangedFile(place(QTime(0, 0)), 0);
        else if (mode == QLatin1String("system"))
            rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
        rig.start();
        // slotStart() sends the value of the present instant without a wake-up, which accounts for
        // the one frame by which the two counts below differ.
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:00/2"));
        const int wakeUps = rig.clock.advanceWaking(3600000);
        QCOMPARE(int(rig.sent.size()), 107892 + 1);
        QCOMPARE(wakeUps, 107892);
        QCOMPARE(rig.last(), QStringLiteral("01:00:00:00/2"));
        // An hour of drop-frame labels ends 3.6 ms before the clock's hour, so the last frame is
        // already that old when the advance ends.
        QCOMPARE(rig.sentAtLocalNanos.back(), qint64(3599996400000));
        QVERIFY(consecutive(rig.sent));
        for (size_t i = 1; i < rig.sent.size(); ++i) {
            const qint64 length = rig.sentAtLocalNanos[i] - rig.sentAtLocalNanos[i - 1];
            if (length != 33366666 && length != 33366667)
                QFAIL(qPrintable(QStringLiteral("%1 lasts %2 ns").arg(text(rig.sent[i - 1])).arg(length)));
        }
        // Frame 107893 (01:00:00;01) at 3600029.77 ms.
        rig.clock.advanceWaking(29);
        QCOMPARE(rig.last(), QStringLiteral("01:00:00:00/2"));
        rig.clock.advanceWaking(1);
        QCOMPARE(rig.last(), QStringLiteral("01:00:00:01/2"));
    }

    // The clock's day outlasts drop-frame's labels by 86.4 ms: system time
    // holds 23:59:59;29 to midnight; a count wraps to 00:00:00;00 when its
    // labels run out, 86399913.6 ms after 00:00:00;00.
    void dropFrameDayEnds_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("midnightAt"); // ns after the start when 00:00:00;00 goes out
        // The last label, 23:59:59;29, begins at 86399880.23 ms and has to stay for about 119.8
        // ms, not the usual 33.4, until the clock reaches midnight.
        QTest::newRow("system time from 23:59:59.800") << "system" << qint64(200000000);
        // From the start of 23:59:59;28 (frame 2589406, at 86399846.866666
        // ms): 66.733334 ms to the end of the labels at 86399913.6 ms.
        QTest::newRow("count from 23:59:59;28") << "count" << qint64(66733334);
    }

    void dropFrameDayEnds()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, midnightAt);
        Rig rig(QTime(23, 59, 59, 800));
        rig.calc->slotChangedFrame30Drop();
        if (mode == QLatin1String("system"))
            rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
        else
            rig.calc->slotGotoTimeCode(23, 59, 59, 28);
        rig.start();
        const qint64 start = rig.clock.wallTime().iLocalNanosOfDay;
        rig.clock.advanceWaking(1000);
        QVERIFY(consecutive(rig.sent));
        qint64 at = -1;
        for (size_t i = 1; i < rig.sent.size(); ++i) {
            if (text(rig.sent[i]) == QLatin1String("00:00:00:00/2")) {
                QCOMPARE(text(rig.sent[i - 1]), QStringLiteral("23:59:59:29/2"));
                // elapsedNanosSince() wraps at midnight: in the system row the start is 86399.8 s
                // and the frame comes at 0, which gives 200 ms. The count's row gets to its zero
                // label before the clock's midnight.
                at = FrameMath::elapsedNanosSince(start, rig.sentAtLocalNanos[i]);
            }
        }
        QCOMPARE(at, midnightAt);
    }

    void endCodeWakesAtItsFirstMillisecondPast()
    {
        Rig rig;
        rig.start();
        rig.calc->slotChangedFile(place(QTime(0, 0, 3), QTime(0, 0, 5), true), 0);
        rig.clock.advanceWaking(2000);
        QVERIFY(!rig.calc->isPaused());
        QCOMPARE(rig.last(), QStringLiteral("00:00:05:00/0"));
        // The next frame would begin only 41.67 ms after the last. One wake-up in this millisecond
        // shows that the calculator aims at the end code as well as at frames.
        QCOMPARE(rig.clock.advanceWaking(1), 1);
        QVERIFY(rig.calc->isPaused());
        QCOMPARE(rig.closed->count(), 1);
        QCOMPARE(rig.last(), QStringLiteral("00:00:05:00/0"));
    }

    // The state changes between two frames: the new value goes out at once,
    // not at the next frame.
    void commandsReaimTheWakeUp()
    {
        Rig rig;
        rig.calc->slotChangedFrame25();
        rig.start();
        rig.calc->slotChangedFile(place(QTime(1, 0)), 3);
        // The started calculator was waiting for its next 40 ms frame. The command has to cut that
        // wait short, and one wake-up is enough to send the new value.
        QCOMPARE(rig.clock.advanceWaking(0), 1);
        QCOMPARE(rig.last(), QStringLiteral("01:00:00:00/1"));
        // This ends 20 ms into a frame, so that the following commands fall between two frames. At
        // 30 fps the same 1.020 s is 30.6 frames, which keeps the label 01:00:01:00.
        rig.clock.advanceWaking(1020);
        QCOMPARE(rig.last(), QStringLiteral("01:00:01:00/1"));

        rig.calc->slotChangedFrame30();
        rig.clock.advanceWaking(0);
        QCOMPARE(rig.last(), QStringLiteral("01:00:01:00/3"));

        rig.calc->slotChangedPlayPause();
        rig.clock.advanceWaking(5000);
        QCOMPARE(rig.last(), QStringLiteral("01:00:01:00/3"));
        rig.calc->slotChangedPlayPause();
        rig.clock.advanceWaking(0);
        QCOMPARE(rig.last(), QStringLiteral("01:00:01:00/3"));

        rig.calc->slotChangedTimeReset();
        rig.clock.advanceWaking(0);
        QCOMPARE(rig.last(), QStringLiteral("00:00:00:00/3"));

        rig.calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
        rig.clock.advanceWaking(0);
        // The clock has run 1020 ms and 5000 ms since noon, so it is at 12:00:06.020, within frame
        // 0.
        QCOMPARE(rig.last(), QStringLiteral("12:00:06:00/3"));
    }

    // A show must not jump an hour when somebody sets the computer's clock
    // or daylight saving begins in the middle of it.
    void placeAndFreeCounterIgnoreClockChanges_data()
    {
        QTest::addColumn<bool>("isPlace");
        QTest::addColumn<qint64>("stepMs");
        QTest::addColumn<int>("offsetSeconds");
        for (const bool isPlace : {true, false}) {
            const char *mode = isPlace ? "place" : "free counter";
            QTest::addRow("%s, clock set an hour ahead", mode) << isPlace << qint64(3600000) << 0;
            QTest::addRow("%s, clock set an hour back", mode) << isPlace << qint64(-3600000) << 0;
            QTest::addRow("%s, clock set 37 s ahead", mode) << isPlace << qint64(37000) << 0;
            QTest::addRow("%s, summer time begins", mode) << isPlace << qint64(0) << 3600;
            QTest::addRow("%s, summer time ends", mode) << isPlace << qint64(0) << -3600;
        }
    }

    void placeAndFreeCounterIgnoreClockChanges()
    {
        QFETCH(bool, isPlace);
        QFETCH(qint64, stepMs);
        QFETCH(int, offsetSeconds);
        Rig rig(QTime(1, 59, 58, 300));
        rig.calc->slotChangedFrame25();
        if (isPlace)
            rig.calc->slotChangedFile(place(QTime(20, 0), QTime(20, 0, 10)), 0);
        else
            rig.calc->slotChangedTimeReset();
        rig.start();
        // Together with the three seconds below the count reaches 4.510 s: 0.510 s at 25 fps is
        // 12.75 frames, hence frame 12. The ten-second place is still short of its end.
        rig.clock.advanceWaking(1510);
        if (offsetSeconds)
            rig.clock.setUtcOffset(offsetSeconds);
        else
            rig.clock.stepWall(stepMs);
        const int wakeUps = rig.clock.advanceWaking(3000);
        // Setting the clock may wake the calculator once without a new frame, so one wake-up
        // beyond the 75 frames is allowed.
        QVERIFY(wakeUps <= 3 * 25 + 1);
        QVERIFY(consecutive(rig.sent));
        QCOMPARE(rig.last(), isPlace ? QStringLiteral("20:00:04:12/1") : QStringLiteral("00:00:04:12/1"));
        QVERIFY(!rig.calc->isPaused());
    }

    // System time follows the computer's clock: a setting ends the wait at
    // once, a daylight-saving change shows from the next frame on.
    void systemTimeFollowsClockChanges_data()
    {
        QTest::addColumn<qint64>("stepMs");
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<int>("wakeUpsAtOnce");
        QTest::addColumn<QString>("next");
        QTest::newRow("clock set an hour back") << qint64(-3600000) << 0 << 1 << "13:30:15:13/1";
        QTest::newRow("clock set an hour ahead") << qint64(3600000) << 0 << 1 << "15:30:15:13/1";
        // Setting the clock back repeats labels: at 14:30:15.525 frame 13 is showing, and 10 ms
        // earlier, at .515, it is frame 12 again.
        QTest::newRow("clock set 10 ms back") << qint64(-10) << 0 << 1 << "14:30:15:12/1";
        QTest::newRow("summer time begins") << qint64(0) << 3600 << 0 << "15:30:15:14/1";
        QTest::newRow("summer time ends") << qint64(0) << -3600 << 0 << "13:30:15:14/1";
    }

    void systemTimeFollowsClockChanges()
    {
        QFETCH(qint64, stepMs);
        QFETCH(int, offsetSeconds);
        QFETCH(int, wakeUpsAtOnce);
        QFETCH(QString, next);
        Rig rig(QTime(14, 30, 15, 480));
        rig.calc->slotChangedFrame25();
        rig.calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
        rig.start();
        // From .480 to .525, which is 13.1 frames. The offset rows then need 40 ms more to see the
        // change, at .565 and so in frame 14.
        rig.clock.advanceWaking(45);
        QCOMPARE(rig.last(), QStringLiteral("14:30:15:13/1"));
        if (offsetSeconds)
            rig.clock.setUtcOffset(offsetSeconds);
        else
            rig.clock.stepWall(stepMs);
        QCOMPARE(rig.clock.advanceWaking(0), wakeUpsAtOnce);
        if (wakeUpsAtOnce == 0)
            rig.clock.advanceWaking(40);
        QCOMPARE(rig.last(), next);
        // And on from there, one frame at a time.
        const size_t from = rig.sent.size() - 1;
        rig.clock.advanceWaking(2000);
        QCOMPARE(int(rig.sent.size() - from), 51);
        QVERIFY(consecutive(rig.sent, from));
    }

    // Standard output to a pipe nobody reads: the verbose line of the start
    // must not hold the calculator's thread, which has frames to send.
    void verboseStartNeverWaitsOnAStalledOutput()
    {
        StalledStdout output;
        // Its own thread, as in the program: real-time scheduling, if granted,
        // stays with it.
        auto started = std::async(std::launch::async, [] {
            Rig rig(QTime(12, 0), true);
            rig.calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
            rig.calc->setRealtimeScheduling(true);
            rig.calc->slotStart();
            const size_t first = rig.sent.size();
            rig.clock.advanceNanos(123456); // off the millisecond grid
            rig.clock.advanceWaking(1000);
            // A failing QCOMPARE returns without a value, which a lambda that yields an int cannot
            // do. The thread hands back its number of frames, or -1 for a gap, and the test
            // compares it.
            return consecutive(rig.sent) ? int(rig.sent.size() - first) : -1;
        });
        // A stuck thread would make get() wait without end, so the test waits ten seconds at most
        // and fetches the result only after checking this flag.
        const bool bReturned = started.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // The output is collected before any check: a failing check leaves the function, and the
        // destructor of a future from std::async waits for its thread.
        const QByteArray text = output.finish("\ncalculator thread: ", 20000);
        QVERIFY2(bReturned, "the calculator waited for standard output");
        QCOMPARE(started.get(), 24);
        QVERIFY2(text.contains("\ncalculator thread: "), text.right(200).constData());
    }

    // What the outputs are told when the state changes: the steps as the
    // front ends give them, the calculator woken by its own timer.
    void sinksHearTheTransport_data()
    {
        QTest::addColumn<QStringList>("steps");
        // told is the complete list in order, so an event too many fails a row just like a missing
        // one.
        QTest::addColumn<QStringList>("told");
        // A start from a new position is told in two events, first where the count is and then
        // that it runs. Resuming after a pause or a freeze brings Started alone, with the value at
        // which the output goes on.
        const QString start = "Located 00:00:00:00/1", started = "Started 00:00:00:00/1";
        QTest::newRow("nothing before play") << QStringList{"wait 1000"} << QStringList{};
        QTest::newRow("play from the start")
            << QStringList{"play", "wait 1000"} << QStringList{start, started};
        QTest::newRow("pause holds the value sent")
            << QStringList{"play", "wait 1000", "pause", "wait 1000"}
            << QStringList{start, started, "Paused 00:00:01:00/1"};
        QTest::newRow("play goes on from it")
            << QStringList{"play", "wait 1000", "pause", "wait 1000", "play", "wait 100"}
            << QStringList{start, started, "Paused 00:00:01:00/1", "Started 00:00:01:00/1"};
        QTest::newRow("freeze holds, release jumps on")
            << QStringList{"play", "wait 1000", "freeze", "wait 1000", "freeze", "wait 100"}
            << QStringList{start, started, "Paused 00:00:01:00/1", "Started 00:00:02:00/1"};
        QTest::newRow("a place starts") << QStringList{"play", "wait 1000", "place", "wait 100"}
                                        << QStringList{start, started, "Located 01:00:00:00/1"};
        // The place is started out of the pause, so Started follows Located; its end two seconds
        // later is told as a pause at the last value sent.
        QTest::newRow("a place ends")
            << QStringList{"place", "wait 5000"}
            << QStringList{"Located 01:00:00:00/1", "Started 01:00:00:00/1", "Paused 01:00:02:00/1"};
        QTest::newRow("goto") << QStringList{"play", "wait 1000", "goto", "wait 100"}
                              << QStringList{start, started, "Located 02:00:00:05/1"};
        QTest::newRow("reset while running") << QStringList{"play", "wait 1000", "reset", "wait 100"}
                                             << QStringList{start, started, start};
        QTest::newRow("reset while paused, then play")
            << QStringList{"play", "wait 1000", "pause", "reset", "wait 1000", "play", "wait 100"}
            << QStringList{start, started, "Paused 00:00:01:00/1", start, started};
        // One second is frame 25 at the old rate and frame 30 at the new one, so the label stays
        // the same and only its type changes.
        QTest::newRow("a new rate") << QStringList{"play", "wait 1000", "30fps", "wait 100"}
                                    << QStringList{start, started, "RateChanged 00:00:01:00/3"};
        QTest::newRow("system time") << QStringList{"system", "wait 100"}
                                     << QStringList{"Located 12:00:00:00/1", "Started 12:00:00:00/1"};
        QTest::newRow("reset leaves system time as it runs")
            << QStringList{"system", "wait 100", "reset", "wait 100"}
            << QStringList{"Located 12:00:00:00/1", "Started 12:00:00:00/1"};
        QTest::newRow("the computer's clock set an hour on")
            << QStringList{"system", "wait 1000", "clock +1h", "wait 0"}
            << QStringList{"Located 12:00:00:00/1", "Started 12:00:00:00/1", "Located 13:00:01:00/1"};
    }
    void sinksHearTheTransport()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, told);
        Rig rig;
        auto sink = std::make_shared<SinkRecorder>(rig.clock);
        rig.calc->addSink(sink);
        // As the program starts it.
        rig.calc->slotChangedFrames(Fps25);
        rig.calc->setPause(true);
        rig.calc->slotChangedTimeReset();
        rig.start();
        // A step that none of the branches knows fails the test, so a misspelt row cannot pass as
        // one that does nothing. "wait 0" moves no time and only lets a wake-up due now happen.
        for (const QString &step : std::as_const(steps)) {
            if (step.startsWith("wait "))
                rig.clock.advanceWaking(step.mid(5).toInt());
            else if (step == "play")
                rig.calc->setPause(false);
            else if (step == "pause")
                rig.calc->setPause(true);
            else if (step == "freeze")
                rig.calc->slotChangedFreeze();
            else if (step == "reset")
                rig.calc->slotChangedTimeReset();
            else if (step == "place")
                rig.calc->slotChangedFile(place(QTime(1, 0), QTime(1, 0, 2)), 2);
            else if (step == "goto")
                rig.calc->slotGotoTimeCode(2, 0, 0, 5);
            else if (step == "30fps")
                rig.calc->slotChangedFrames(Fps30);
            else if (step == "system")
                rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
            else if (step == "clock +1h")
                rig.clock.stepWall(3600000);
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        QCOMPARE(sink->events, told);
    }

    // Every frame carries the instant it began on the monotonic clock: the
    // one the calculator woke for, or before it when a command comes in the
    // middle of a frame. In system time too, where it counts on the wall clock.
    void sinksGetTheFramesStartOnTheMonotonicClock_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<int>("type");
        for (const int type : {int(Fps30), int(Fps30Drop)}) {
            QTest::addRow("system time, %s", timeCodeFormatLabel(type)) << true << type;
            QTest::addRow("free counter, %s", timeCodeFormatLabel(type)) << false << type;
        }
    }
    void sinksGetTheFramesStartOnTheMonotonicClock()
    {
        QFETCH(bool, system);
        QFETCH(int, type);
        // At 30 fps .517 lies within frame 15, which began at .500, so in system time the very
        // first value is sent after its due instant.
        Rig rig(QTime(12, 0, 0, 517));
        auto sink = std::make_shared<SinkRecorder>(rig.clock);
        rig.calc->addSink(sink);
        rig.calc->slotChangedFrames(TimeCodeFormat(type));
        if (system)
            rig.calc->slotChangedFile(nullptr, TimecodeCalculator::SystemTimePlace);
        rig.start();
        rig.clock.advanceNanos(123456); // off the millisecond grid
        rig.clock.advanceWaking(1000);
        rig.calc->slotChangedFreeze();
        rig.clock.advanceWaking(0);
        // Frozen, the calculator sends no frame while this time passes. For the free counter at 30
        // fps the release then comes at 1002.469134 ms, 2469134 ns after frame 30 began, and the
        // frame must carry the earlier instant.
        rig.clock.advanceNanos(2345678);
        rig.calc->slotChangedFreeze(); // in the middle of a frame
        rig.clock.advanceWaking(0);
        rig.clock.advanceWaking(100);
        // Guards the loop below, which would pass without checking anything if no frames had come.
        QVERIFY(sink->frames.size() > 30);
        int midFrame = 0;
        for (const SinkRecorder::Frame &frame : sink->frames) {
            const TimeCode &value = frame.value;
            // The time of day (system) or of the count (free counter) at which the value began.
            const qint64 began = FrameMath::timeOfLabel(type, value.Hour, value.Minute, value.Seconds, value.Frame);
            // The moment of sending on the scale the value counts on: the time of day in system
            // time, the time since monotonicStart() for the free counter. Its distance from the
            // label's own time is how late the frame was sent.
            const qint64 nowOfValue = system ? frame.iLocalNanosThen
                                             : FrameMath::elapsedNanosSince(rig.calc->monotonicStart(),
                                                                            frame.iMonotonicThen);
            // iDue has to lie just as far back on the monotonic clock, to the nanosecond. For a
            // frame sent at its start both sides are zero.
            QCOMPARE(frame.iMonotonicThen - frame.iDue, nowOfValue - began);
            if (frame.iDue != frame.iMonotonicThen)
                ++midFrame;
        }
        // The release, and in system time the start at 12:00:00.517.
        QCOMPARE(midFrame, system ? 2 : 1);
    }

    void stoppedCalculatorSleeps()
    {
        Rig rig;
        rig.start();
        QVERIFY(rig.calc->isTicking());
        QSignalSpy stopped(rig.calc.get(), &TimecodeTimer::stoped);
        rig.calc->slotStop();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!rig.calc->isTicking());
        // A wake-up left pending by the stop would be counted here, as a second holds 24 frames at
        // the default rate.
        QCOMPARE(rig.clock.advanceWaking(1000), 0);
    }
};

// Needs no display, but sets up the QCoreApplication with which the event loop delivers the queued
// calls. The generated moc code is included after the class because Q_OBJECT stands in a source
// file, not a header.
QTEST_GUILESS_MAIN(TestTimecodeCalculator)
#include "tst_timecodecalculator.moc"
