#include "timecode/FrameMath.h"

#include <QTime>
#include <QtTest>

using namespace FrameMath;

namespace {
// hh:mm:ss:ff, or hh:mm:ss;ff at drop-frame.
QString text(const TimeCode &value)
{
    return QString::asprintf("%02d:%02d:%02d%c%02d", value.Hour, value.Minute, value.Seconds,
                             value.Type == Fps30Drop ? ';' : ':', value.Frame);
}
}

class TestFrameMath : public QObject
{
    Q_OBJECT

private slots:
    void frameEdges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("frame");
        const struct { int type; int ms; int frame; } rows[] = {
            {Fps25, 0, 0}, {Fps25, 39, 0}, {Fps25, 40, 1}, {Fps25, 959, 23}, {Fps25, 960, 24}, {Fps25, 999, 24},
            {Fps24, 0, 0}, {Fps24, 41, 0}, {Fps24, 42, 1}, {Fps24, 958, 22}, {Fps24, 959, 23}, {Fps24, 999, 23},
            {Fps30, 0, 0}, {Fps30, 33, 0}, {Fps30, 34, 1}, {Fps30, 966, 28}, {Fps30, 967, 29}, {Fps30, 999, 29},
        };
        for (const auto &row : rows)
            QTest::addRow("type %d ms %d", row.type, row.ms) << row.type << row.ms << row.frame;
    }

    void frameEdges()
    {
        QFETCH(int, type);
        QFETCH(int, ms);
        QFETCH(int, frame);
        QCOMPARE(frameFromMillisecond(type, ms), frame);
        QCOMPARE(frameAt(type, ms), frame);
    }

    // Drop-frame frames last 1001/30 ms: frame n starts at the first
    // millisecond at or after n * 1001 / 30, so the error never adds up.
    void dropFrameTimes_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("frame");
        const struct { int ms; int frame; } rows[] = {
            {0, 0}, {33, 0}, {34, 1}, {66, 1}, {67, 2}, {999, 29}, {1000, 29}, {1001, 30},
            {60059, 1799}, {60060, 1800},           // 1800 * 1001 / 30 = 60060 exactly
            {599999, 17981}, {600000, 17982},       // 17982 * 1001 / 30 = 599999.4
            {3599996, 107891}, {3599997, 107892},   // an hour of labels is 3599.9964 s
            {3600000, 107892}, {3600029, 107892}, {3600030, 107893},
            {86399880, 2589406}, {86399881, 2589407}, // the day's last label
            {86399913, 2589407}, {86399914, 2589408},
        };
        for (const auto &row : rows)
            QTest::addRow("%d ms", row.ms) << row.ms << row.frame;
    }

    void dropFrameTimes()
    {
        QFETCH(int, ms);
        QFETCH(int, frame);
        QCOMPARE(frameAt(Fps30Drop, ms), frame);
        QVERIFY(frameStart(Fps30Drop, frame) <= ms);
        QVERIFY(frameStart(Fps30Drop, frame + 1) > ms);
    }

    // Every frame begins on the first millisecond that reaches it, at every
    // rate: from the day's start, over a minute and a ten-minute seam, and
    // to the day's end.
    void framesStartWhereTruncationReachesThem_data()
    {
        QTest::addColumn<int>("type");
        for (int type = Fps24; type <= Fps30; ++type)
            QTest::addRow("%s", timeCodeFormatLabel(type)) << type;
    }

    void framesStartWhereTruncationReachesThem()
    {
        QFETCH(int, type);
        for (const int from : {0, 59000, 599000, MSecsPerDay - 2000}) {
            int starts = 0;
            for (int ms = from; ms < from + 2000; ++ms) {
                const int frame = frameAt(type, ms);
                const int start = frameStart(type, frame);
                QVERIFY2(start <= ms, qPrintable(QStringLiteral("ms %1").arg(ms)));
                QCOMPARE(frameAt(type, start), frame);
                if (start > 0)
                    QCOMPARE(frameAt(type, start - 1), frame - 1);
                if (start == ms)
                    ++starts;
            }
            // 2 s hold 48, 50 or 60 frames; at drop-frame 59 or 60.
            QVERIFY2(starts == 2 * framesPerSecond(type) || (type == Fps30Drop && starts == 59),
                     qPrintable(QString::number(starts)));
        }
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
        QCOMPARE(text(value), label);
        QCOMPARE(value.Type, quint8(Fps30Drop));
        QVERIFY(!isLeftOut(Fps30Drop, value.Minute, value.Seconds, value.Frame));
        QCOMPARE(frameOfLabel(Fps30Drop, value.Hour, value.Minute, value.Seconds, value.Frame), frame);
        // The label stands from the frame's first millisecond to its last.
        QVERIFY(timeCodeAt(frameStart(Fps30Drop, frame), Fps30Drop) == value);
        QVERIFY(timeCodeAt(frameStart(Fps30Drop, frame + 1) - 1, Fps30Drop) == value);
    }

    // A label drop-frame leaves out is read as the next one that exists;
    // fields that are no label at the rate give -1.
    void labelsToFrames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("label");
        QTest::addColumn<int>("frame");
        const auto row = [](const char *name, int type, QList<int> label, int frame) {
            QTest::newRow(name) << type << label << frame;
        };
        row("drop 00:01:00;00 is ;02", Fps30Drop, {0, 1, 0, 0}, 1800);
        row("drop 00:01:00;01 is ;02", Fps30Drop, {0, 1, 0, 1}, 1800);
        row("drop 00:01:00;02", Fps30Drop, {0, 1, 0, 2}, 1800);
        row("drop 00:01:01;00 exists", Fps30Drop, {0, 1, 1, 0}, 1828);
        row("drop 00:10:00;00 exists", Fps30Drop, {0, 10, 0, 0}, 17982);
        row("drop 00:20:00;01 exists", Fps30Drop, {0, 20, 0, 1}, 2 * 17982 + 1);
        row("drop 01:00:00;00 exists", Fps30Drop, {1, 0, 0, 0}, 107892);
        row("drop 23:59:00;00 is ;02", Fps30Drop, {23, 59, 0, 0}, 2587610);
        row("drop frame 30", Fps30Drop, {0, 0, 0, 30}, -1);
        row("drop hour 24", Fps30Drop, {24, 0, 0, 0}, -1);
        row("30 00:01:00:00 exists", Fps30, {0, 1, 0, 0}, 1800);
        row("25 frame 24", Fps25, {1, 0, 0, 24}, 90024);
        row("25 frame 25", Fps25, {0, 0, 0, 25}, -1);
        row("24 minute 60", Fps24, {0, 60, 0, 0}, -1);
        row("24 negative second", Fps24, {0, 0, -1, 0}, -1);
    }

    void labelsToFrames()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, label);
        QFETCH(int, frame);
        QCOMPARE(frameOfLabel(type, label[0], label[1], label[2], label[3]), frame);
        QCOMPARE(timeOfLabel(type, label[0], label[1], label[2], label[3]), frame < 0 ? -1 : frameStart(type, frame));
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
                            QFAIL(qPrintable(QStringLiteral("frame %1 is %2").arg(next).arg(text(value))));
                        if (frameOfLabel(type, h, m, s, f) != next)
                            QFAIL(qPrintable(QStringLiteral("%1 is no frame %2").arg(text(value)).arg(next)));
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
        QCOMPARE(countedDayNanos(Fps30Drop), qint64(86399913600000));
        QCOMPARE(countedDayNanos(Fps30), NanosPerDay);
        QCOMPARE(text(timeCodeAt(MSecsPerDay - 1, Fps30Drop)), QStringLiteral("23:59:59;29"));
        QCOMPARE(text(timeCodeAt(86399880, Fps30Drop)), QStringLiteral("23:59:59;28"));
        QCOMPARE(nextFrameStart(Fps30Drop, 86399881), MSecsPerDay);
        QCOMPARE(nextFrameStart(Fps30, MSecsPerDay - 1), MSecsPerDay);
    }

    // Read as 30 labels a second, a drop-frame label stays within its error
    // of the clock: up to 60 ms behind before a minute's drop, up to 61 ms
    // ahead after the ninth, 3.6 ms more ahead with every hour; one frame
    // more behind as the label stands for a whole frame.
    void dropFrameTracksTheClock()
    {
        for (int t = 0; t < MSecsPerDay; t += 997) { // prime: every phase of the frame comes up
            const TimeCode drop = timeCodeAt(t, Fps30Drop);
            const int labelMs = msecsOfDay(drop.Hour, drop.Minute, drop.Seconds) + drop.Frame * 1000 / 30;
            QVERIFY2(labelMs - t >= -95 && labelMs - t <= 150,
                     qPrintable(QStringLiteral("%1 at %2").arg(text(drop)).arg(t)));
        }
        // At the clock's whole hours the label is the hour, 3.6 ms further
        // ahead each time: a frame after 10 hours, two after 19.
        for (int h = 1; h < 24; ++h)
            QCOMPARE(text(timeCodeAt(h * 3600000, Fps30Drop)),
                     QString::asprintf("%02d:00:00;%02d", h, h < 10 ? 0 : h < 19 ? 1 : 2));
    }

    void timeCodeFieldsFollowTheTimeOfDay()
    {
        const TimeCode value = timeCodeAt(QTime(23, 59, 59, 999).msecsSinceStartOfDay(), Fps25);
        QCOMPARE(value.Hour, quint8(23));
        QCOMPARE(value.Minute, quint8(59));
        QCOMPARE(value.Seconds, quint8(59));
        QCOMPARE(value.Frame, quint8(24));
        QCOMPARE(value.Type, quint8(Fps25));
        QVERIFY(timeCodeAt(0, Fps24) == TimeCode());
    }

    // The calculator's wrap-around must be exactly that of QTime.
    void wrapsLikeQTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("n");
        QTest::newRow("plain") << QTime(10, 0) << 1500;
        QTest::newRow("past midnight") << QTime(23, 59, 50) << 20000;
        QTest::newRow("back before midnight") << QTime(0, 0, 5) << -10000;
        QTest::newRow("exactly a day") << QTime(12, 0) << MSecsPerDay;
        QTest::newRow("more than a day back") << QTime(1, 0) << -MSecsPerDay - 3600000;
        QTest::newRow("now minus start code") << QTime(8, 0) << -QTime(23, 59, 55).msecsSinceStartOfDay();
        QTest::newRow("ten days on") << QTime(23, 59, 59, 999) << 10 * MSecsPerDay + 1;
        QTest::newRow("ten days back") << QTime(0, 0) << -10 * MSecsPerDay - 1;
    }

    void wrapsLikeQTime()
    {
        QFETCH(QTime, time);
        QFETCH(int, n);
        const int ms = time.msecsSinceStartOfDay();
        QCOMPARE(addMSecs(ms, n), time.addMSecs(n).msecsSinceStartOfDay());
        const QTime other = time.addMSecs(n);
        QCOMPARE(msecsTo(ms, other.msecsSinceStartOfDay()), time.msecsTo(other));
    }

    void elapsedRunsThroughMidnight()
    {
        const int start = QTime(23, 59, 50).msecsSinceStartOfDay();
        QCOMPARE(elapsedSince(start, QTime(0, 0, 10).msecsSinceStartOfDay()), 20000);
        QCOMPARE(elapsedSince(start, start), 0);
        // Shortly before the start moment reads as almost a day.
        QCOMPARE(elapsedSince(start, start - 1), MSecsPerDay - 1);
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
        const qint64 longest = (type == Fps30Drop && !counted ? 121 : 42) * NanosPerMSec;
        const auto at = [type, day](qint64 nanos) { return timeCodeAt(int(nanos % day / NanosPerMSec), type); };
        for (const int from : {0, 59000, int(day / NanosPerMSec) - 1500}) {
            for (int ms = from; ms < from + 1500; ++ms) {
                for (const qint64 fraction : {qint64(0), qint64(999999)}) {
                    const qint64 t = qint64(ms) * NanosPerMSec + fraction;
                    if (t >= day)
                        continue;
                    const qint64 in = nanosToNextChange(type, t, -1, day);
                    QVERIFY(in > 0 && in <= longest);
                    QVERIFY2(at(t + in) != at(t), qPrintable(QString::number(t)));
                    QVERIFY2(at(t + in - 1) == at(t), qPrintable(QString::number(t)));
                }
            }
        }
    }

    void nextChangeStopsAtTheEndCode_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<int>("endMs");
        QTest::addColumn<qint64>("expected");
        const qint64 ms = NanosPerMSec;
        QTest::newRow("no end code") << 4999 * ms << -1 << 1 * ms;
        QTest::newRow("at the end code") << 5000 * ms << 5000 << 1 * ms;
        QTest::newRow("inside its last millisecond") << 5000 * ms + ms / 2 << 5000 << ms / 2;
        QTest::newRow("frame starts first") << 4999 * ms + ms / 2 << 5000 << ms / 2;
        QTest::newRow("long before it") << 1000 * ms << 5000 << 40 * ms;
        QTest::newRow("already past") << 5001 * ms << 5000 << 39 * ms;
    }

    void nextChangeStopsAtTheEndCode()
    {
        QFETCH(qint64, now);
        QFETCH(int, endMs);
        QFETCH(qint64, expected);
        QCOMPARE(nanosToNextChange(Fps25, now, endMs), expected);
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
        QCOMPARE(startCodeOf(item, Fps25), 0);
        const int end = QTime(23, 59, 59).msecsSinceStartOfDay();
        QCOMPARE(endCodeOf(item, Fps25), end);
        QVERIFY(!isPastEndCode(end, item, Fps25));
        QVERIFY(isPastEndCode(end + 1, item, Fps25));

        item.StartHour = 10;
        item.StartSeconds = 5;
        QCOMPARE(startCodeOf(item, Fps24), QTime(10, 0, 5).msecsSinceStartOfDay());

        // Store values are not range checked: no such start is 00:00:00,
        // no such end is never reached.
        item.StartMinute = 60;
        QCOMPARE(startCodeOf(item, Fps24), 0);
        QCOMPARE(startCodeOf(item, Fps30Drop), 0);
        item.EndHour = 24;
        QCOMPARE(endCodeOf(item, Fps30Drop), -1);
        QVERIFY(!isPastEndCode(MSecsPerDay - 1, item, Fps24));
        QVERIFY(!isPastEndCode(MSecsPerDay - 1, item, Fps30Drop));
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
        QCOMPARE(startCodeOf(item, Fps30Drop), 60060);
        QCOMPARE(startCodeOf(item, Fps30), 60000);
        QCOMPARE(endCodeOf(item, Fps30Drop), 60060);
        QVERIFY(!isPastEndCode(60060, item, Fps30Drop));
        QVERIFY(isPastEndCode(60061, item, Fps30Drop));
        item.EndMinute = 10; // exists: 00:10:00;00, frame 17982
        QCOMPARE(endCodeOf(item, Fps30Drop), 600000);
        item.EndHour = 23;
        item.EndMinute = 59;
        item.EndSeconds = 59;
        QCOMPARE(endCodeOf(item, Fps30Drop), frameStart(Fps30Drop, 2589378));
        QCOMPARE(text(labelOf(Fps30Drop, 2589378)), QStringLiteral("23:59:59;00"));
    }
};

QTEST_GUILESS_MAIN(TestFrameMath)
#include "tst_framemath.moc"
