/*
 * Checks the fixed format codes, the start and stop of timer workers, and the replaceable clock. A
 * counting subclass overrides the tick, so the tests can tell whether a worker ran, both in the
 * test's thread and in one of its own. Stopping is followed through the stoped signal, which in
 * the threaded case also sets off the clean-up.
 */
#include "ManualClock.h"
#include "base/TimeCode.h"
#include "timecode/Clock.h"
#include "timecode/TimecodeTimer.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace {
class CountingTimer : public TimecodeTimer
{
public:
    explicit CountingTimer(int interval) : TimecodeTimer(interval) {}
    // Atomic because the worker's thread counts while the test's thread reads.
    std::atomic<int> ticks{0};
    void slotSendTimecodeTimeOut() override { ++ticks; }
};
}

class TestTimecodeTimer : public QObject
{
    Q_OBJECT

private slots:
    void formatsHaveFixedCodesAndLabels()
    {
        QCOMPARE(int(Fps24), 0);
        QCOMPARE(int(Fps25), 1);
        QCOMPARE(int(Fps30Drop), 2);
        QCOMPARE(int(Fps30), 3);
        QCOMPARE(QString::fromLatin1(timeCodeFormatLabel(Fps30Drop)), QStringLiteral("30 Drop"));
        QCOMPARE(framesPerSecond(Fps30Drop), 30);
        QCOMPARE(framesPerSecond(Fps24), 24);
        QVERIFY(!isValidTimeCodeFormat(4));
        // Five bytes leave no room for padding between the five fields.
        QCOMPARE(sizeof(TimeCode), size_t(5));
    }

    void neverStartedTimerStillReportsItsStop()
    {
        CountingTimer timer(1);
        QSignalSpy stopped(&timer, &TimecodeTimer::stoped);
        QVERIFY(!timer.isTicking());
        timer.slotStop();
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(timer.ticks, 0);
    }

    void startedTimerTicksPreciselyInItsThread()
    {
        QThread thread;
        auto *timer = new CountingTimer(1);
        // Moved before the thread starts, so slotStart is delivered in the worker's thread, where
        // its timer has to live.
        timer->moveToThread(&thread);
        connect(&thread, &QThread::started, timer, &TimecodeTimer::slotStart);
        connect(timer, &TimecodeTimer::stoped, timer, &QObject::deleteLater);
        // quit() is thread-safe; a queued call would wait for this blocked thread.
        connect(timer, &QObject::destroyed, &thread, &QThread::quit, Qt::DirectConnection);
        thread.start();
        QTRY_VERIFY(timer->ticks > 5);
        // Queued to the worker's thread. The stop emits stoped, deleteLater destroys the worker
        // and destroyed ends the thread, so the pointer must not be used after this call.
        QMetaObject::invokeMethod(timer, "slotStop");
        QVERIFY(thread.wait(5000));
    }

    // A worker that wakes itself (the calculator) has no timer to start:
    // started, it does not tick, and it still reports its stop.
    void workerWithoutAnIntervalHasNoTimer()
    {
        CountingTimer worker(0);
        QSignalSpy stopped(&worker, &TimecodeTimer::stoped);
        worker.slotStart();
        QVERIFY(!worker.isTicking());
        QVERIFY(worker.findChildren<QTimer *>().isEmpty());
        worker.slotStop();
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(worker.ticks, 0);
    }

    void baseTickDoesNothing()
    {
        TimecodeTimer timer(1);
        timer.slotStart();
        QVERIFY(timer.isTicking());
        QTest::qWait(5);
        timer.slotSendTimecodeTimeOut();
        timer.slotStop();
        QVERIFY(!timer.isTicking());
    }

    void clockSeamCanBeReplaced()
    {
        ManualClock manual(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 500)));
        {
            // Ends before manual does, and the check after the block shows that manual is no
            // longer the current clock.
            ScopedClock scope(manual);
            QCOMPARE(Clock::current().currentTime(), QTime(23, 59, 59, 500));
            // 1000 ms from 23:59:59.500 crosses midnight, so the date and the year must move on
            // with the time.
            manual.advance(1000);
            QCOMPARE(Clock::current().currentDateTime(), QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 500)));
        }
        QVERIFY(&Clock::current() != &manual);
    }
};

QTEST_GUILESS_MAIN(TestTimecodeTimer)
#include "tst_timecodetimer.moc"
