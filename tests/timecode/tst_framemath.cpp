#include "base/FrameMath.h"
#include "base/FrameTick.h"
#include "timecode/PlaceTimes.h"

#include <QTime>
#include <QtTest>

using namespace FrameMath;

Q_DECLARE_METATYPE(TimeCode)

namespace {
constexpr qint64 Ms = NanosPerMSec;
constexpr qint64 Second = 1000 * Ms;

// The value shown and sent at t nanoseconds into the day.
TimeCode shownAt(qint64 nanosOfDay, int type)
{
    return labelOf(type, frameShownAt(type, nanosOfDay));
}

TimeCode code(int h, int m, int s, int f, int type)
{
    return TimeCode{quint8(f), quint8(s), quint8(m), quint8(h), quint8(type)};
}

// Frame lengths in nanoseconds, written out: the two whole nanoseconds
// around each rate's period (1/24 s, 1/25 s, 1001/30000 s, 1/30 s).
struct Lengths
{
    qint64 shortest;
    qint64 longest;
};
Lengths lengthsOf(int type)
{
    switch (type) {
    case Fps24: return {41666666, 41666667};
    case Fps25: return {40000000, 40000000};
    case Fps30Drop: return {33366666, 33366667};
    default: return {33333333, 33333334};
    }
}
}

