/*
 * Checks SystemClock from three sides: its arithmetic for the local time of day on fixed numbers,
 * the offset it gets from the process's time zone, and its live reading beside Qt's. The first two
 * go through static functions and need no clock object. The zone test changes the TZ environment
 * variable, which the whole process shares, so it puts the variable back before it checks
 * anything.
 */
#include "timecode/Clock.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>

class TestSystemClock : public QObject
{
    Q_OBJECT

private slots:
    void localMsecsOfDay_data()
    {
        QTest::addColumn<qint64>("utc");
        QTest::addColumn<int>("ms");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QTime>("local");
        const qint64 noon = QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
        QTest::newRow("utc") << noon << 250 << qint64(0) << QTime(12, 0, 0, 250);
        QTest::newRow("east") << noon << 999 << qint64(3600) << QTime(13, 0, 0, 999);
        // The rows that cross a day show that the result wraps into 0 to 86399999: 23:00 UTC plus
        // two hours is 01:00, and 00:00 UTC less five hours is 19:00.
        QTest::newRow("east past midnight") << noon + 11 * 3600 << 0 << qint64(7200) << QTime(1, 0);
        QTest::newRow("west before midnight") << noon - 12 * 3600 << 1 << qint64(-5 * 3600) << QTime(19, 0, 0, 1);
        QTest::newRow("half hour") << noon << 0 << qint64(-9000) << QTime(9, 30);
        // One second before 1970 is -1, whose remainder in C++ is negative. The expected value is
        // 86399 s and 500 ms, so the milliseconds count forward from 23:59:59.
        QTest::newRow("before 1970") << qint64(-1) << 500 << qint64(0) << QTime(23, 59, 59, 500);
    }

    void localMsecsOfDay()
    {
        QFETCH(qint64, utc);
        QFETCH(int, ms);
        QFETCH(qint64, offset);
        QFETCH(QTime, local);
        QCOMPARE(SystemClock::localMsecsOfDay(utc, ms, offset), local.msecsSinceStartOfDay());
    }

    // A POSIX zone rule needs no zone files: central Europe, summer time from
    // the last Sunday of March 01:00 UTC to the last Sunday of October 01:00 UTC.
    void offsetFollowsDaylightSavingTime()
    {
        const QByteArray saved = qgetenv("TZ");
        const bool hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        const qint64 spring = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 autumn = QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 before = SystemClock::utcOffsetAt(spring - 1);
        const qint64 summer = SystemClock::utcOffsetAt(spring);
        const qint64 lastSummer = SystemClock::utcOffsetAt(autumn - 1);
        const qint64 winter = SystemClock::utcOffsetAt(autumn);
        qputenv("TZ", "UTC0");
        const qint64 utc = SystemClock::utcOffsetAt(spring);
        // A failing QCOMPARE returns from the function at once, so the variable is restored first.
        // An unset TZ and an empty one differ, hence the separate flag.
        if (hadTz)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        tzset();

        QCOMPARE(before, qint64(3600));
        QCOMPARE(summer, qint64(7200));
        QCOMPARE(lastSummer, qint64(7200));
        QCOMPARE(winter, qint64(3600));
        QCOMPARE(utc, qint64(0)); // a changed zone is picked up
    }

    // Bracketed by two reads of Qt's local time, so no timing is assumed.
    void agreesWithQtLocalTime()
    {
        const SystemClock clock;
        for (int i = 0; i < 1000; ++i) {
            const int before = QTime::currentTime().msecsSinceStartOfDay();
            const int ours = clock.currentTime().msecsSinceStartOfDay();
            const int after = QTime::currentTime().msecsSinceStartOfDay();
            if (after < before)
                continue; // midnight passed
            QVERIFY2(before <= ours && ours <= after,
                     qPrintable(QStringLiteral("%1 <= %2 <= %3").arg(before).arg(ours).arg(after)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSystemClock)
#include "tst_systemclock.moc"
