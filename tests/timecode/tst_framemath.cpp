#include "timecode/FrameMath.h"

#include <QTime>
#include <QtTest>

using namespace FrameMath;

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
            {Fps30Drop, 0, 0}, {Fps30Drop, 33, 0}, {Fps30Drop, 34, 1}, {Fps30Drop, 966, 28}, {Fps30Drop, 967, 29},
            {Fps30Drop, 999, 29},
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
    }

    void framesStartWhereTruncationReachesThem()
    {
        for (int type = Fps24; type <= Fps30; ++type) {
            int frames = 0;
            for (int ms = 0; ms < 1000; ++ms) {
                const int frame = frameFromMillisecond(type, ms);
                const int start = frameStartMillisecond(type, frame);
                QVERIFY2(start <= ms, qPrintable(QStringLiteral("type %1 ms %2").arg(type).arg(ms)));
                QCOMPARE(frameFromMillisecond(type, start), frame);
                if (start > 0)
                    QCOMPARE(frameFromMillisecond(type, start - 1), frame - 1);
                if (start == ms)
                    ++frames;
            }
            QCOMPARE(frames, framesPerSecond(type));
        }
    }

    void dropLabelCountsLikeThirty()
    {
        for (int t = 0; t < MSecsPerDay; t += 331) { // 331 is prime: every millisecond of the second comes up
            const TimeCode drop = timeCodeAt(t, Fps30Drop);
            TimeCode plain = timeCodeAt(t, Fps30);
            QCOMPARE(drop.Type, quint8(Fps30Drop));
            QCOMPARE(plain.Type, quint8(Fps30));
            plain.Type = drop.Type;
            QVERIFY(drop == plain);
        }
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
    // nanosecond earlier still shows the old one. Through a day's end too.
    void nextChangeIsTheFirstDifferentInstant_data()
    {
        QTest::addColumn<int>("type");
        for (int type = Fps24; type <= Fps30; ++type)
            QTest::addRow("%s", timeCodeFormatLabel(type)) << type;
    }

    void nextChangeIsTheFirstDifferentInstant()
    {
        QFETCH(int, type);
        for (const int from : {0, MSecsPerDay - 1500}) {
            for (int ms = from; ms < from + 1500; ++ms) {
                for (const qint64 fraction : {qint64(0), qint64(999999)}) {
                    const qint64 t = qint64(ms) * NanosPerMSec + fraction;
                    const qint64 in = nanosToNextChange(type, t, -1);
                    QVERIFY(in > 0 && in <= 42 * NanosPerMSec);
                    const auto at = [type](qint64 nanos) {
                        return timeCodeAt(int(nanos % NanosPerDay / NanosPerMSec), type);
                    };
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
    }

    void placeCodes()
    {
        SettingStructItem item;
        QCOMPARE(startCodeOf(item), 0);
        const int end = QTime(23, 59, 59).msecsSinceStartOfDay();
        QVERIFY(!isPastEndCode(end, item));
        QVERIFY(isPastEndCode(end + 1, item));

        item.StartHour = 10;
        item.StartSeconds = 5;
        QCOMPARE(startCodeOf(item), QTime(10, 0, 5).msecsSinceStartOfDay());

        // Store values are not range checked: no such start is 00:00:00,
        // no such end is never reached.
        item.StartMinute = 60;
        QCOMPARE(startCodeOf(item), 0);
        item.EndHour = 24;
        QVERIFY(!isPastEndCode(MSecsPerDay - 1, item));
    }
};

QTEST_GUILESS_MAIN(TestFrameMath)
#include "tst_framemath.moc"
