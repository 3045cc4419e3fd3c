// The real wake timers and the calculator on the real clocks, in a thread of
// its own as the program runs it. Nothing here asserts how fast a wake-up
// comes: only that it never comes before its instant and that it comes.
#include "timecode/Clock.h"
#include "timecode/FrameEventDispatcher.h"
#include "timecode/RealtimeScheduling.h"
#include "timecode/TimecodeCalculator.h"
#include "timecode/WakeTimer.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <sched.h>
#include <thread>

namespace {

using Factory = std::unique_ptr<WakeTimer> (*)();

// The system clock with the portable timer behind the seam.
class PortableClock : public SystemClock
{
public:
    std::unique_ptr<WakeTimer> createWakeTimer() const override { return WakeTimer::createPortable(); }
};

// The frames the calculator hands its outputs, as numbers since midnight at
// 25 fps; written in the calculator's thread, read in the test's.
class FrameNumbers : public TimeCodeSink
{
public:
    void frame(const FrameTick &tick) override
    {
        const TimeCode &v = tick.value;
        std::lock_guard<std::mutex> lock(mutex);
        list << ((v.Hour * 60 + v.Minute) * 60 + v.Seconds) * 25 + v.Frame;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(list.size());
    }
    QList<int> numbers() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return list;
    }

private:
    mutable std::mutex mutex;
    QList<int> list;
};

qint64 nowOn(ClockBase base)
{
    const SystemClock clock;
    return base == ClockBase::Wall ? clock.wallTime().iEpochNanos : clock.monotonicNanos();
}

} // namespace

Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(ClockBase)

class TestWakeTimer : public QObject
{
    Q_OBJECT

private slots:
    void wakesNotBeforeItsInstant_data()
    {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<ClockBase>("base");
        QTest::newRow("system, wall") << Factory(&WakeTimer::createSystem) << ClockBase::Wall;
        QTest::newRow("system, monotonic") << Factory(&WakeTimer::createSystem) << ClockBase::Monotonic;
        QTest::newRow("portable, wall") << Factory(&WakeTimer::createPortable) << ClockBase::Wall;
        QTest::newRow("portable, monotonic") << Factory(&WakeTimer::createPortable) << ClockBase::Monotonic;
    }

    void wakesNotBeforeItsInstant()
    {
        QFETCH(Factory, factory);
        QFETCH(ClockBase, base);
        std::unique_ptr<WakeTimer> timer = factory();
        int wakeUps = 0;
        qint64 wokeAt = 0;
        timer->setCallback([&] {
            ++wakeUps;
            wokeAt = nowOn(base);
        });

        // An instant already past wakes at once, and only once.
        timer->armAt(base, nowOn(base) - 1000000);
        QVERIFY(timer->isArmed());
        QTRY_COMPARE(wakeUps, 1);
        QVERIFY(!timer->isArmed());

        // Re-arming replaces the earlier instant.
        const qint64 at = nowOn(base) + 15000000;
        timer->armAt(base, nowOn(base) + 3600000000000LL);
        timer->armAt(base, at);
        QTRY_COMPARE(wakeUps, 2);
        QVERIFY2(wokeAt >= at, qPrintable(QStringLiteral("%1 ns early").arg(at - wokeAt)));

        // Disarmed, or armed on the other clock, it stays asleep.
        timer->armAt(base, nowOn(base) + 5000000);
        timer->disarm();
        const ClockBase other = base == ClockBase::Wall ? ClockBase::Monotonic : ClockBase::Wall;
        timer->armAt(base, nowOn(base) - 1);
        timer->armAt(other, nowOn(other) + 3600000000000LL);
        QTest::qWait(50);
        QCOMPARE(wakeUps, 2);

        // An owner that arms again from its wake, as the calculator does at
        // every frame, is woken again: at once for an instant already past,
        // else not before it; and no more once it stops arming.
        int chained = 0;
        qint64 chainedAt = 0;
        timer->setCallback([&] {
            wokeAt = nowOn(base);
            if (++chained == 1) {
                timer->armAt(base, wokeAt - 1000000);
            } else if (chained == 2) {
                chainedAt = wokeAt + 5000000;
                timer->armAt(base, chainedAt);
            }
        });
        timer->armAt(base, nowOn(base) - 1);
        QTRY_COMPARE(chained, 3);
        QVERIFY2(wokeAt >= chainedAt, qPrintable(QStringLiteral("%1 ns early").arg(chainedAt - wokeAt)));
        QVERIFY(!timer->isArmed());
        QTest::qWait(50);
        QCOMPARE(chained, 3);
    }

    // In the calculator's own loop the wake is the loop's deadline: the
    // same promises, from that thread.
    void onTheCalculatorsLoopTheWakeIsTheLoopsDeadline_data()
    {
        QTest::addColumn<ClockBase>("base");
        QTest::newRow("wall") << ClockBase::Wall;
        QTest::newRow("monotonic") << ClockBase::Monotonic;
    }