class TestFrameMath : public QObject
{
    Q_OBJECT

private slots:
    // Where frames begin, in nanoseconds from 00:00:00:00: on the exact
    // period, rounded down to the nanosecond.
    void frameEdges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("nanos");
        QTest::addColumn<qint64>("frame");
        const struct { int type; qint64 nanos; qint64 frame; } rows[] = {
            {Fps25, 0, 0}, {Fps25, 40 * Ms - 1, 0}, {Fps25, 40 * Ms, 1}, {Fps25, 960 * Ms, 24}, {Fps25, 999 * Ms, 24},
            {Fps24, 41666665, 0}, {Fps24, 41666666, 1}, {Fps24, 83333332, 1}, {Fps24, 83333333, 2},
            {Fps24, 125 * Ms - 1, 2}, {Fps24, 125 * Ms, 3}, {Fps24, Second - 1, 23}, {Fps24, Second, 24},
            {Fps30, 33333332, 0}, {Fps30, 33333333, 1}, {Fps30, 66666666, 2}, {Fps30, 100 * Ms, 3},
            {Fps30, 966666665, 28}, {Fps30, 966666666, 29}, {Fps30, Second, 30},
            // 1001/30 ms a frame: frame 30 at 1001 ms, 1800 at 60060 ms.
            {Fps30Drop, 33366665, 0}, {Fps30Drop, 33366666, 1}, {Fps30Drop, 1001 * Ms - 1, 29},
            {Fps30Drop, 1001 * Ms, 30}, {Fps30Drop, 60060 * Ms, 1800},
            // 17982 * 1001 / 30 = 599999.4 ms; an hour of labels is 3599.9964 s.
            {Fps30Drop, 599999400000 - 1, 17981}, {Fps30Drop, 599999400000, 17982},
            {Fps30Drop, 3599996400000 - 1, 107891}, {Fps30Drop, 3599996400000, 107892},
            {Fps30Drop, 3600029766666, 107893}, // 3600029.7666.. ms
            // The day's last label at 86399880.2333 ms; the labels end at 86399913.6 ms.
            {Fps30Drop, 86399880233333, 2589407}, {Fps30Drop, 86399913600000, 2589408},
        };
        for (const auto &row : rows)
            QTest::addRow("type %d at %lld ns", row.type, row.nanos) << row.type << row.nanos << row.frame;
    }

    void frameEdges()
    {
        QFETCH(int, type);
        QFETCH(qint64, nanos);
        QFETCH(qint64, frame);
        QCOMPARE(frameAt(type, nanos), frame);
        QVERIFY(frameStart(type, frame) <= nanos);
        QVERIFY(frameStart(type, frame + 1) > nanos);
    }

    // Every frame lasts the rate's period to within a nanosecond: from the
    // day's start, over a minute and a ten-minute seam, to the day's end, and
    // far beyond a day (a count that runs for weeks).
    void everyFrameLastsThePeriod_data()
    {
        QTest::addColumn<int>("type");
        for (int type = Fps24; type <= Fps30; ++type)
            QTest::addRow("%s", timeCodeFormatLabel(type)) << type;
    }

    void everyFrameLastsThePeriod()
    {
        QFETCH(int, type);
        const Lengths lengths = lengthsOf(type);
        for (const qint64 from : {qint64(0), qint64(1700), qint64(17900), qint64(framesPerDay(type) - 100),
                                  qint64(30) * framesPerDay(type)}) {
            for (qint64 frame = from; frame < from + 200; ++frame) {
                const qint64 length = frameStart(type, frame + 1) - frameStart(type, frame);
                QVERIFY2(length == lengths.shortest || length == lengths.longest,
                         qPrintable(QStringLiteral("frame %1 lasts %2 ns").arg(frame).arg(length)));
                QCOMPARE(frameAt(type, frameStart(type, frame)), frame);
                if (frame > 0)
                    QCOMPARE(frameAt(type, frameStart(type, frame) - 1), frame - 1);
            }
        }
    }

    // Nothing adds up: whole hours and the day end where the rate puts
    // them, to the nanosecond.
    void gridEndsExactly()
    {
        QCOMPARE(frameStart(Fps24, 24 * 3600), 3600 * Second);
        QCOMPARE(frameStart(Fps30, 30 * 3600), 3600 * Second);
        QCOMPARE(frameStart(Fps30Drop, 107892), qint64(3599996400000));
        QCOMPARE(countedDayNanos(Fps30Drop), qint64(86399913600000));
        QCOMPARE(countedDayNanos(Fps24), NanosPerDay);
        QCOMPARE(countedDayNanos(Fps30), NanosPerDay);
    }

    // Frame numbers of the day and their drop-frame labels, both ways.
    void dropFrameLabels_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("label");
        const struct { int frame; const char *label; } rows[] = {
            {0, "00:00:00;00"},        {1, "00:00:00;01"},        {1799, "00:00:59;29"},
            {1800, "00:01:00;02"},     {1801, "00:01:00;03"},     {3597, "00:01:59;29"},
            {3598, "00:02:00;02"},     {16183, "00:08:59;29"},    {16184, "00:09:00;02"},
            {17981, "00:09:59;29"},    {17982, "00:10:00;00"},    {17983, "00:10:00;01"},
            {19781, "00:10:59;29"},    {19782, "00:11:00;02"},    {107891, "00:59:59;29"},
            {107892, "01:00:00;00"},   {1294704, "12:00:00;00"},  {2587609, "23:58:59;29"},
            {2587610, "23:59:00;02"},  {2589407, "23:59:59;29"},
        };
        for (const auto &row : rows)
            QTest::addRow("%d", row.frame) << row.frame << QString::fromLatin1(row.label);
    }

    void dropFrameLabels()
    {
        QFETCH(int, frame);
        QFETCH(QString, label);
        const TimeCode value = labelOf(Fps30Drop, frame);
        QCOMPARE(value.toString(), label);
        QCOMPARE(value.Type, quint8(Fps30Drop));
        QVERIFY(!isLeftOut(Fps30Drop, value.Minute, value.Seconds, value.Frame));
        QCOMPARE(frameOfLabel(Fps30Drop, value.Hour, value.Minute, value.Seconds, value.Frame), frame);
        // The label stands from the frame's first nanosecond to its last.
        QVERIFY(shownAt(frameStart(Fps30Drop, frame), Fps30Drop) == value);
        QVERIFY(shownAt(frameStart(Fps30Drop, frame + 1) - 1, Fps30Drop) == value);
    }

    // A label drop-frame leaves out is read as the next one that exists;
    // fields that are no label at the rate give -1.
    void labelsToFrames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("label");
        QTest::addColumn<int>("frame");
        QTest::addColumn<qint64>("start");
        const auto row = [](const char *name, int type, QList<int> label, int frame, qint64 start) {
            QTest::newRow(name) << type << label << frame << start;
        };
        row("drop 00:01:00;00 is ;02", Fps30Drop, {0, 1, 0, 0}, 1800, 60060 * Ms);
        row("drop 00:01:00;01 is ;02", Fps30Drop, {0, 1, 0, 1}, 1800, 60060 * Ms);
        row("drop 00:01:00;02", Fps30Drop, {0, 1, 0, 2}, 1800, 60060 * Ms);
        row("drop 00:01:01;00 exists", Fps30Drop, {0, 1, 1, 0}, 1828, 60994266666);
        row("drop 00:10:00;00 exists", Fps30Drop, {0, 10, 0, 0}, 17982, 599999400000);
        row("drop 00:20:00;01 exists", Fps30Drop, {0, 20, 0, 1}, 2 * 17982 + 1, 1200032166666);
        row("drop 01:00:00;00 exists", Fps30Drop, {1, 0, 0, 0}, 107892, 3599996400000);
        row("drop 23:59:00;00 is ;02", Fps30Drop, {23, 59, 0, 0}, 2587610, 86339920333333);
        row("drop frame 30", Fps30Drop, {0, 0, 0, 30}, -1, -1);
        row("drop hour 24", Fps30Drop, {24, 0, 0, 0}, -1, -1);
        row("30 00:01:00:00 exists", Fps30, {0, 1, 0, 0}, 1800, 60 * Second);
        row("25 frame 24", Fps25, {1, 0, 0, 24}, 90024, 3600960 * Ms);
        row("24 frame 1", Fps24, {0, 0, 0, 1}, 1, 41666666);
        row("25 frame 25", Fps25, {0, 0, 0, 25}, -1, -1);
        row("24 minute 60", Fps24, {0, 60, 0, 0}, -1, -1);
        row("24 negative second", Fps24, {0, 0, -1, 0}, -1, -1);
    }

    void labelsToFrames()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, label);
        QFETCH(int, frame);
        QFETCH(qint64, start);
        QCOMPARE(frameOfLabel(type, label[0], label[1], label[2], label[3]), frame);
        QCOMPARE(timeOfLabel(type, label[0], label[1], label[2], label[3]), start);
    }

    // Walking every label of a day in order, those that exist are the
    // frames 0, 1, 2, ... one by one; drop-frame leaves out 2 labels in 9
    // minutes of 10, 2592000 - 2589408 = 2592 in all.
    void everyLabelOfTheDayIsOneFrame_data()
    {
        QTest::addColumn<int>("type");
        for (int type = Fps24; type <= Fps30; ++type)
            QTest::addRow("%s", timeCodeFormatLabel(type)) << type;
    }

    void everyLabelOfTheDayIsOneFrame()
    {
        QFETCH(int, type);
        const int fps = framesPerSecond(type);
        int next = 0;
        int leftOut = 0;
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; ++m)
                for (int s = 0; s < 60; ++s)
                    for (int f = 0; f < fps; ++f) {
                        if (isLeftOut(type, m, s, f)) {
                            ++leftOut;
                            continue;
                        }
                        const TimeCode value = labelOf(type, next);
                        if (value.Hour != h || value.Minute != m || value.Seconds != s || value.Frame != f)
                            QFAIL(qPrintable(QStringLiteral("frame %1 is %2").arg(next).arg(value.toString())));
                        if (frameOfLabel(type, h, m, s, f) != next)
                            QFAIL(qPrintable(QStringLiteral("%1 is no frame %2").arg(value.toString()).arg(next)));
                        ++next;
                    }
        QCOMPARE(next, framesPerDay(type));
        QCOMPARE(leftOut, type == Fps30Drop ? 2592 : 0);
    }

    // The clock's day outlasts drop-frame's labels: its last 86.4 ms hold
    // the last label, which never wraps early to 00:00:00;00.
    void dropFrameDayEnds()
    {
        QCOMPARE(framesPerDay(Fps30Drop), 2589408);
        QCOMPARE(shownAt(NanosPerDay - 1, Fps30Drop).toString(), QStringLiteral("23:59:59;29"));
        QCOMPARE(shownAt(86399880 * Ms, Fps30Drop).toString(), QStringLiteral("23:59:59;28"));
        QCOMPARE(nanosToNextChange(Fps30Drop, 86399881 * Ms, -1), NanosPerDay - 86399881 * Ms);
        QCOMPARE(nanosToNextChange(Fps30, NanosPerDay - Ms, -1), Ms);
    }

    // Read as 30 labels a second, a drop-frame label stays within its error
    // of the clock: up to 60 ms behind before a minute's drop, up to 61 ms
    // ahead after the ninth, 3.6 ms more ahead with every hour; one frame
    // more behind as the label stands for a whole frame.
    void dropFrameTracksTheClock()
    {
        for (qint64 t = 0; t < NanosPerDay; t += 997 * Ms) { // prime: every phase of the frame comes up
            const TimeCode drop = shownAt(t, Fps30Drop);
            const qint64 labelMs = ((drop.Hour * 60 + drop.Minute) * 60 + drop.Seconds) * 1000 + drop.Frame * 1000 / 30;
            QVERIFY2(labelMs - t / Ms >= -95 && labelMs - t / Ms <= 150,
                     qPrintable(QStringLiteral("%1 at %2").arg(drop.toString()).arg(t)));
        }
        // At the clock's whole hours the label is the hour, 3.6 ms further
        // ahead each time: a frame after 10 hours, two after 19.
        for (int h = 1; h < 24; ++h)
            QCOMPARE(shownAt(h * 3600 * Second, Fps30Drop).toString(),
                     QString::asprintf("%02d:00:00;%02d", h, h < 10 ? 0 : h < 19 ? 1 : 2));
    }

    void timeCodeFieldsFollowTheTimeOfDay()
    {
        const TimeCode value = shownAt(QTime(23, 59, 59, 999).msecsSinceStartOfDay() * Ms, Fps25);
        QCOMPARE(value.Hour, quint8(23));
        QCOMPARE(value.Minute, quint8(59));
        QCOMPARE(value.Seconds, quint8(59));
        QCOMPARE(value.Frame, quint8(24));
        QCOMPARE(value.Type, quint8(Fps25));
        QVERIFY(shownAt(0, Fps24) == TimeCode());
    }

    // The wake-up lands on the first nanosecond of the next value: one
    // nanosecond earlier still shows the old one. Through a day's end too:
    // the clock's (system time) and a count's, which at drop-frame wraps
    // 86.4 ms before the clock's.
    void nextChangeIsTheFirstDifferentInstant_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("counted");
        for (int type = Fps24; type <= Fps30; ++type) {
            QTest::addRow("%s clock", timeCodeFormatLabel(type)) << type << false;
            QTest::addRow("%s count", timeCodeFormatLabel(type)) << type << true;
        }
    }

    void nextChangeIsTheFirstDifferentInstant()
    {
        QFETCH(int, type);
        QFETCH(bool, counted);
        const qint64 day = counted ? countedDayNanos(type) : NanosPerDay;
        // The clock's last 86.4 ms hold drop-frame's last label.
        const qint64 longest = (type == Fps30Drop && !counted ? 121 : 42) * Ms;
        const auto at = [type, day](qint64 nanos) { return shownAt(nanos % day, type); };
        for (const qint64 from : {qint64(0), 59000 * Ms, day - 1500 * Ms}) {
            for (qint64 t = from; t < from + 1500 * Ms && t < day; t += Ms / 3) {
                const qint64 in = nanosToNextChange(type, t, -1, day);
                QVERIFY(in > 0 && in <= longest);
                QVERIFY2(at(t + in) != at(t), qPrintable(QString::number(t)));
                QVERIFY2(at(t + in - 1) == at(t), qPrintable(QString::number(t)));
            }
        }
    }

    // A place runs until a millisecond into its end code's frame (5 s here).
    void nextChangeStopsAtTheEnd_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("no end") << 4999 * Ms << qint64(-1) << 1 * Ms;
        QTest::newRow("at the end code") << 5000 * Ms << 5001 * Ms << 1 * Ms;
        QTest::newRow("inside its last millisecond") << 5000 * Ms + Ms / 2 << 5001 * Ms << Ms / 2;
        QTest::newRow("frame starts first") << 4999 * Ms + Ms / 2 << 5001 * Ms << Ms / 2;
        QTest::newRow("long before it") << 1000 * Ms << 5001 * Ms << 40 * Ms;
        QTest::newRow("already past") << 5001 * Ms << 5001 * Ms << 39 * Ms;
    }

    void nextChangeStopsAtTheEnd()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, end);
        QFETCH(qint64, expected);
        QCOMPARE(nanosToNextChange(Fps25, now, end), expected);
    }

    void elapsedNanosRunThroughMidnight()
    {
        QCOMPARE(elapsedNanosSince(NanosPerDay - 5, 7), qint64(12));
        QCOMPARE(elapsedNanosSince(100, 99), NanosPerDay - 1);
        // A monotonic clock may read below zero from its origin.
        QCOMPARE(elapsedNanosSince(-3 * NanosPerDay - 10, 20), qint64(30));
        // A drop-frame count wraps after its day of labels.
        const qint64 dropDay = countedDayNanos(Fps30Drop);
        QCOMPARE(elapsedNanosSince(0, dropDay + 5, dropDay), qint64(5));
        QCOMPARE(elapsedNanosSince(0, NanosPerDay, dropDay), NanosPerDay - dropDay);
    }

    void placeCodes()
    {
        SettingStructItem item;
        QCOMPARE(PlaceTimes::startOf(item, Fps25), qint64(0));
        const qint64 end = QTime(23, 59, 59).msecsSinceStartOfDay() * Ms;
        QCOMPARE(PlaceTimes::endCodeOf(item, Fps25), end);
        QCOMPARE(PlaceTimes::endOf(item, Fps25), end + Ms);
        QVERIFY(!PlaceTimes::isPastEnd(end + Ms - 1, item, Fps25));
        QVERIFY(PlaceTimes::isPastEnd(end + Ms, item, Fps25));

        item.StartHour = 10;
        item.StartSeconds = 5;
        QCOMPARE(PlaceTimes::startOf(item, Fps24), QTime(10, 0, 5).msecsSinceStartOfDay() * Ms);

        // Store values are not range checked: no such start is 00:00:00,
        // no such end is never reached.
        item.StartMinute = 60;
        QCOMPARE(PlaceTimes::startOf(item, Fps24), qint64(0));
        QCOMPARE(PlaceTimes::startOf(item, Fps30Drop), qint64(0));
        item.EndHour = 24;
        QCOMPARE(PlaceTimes::endOf(item, Fps30Drop), qint64(-1));
        QVERIFY(!PlaceTimes::isPastEnd(NanosPerDay - 1, item, Fps24));
        QVERIFY(!PlaceTimes::isPastEnd(NanosPerDay - 1, item, Fps30Drop));
    }

    // At drop-frame start and end codes are labels too: 00:01:00 does not
    // exist and is 00:01:00;02, frame 1800, which starts at 60060 ms.
    void dropFramePlaceCodes()
    {
        SettingStructItem item;
        item.StartMinute = 1;
        item.EndHour = 0;
        item.EndMinute = 1;
        item.EndSeconds = 0;
        QCOMPARE(PlaceTimes::startOf(item, Fps30Drop), 60060 * Ms);
        QCOMPARE(PlaceTimes::startOf(item, Fps30), 60000 * Ms);
        QCOMPARE(PlaceTimes::endCodeOf(item, Fps30Drop), 60060 * Ms);
        QVERIFY(!PlaceTimes::isPastEnd(60061 * Ms - 1, item, Fps30Drop));
        QVERIFY(PlaceTimes::isPastEnd(60061 * Ms, item, Fps30Drop));
        item.EndMinute = 10; // exists: 00:10:00;00, frame 17982
        QCOMPARE(PlaceTimes::endCodeOf(item, Fps30Drop), qint64(599999400000));
        item.EndHour = 23;
        item.EndMinute = 59;
        item.EndSeconds = 59;
        // 23:59:59;00, frame 2589378, at 86398912.6 ms.
        QCOMPARE(PlaceTimes::endCodeOf(item, Fps30Drop), qint64(86398912600000));
    }

    // The frame after a tick, and when it begins: through seconds, the
    // drop-frame seams, midnight, at every rate; each frame as long as the
    // rate's period to the nanosecond.
    void tickNext_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::addColumn<TimeCode>("next");
        QTest::addColumn<qint64>("length");
        QTest::newRow("24: the first frame") << code(0, 0, 0, 0, Fps24) << code(0, 0, 0, 1, Fps24) << qint64(41666666);
        QTest::newRow("24: the second frame") << code(0, 0, 0, 1, Fps24) << code(0, 0, 0, 2, Fps24) << qint64(41666667);
        QTest::newRow("25: into the next second") << code(10, 0, 0, 24, Fps25) << code(10, 0, 1, 0, Fps25) << qint64(40000000);
        QTest::newRow("30: the first frame") << code(0, 0, 0, 0, Fps30) << code(0, 0, 0, 1, Fps30) << qint64(33333333);
        QTest::newRow("30: into the next hour") << code(10, 59, 59, 29, Fps30) << code(11, 0, 0, 0, Fps30) << qint64(33333334);
        QTest::newRow("30 leaves nothing out") << code(10, 0, 59, 29, Fps30) << code(10, 1, 0, 0, Fps30) << qint64(33333334);
        QTest::newRow("drop: the first frame")
            << code(0, 0, 0, 0, Fps30Drop) << code(0, 0, 0, 1, Fps30Drop) << qint64(33366666);
        QTest::newRow("drop: a minute leaves out 0 and 1")
            << code(0, 0, 59, 29, Fps30Drop) << code(0, 1, 0, 2, Fps30Drop) << qint64(33366667);
        QTest::newRow("drop: a tenth minute keeps them")
            << code(10, 9, 59, 29, Fps30Drop) << code(10, 10, 0, 0, Fps30Drop) << qint64(33366667);
        QTest::newRow("24: through midnight") << code(23, 59, 59, 23, Fps24) << code(0, 0, 0, 0, Fps24) << qint64(41666667);
        QTest::newRow("25: through midnight") << code(23, 59, 59, 24, Fps25) << code(0, 0, 0, 0, Fps25) << qint64(40000000);
        QTest::newRow("drop: through midnight")
            << code(23, 59, 59, 29, Fps30Drop) << code(0, 0, 0, 0, Fps30Drop) << qint64(33366667);
    }

    void tickNext()
    {
        QFETCH(TimeCode, value);
        QFETCH(TimeCode, next);
        QFETCH(qint64, length);
        const int type = value.Type;
        const qint64 index = frameOfLabel(type, value.Hour, value.Minute, value.Seconds, value.Frame);
        const qint64 due = 5 * Second + 123;
        const FrameTick tick{value, index, due, framePeriodOf(type)};
        const FrameTick after = tick.next();
        QCOMPARE(after.value, next);
        QCOMPARE(after.iIndex, qint64(frameOfLabel(type, next.Hour, next.Minute, next.Seconds, next.Frame)));
        QCOMPARE(after.iDueNanos - due, length);
        QCOMPARE(tick.nextDueNanos(), after.iDueNanos);
        QVERIFY(tick.isFollowedBy(after));
    }

    // Ten thousand ticks on: still the rate's period to within a nanosecond
    // each, and the whole run as long as the exact period times the frames.
    void ticksStayOnTheGrid_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("span"); // 3000 frames, written out
        QTest::newRow("24") << int(Fps24) << qint64(125 * Second);
        QTest::newRow("25") << int(Fps25) << qint64(120 * Second);
        QTest::newRow("30 Drop") << int(Fps30Drop) << qint64(100100 * Ms);
        QTest::newRow("30") << int(Fps30) << qint64(100 * Second);
    }

    void ticksStayOnTheGrid()
    {
        QFETCH(int, type);
        QFETCH(qint64, span);
        const Lengths lengths = lengthsOf(type);
        const int first = framesPerDay(type) - 1000; // through midnight
        FrameTick tick{labelOf(type, first), first, 7 * Second, framePeriodOf(type)};
        for (int i = 0; i < 3000; ++i) {
            const FrameTick next = tick.next();
            const qint64 length = next.iDueNanos - tick.iDueNanos;
            QVERIFY2(length == lengths.shortest || length == lengths.longest, qPrintable(QString::number(length)));
            tick = next;
        }
        QCOMPARE(tick.iDueNanos - 7 * Second, span);
        QCOMPARE(tick.iIndex, qint64(2000));
    }

    // Which frame continues the grid: the next label, near the instant the
    // grid gives it (a wall clock slewed by a few microseconds is the same
    // grid, one set by 10 ms is not).
    void tickIsFollowedBy_data()
    {
        QTest::addColumn<TimeCode>("later");
        QTest::addColumn<qint64>("offset"); // from the instant of the next frame
        QTest::addColumn<bool>("follows");
        QTest::newRow("the next frame") << code(10, 0, 0, 6, Fps25) << qint64(0) << true;
        QTest::newRow("slewed") << code(10, 0, 0, 6, Fps25) << qint64(20000) << true;
        QTest::newRow("slewed back") << code(10, 0, 0, 6, Fps25) << qint64(-20000) << true;
        QTest::newRow("set 10 ms on") << code(10, 0, 0, 6, Fps25) << qint64(10 * Ms) << false;
        QTest::newRow("set 10 ms back") << code(10, 0, 0, 6, Fps25) << qint64(-10 * Ms) << false;
        QTest::newRow("the same frame") << code(10, 0, 0, 5, Fps25) << qint64(0) << false;
        QTest::newRow("one left out") << code(10, 0, 0, 7, Fps25) << qint64(0) << false;
        QTest::newRow("another rate") << code(10, 0, 0, 6, Fps30) << qint64(0) << false;
    }

    void tickIsFollowedBy()
    {
        QFETCH(TimeCode, later);
        QFETCH(qint64, offset);
        QFETCH(bool, follows);
        const FrameTick tick{code(10, 0, 0, 5, Fps25), 900005, Second, framePeriodOf(Fps25)};
        const FrameTick other{later, frameOfLabel(later.Type, 10, 0, 0, later.Frame), Second + 40 * Ms + offset,
                              framePeriodOf(later.Type)};
        QCOMPARE(tick.isFollowedBy(other), follows);
    }

    // A label at its rate, and how it reads.
    void timeCodeValidityAndText_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("25") << code(10, 20, 30, 24, Fps25) << true << "10:20:30:24";
        QTest::newRow("25 frame 25") << code(10, 20, 30, 25, Fps25) << false << "10:20:30:25";
        QTest::newRow("24 frame 23") << code(0, 0, 0, 23, Fps24) << true << "00:00:00:23";
        QTest::newRow("24 frame 24") << code(0, 0, 0, 24, Fps24) << false << "00:00:00:24";
        QTest::newRow("30 frame 29") << code(23, 59, 59, 29, Fps30) << true << "23:59:59:29";
        QTest::newRow("hour 24") << code(24, 0, 0, 0, Fps30) << false << "24:00:00:00";
        QTest::newRow("minute 60") << code(0, 60, 0, 0, Fps30) << false << "00:60:00:00";
        QTest::newRow("second 60") << code(0, 0, 60, 0, Fps30) << false << "00:00:60:00";
        QTest::newRow("drop") << code(1, 2, 3, 4, Fps30Drop) << true << "01:02:03;04";
        QTest::newRow("drop leaves out 00:01:00;00") << code(0, 1, 0, 0, Fps30Drop) << false << "00:01:00;00";
        QTest::newRow("drop leaves out 00:01:00;01") << code(0, 1, 0, 1, Fps30Drop) << false << "00:01:00;01";
        QTest::newRow("drop keeps 00:10:00;00") << code(0, 10, 0, 0, Fps30Drop) << true << "00:10:00;00";
        QTest::newRow("30 keeps 00:01:00:00") << code(0, 1, 0, 0, Fps30) << true << "00:01:00:00";
        QTest::newRow("no such type") << code(0, 0, 0, 0, 4) << false << "00:00:00:00";
    }

    void timeCodeValidityAndText()
    {
        QFETCH(TimeCode, value);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        QCOMPARE(value.isValid(), valid);
        QCOMPARE(value.toString(), text);
    }
};

QTEST_GUILESS_MAIN(TestFrameMath)
#include "tst_framemath.moc"