    void onTheCalculatorsLoopTheWakeIsTheLoopsDeadline()
    {
        QFETCH(ClockBase, base);
        QThread thread;
        thread.setEventDispatcher(FrameEventDispatcher::create());
        QObject inThread;
        inThread.moveToThread(&thread);
        thread.start();
        const auto inLoop = [&](auto work) { QMetaObject::invokeMethod(&inThread, work, Qt::BlockingQueuedConnection); };
        std::unique_ptr<WakeTimer> timer;
        std::atomic<int> wakeUps{0};
        std::atomic<qint64> wokeAt{0};
        bool usesTheDeadline = false;
        qint64 at = 0;
        inLoop([&] {
            timer = WakeTimer::createSystem();
            timer->setCallback([&] {
                wokeAt = nowOn(base);
                ++wakeUps;
            });
            at = nowOn(base) + 15000000;
            timer->armAt(base, nowOn(base) + 3600000000000LL);
            timer->armAt(base, at);
            usesTheDeadline = FrameEventDispatcher::ofCurrentThread()->isDeadlineArmed();
        });
        QVERIFY(usesTheDeadline);
        QTRY_COMPARE(wakeUps.load(), 1);
        QVERIFY2(wokeAt.load() >= at, qPrintable(QStringLiteral("%1 ns early").arg(at - wokeAt.load())));
        bool armed = true;
        inLoop([&] { armed = timer->isArmed(); });
        QVERIFY(!armed);

        // Past: at once. Disarmed, or only far ahead: asleep.
        inLoop([&] { timer->armAt(base, nowOn(base) - 1000000); });
        QTRY_COMPARE(wakeUps.load(), 2);
        inLoop([&] {
            timer->armAt(base, nowOn(base) + 5000000);
            timer->disarm();
            timer->armAt(base, nowOn(base) + 3600000000000LL);
        });
        QTest::qWait(50);
        QCOMPARE(wakeUps.load(), 2);

        // Armed again from its own wake, as the calculator does.
        qint64 chainedAt = 0;
        inLoop([&] {
            timer->setCallback([&] {
                wokeAt = nowOn(base);
                if (++wakeUps == 3) {
                    chainedAt = wokeAt + 5000000;
                    timer->armAt(base, chainedAt);
                }
            });
            timer->armAt(base, nowOn(base));
        });
        QTRY_COMPARE(wakeUps.load(), 4);
        QVERIFY(wokeAt.load() >= chainedAt);
        inLoop([&] { timer.reset(); });
        thread.quit();
        QVERIFY(thread.wait(5000));
    }

    // The program's way: a thread of its own, started by its started().
    void calculatorRunsOnTheSystemClock_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("leanLoop");
        QTest::newRow("system wake timer") << false << false;
        QTest::newRow("portable wake timer") << true << false;
        QTest::newRow("system wake timer, the calculator's loop") << false << true;
        QTest::newRow("portable wake timer, the calculator's loop") << true << true;
    }

    void calculatorRunsOnTheSystemClock()
    {
        QFETCH(bool, portable);
        QFETCH(bool, leanLoop);
        const PortableClock portableClock;
        if (portable)
            Clock::install(&portableClock);
        QThread thread;
        if (leanLoop)
            thread.setEventDispatcher(FrameEventDispatcher::create());
        auto *calc = new TimecodeCalculator;
        calc->setRealtimeScheduling(false);
        calc->slotChangedFrames(Fps25);
        calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
        calc->moveToThread(&thread);
        connect(&thread, &QThread::started, calc, &TimecodeTimer::slotStart);
        connect(calc, &TimecodeTimer::stoped, calc, &QObject::deleteLater);
        connect(calc, &QObject::destroyed, &thread, &QThread::quit, Qt::DirectConnection);
        // Frames since midnight, in arrival order, from the calculator's thread.
        const auto frames = std::make_shared<FrameNumbers>();
        calc->addSink(frames);
        thread.start();
        QTRY_VERIFY(frames->count() >= 10);
        QMetaObject::invokeMethod(calc, "slotStop");
        QVERIFY(thread.wait(5000));
        Clock::install(nullptr);
        // A busy machine may skip a frame; a value never comes twice or back.
        const QList<int> numbers = frames->numbers();
        for (int i = 1; i < numbers.size(); ++i)
            QVERIFY(numbers[i] > numbers[i - 1] || numbers[i] < 100);
    }

    void realtimeOutcomeMatchesTheScheduler()
    {
        RealtimeScheduling::Outcome outcome;
        int policy = -1;
        std::thread([&] {
            outcome = RealtimeScheduling::requestForCurrentThread();
            policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
        }).join();
        const bool realtime = outcome.way != RealtimeScheduling::Way::Normal;
        QCOMPARE(policy, realtime ? SCHED_FIFO : SCHED_OTHER);
        const QString line = RealtimeScheduling::describe("calculator", outcome);
        QVERIFY2(line.startsWith(realtime ? QStringLiteral("calculator thread: real-time scheduling")
                                          : QStringLiteral("calculator thread: normal scheduling")),
                 qPrintable(line));
        if (realtime)
            QVERIFY(outcome.priority >= 1 && outcome.priority <= RealtimeScheduling::WantedPriority);
    }
};

QTEST_GUILESS_MAIN(TestWakeTimer)
#include "tst_waketimer.moc"
