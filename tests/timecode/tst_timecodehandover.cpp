// The hand-over of values from the calculator's thread to the thread that
// shows them: the lock-free ring on its own, then the hand-over with both of
// its wakes, written to from a thread of its own as the calculator does.
#include "base/FrameTick.h"
#include "timecode/DescriptorWatch.h"
#include "timecode/FrameFollowingWake.h"
#include "timecode/TimeCodeHandOver.h"
#include "timecode/TimeCodeRing.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Distinct, ordered values: the count spread over the four fields.
TimeCode codeOf(quint64 n)
{
    return TimeCode{quint8(n % 30), quint8(n / 30 % 60), quint8(n / 1800 % 60), quint8(n / 108000 % 24), Fps30};
}

quint64 numberOf(const TimeCode &code)
{
    return code.Frame + 30ull * code.Seconds + 1800ull * code.Minute + 108000ull * code.Hour;
}

std::int64_t monotonicNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Frames as the calculator hands them over: each at its due instant on the
// rate's grid, from a thread of its own.
void handOverFrames(TimeCodeHandOver::Channel &channel, quint64 first, quint64 count, std::int64_t startNanos,
                    int type)
{
    const FramePeriod period = framePeriodOf(type);
    for (quint64 n = 0; n < count; ++n) {
        const std::int64_t due = startNanos + period.offsetOf(std::int64_t(n));
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
        TimeCode value = codeOf(first + n);
        value.Type = quint8(type);
        channel.frame(FrameTick{value, std::int64_t(n), due, period});
    }
}

// A thread that is joined however the test ends.
struct JoinedThread
{
    template <typename... Args>
    explicit JoinedThread(Args &&...args) : thread(std::forward<Args>(args)...)
    {
    }
    ~JoinedThread()
    {
        if (thread.joinable())
            thread.join();
    }
    std::thread thread;
};

std::vector<quint64> drainAll(TimeCodeRing &ring, quint64 *lost = nullptr)
{
    std::vector<quint64> got;
    const quint64 gone = ring.drain([&](const TimeCode &code) { got.push_back(numberOf(code)); });
    if (lost)
        *lost = gone;
    return got;
}

} // namespace

Q_DECLARE_METATYPE(TimeCodeHandOver::Wake)

class TestTimeCodeHandOver : public QObject
{
    Q_OBJECT

private slots:
    // The wake timers' watch calls back in the thread that made it: straight
    // from glib's loop on the main thread, through a notifier on another;
    // and never once it is gone.
    void descriptorWatchCallsBackInItsThread_data()
    {
        QTest::addColumn<bool>("bWorker");
        QTest::newRow("main thread") << false;
        QTest::newRow("another thread") << true;
    }

    void descriptorWatchCallsBackInItsThread()
    {
        QFETCH(bool, bWorker);
        int fds[2] = {-1, -1};
        QVERIFY(::pipe(fds) == 0);
        std::atomic<int> calls{0};
        std::atomic<QThread *> calledIn{nullptr};
        std::unique_ptr<DescriptorWatch> watch;
        bool bDirect = false;
        bool bOnGlib = false;
        QThread worker;
        QObject inWorker;
        const auto inItsThread = [&](auto work) {
            if (bWorker)
                QMetaObject::invokeMethod(&inWorker, work, Qt::BlockingQueuedConnection);
            else
                work();
        };
        if (bWorker) {
            inWorker.moveToThread(&worker);
            worker.start();
        }
        inItsThread([&] {
            watch = std::make_unique<DescriptorWatch>(fds[0], [&] {
                char byte = 0;
                [[maybe_unused]] const ssize_t ignored = ::read(fds[0], &byte, 1);
                calledIn = QThread::currentThread();
                ++calls;
            });
            bDirect = watch->isDirect();
            bOnGlib = QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib");
        });
        QCOMPARE(bDirect, !bWorker && bOnGlib);
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(::write(fds[1], "x", 1), ssize_t(1));
            QTRY_COMPARE(calls.load(), n);
        }
        QCOMPARE(calledIn.load(), bWorker ? &worker : QThread::currentThread());
        inItsThread([&] { watch.reset(); });
        QCOMPARE(::write(fds[1], "x", 1), ssize_t(1));
        QTest::qWait(30);
        QCOMPARE(calls.load(), 3);
        worker.quit();
        worker.wait();
        ::close(fds[0]);
        ::close(fds[1]);
    }

    void ringKeepsOrderAndLosesOnlyTheOldest()
    {
        TimeCodeRing ring;
        QVERIFY(drainAll(ring).empty());

        ring.push(codeOf(7));
        ring.push(codeOf(8));
        QCOMPARE(drainAll(ring), (std::vector<quint64>{7, 8}));
        QVERIFY(drainAll(ring).empty()); // each value once

        // A reader a ring and a half behind gets the newest Capacity values.
        const quint64 pushed = TimeCodeRing::Capacity * 3 / 2;
        for (quint64 n = 0; n < pushed; ++n)
            ring.push(codeOf(100 + n));
        quint64 lost = 0;
        const std::vector<quint64> got = drainAll(ring, &lost);
        QCOMPARE(lost, pushed - TimeCodeRing::Capacity);
        QCOMPARE(got.size(), size_t(TimeCodeRing::Capacity));
        QCOMPARE(got.front(), 100 + lost);
        QCOMPARE(got.back(), 100 + pushed - 1);
        QCOMPARE(codeOf(5).Type, quint8(Fps30)); // the type travels too
        ring.push(TimeCode{1, 2, 3, 4, Fps25});
        ring.drain([](const TimeCode &code) { QCOMPARE(code, (TimeCode{1, 2, 3, 4, Fps25})); });
    }

    // A writer that never waits and a reader that races it: nothing torn,
    // nothing twice, nothing out of order, and every value either read or
    // counted as lost.
    void ringUnderARacingWriter()
    {
        TimeCodeRing ring;
        constexpr quint64 count = 200000;
        std::atomic<bool> done{false};
        std::thread writer([&] {
            for (quint64 n = 1; n <= count; ++n)
                ring.push(codeOf(n));
            done = true;
        });
        quint64 received = 0, lost = 0, last = 0;
        bool ordered = true;
        auto take = [&](const TimeCode &code) {
            const quint64 n = numberOf(code);
            ordered = ordered && n > last && code.Type == Fps30;
            last = n;
            ++received;
        };
        while (!done)
            lost += ring.drain(take);
        lost += ring.drain(take);
        writer.join();
        QVERIFY(ordered);
        QCOMPARE(last, count % (24 * 108000ull)); // the newest is never lost
        QCOMPARE(received + lost, count);
    }

    void valuesArriveInTheReceivingThreadInOrder_data()
    {
        QTest::addColumn<TimeCodeHandOver::Wake>("wake");
        QTest::newRow("timer") << TimeCodeHandOver::Wake::Timer;
        QTest::newRow("queued") << TimeCodeHandOver::Wake::Queued;
    }

    void valuesArriveInTheReceivingThreadInOrder()
    {
        QFETCH(TimeCodeHandOver::Wake, wake);
        std::vector<quint64> got;
        bool inThisThread = true;
        int checks = 0;
        TimeCodeHandOver handOver(
            [&](const TimeCode &code) {
                inThisThread = inThisThread && QThread::currentThread() == thread();
                got.push_back(numberOf(code));
            },
            [&] { ++checks; }, std::chrono::microseconds(500), wake);
#if defined(Q_OS_LINUX)
        QCOMPARE(handOver.wakesByTimer(), wake == TimeCodeHandOver::Wake::Timer);
#endif
        // Frames as the calculator hands them over, each with its check.
        std::thread calculator([channel = handOver.channel()] {
            for (quint64 n = 1; n <= 20; ++n) {
                channel->publish(codeOf(n));
                channel->requestCheck();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        calculator.join();
        QTRY_COMPARE(got.size(), size_t(20));
        QVERIFY(inThisThread);
        for (quint64 n = 1; n <= 20; ++n)
            QCOMPARE(got[n - 1], n);
        // Checks asked for between two wakes come as one, never more than asked.
        QVERIFY(checks >= 1 && checks <= 20);
        QCOMPARE(handOver.lostValues(), quint64(0));

        // Nothing handed over, nothing delivered.
        const int checksBefore = checks;
        QTest::qWait(20);
        QCOMPARE(got.size(), size_t(20));
        QCOMPARE(checks, checksBefore);
    }

    // The timer wakes the receiver after the delay, when the writer is back
    // at work; it does not come sooner.
    void timerWakeComesAfterTheDelay()
    {
        qint64 arrivedAfter = -1;
        QElapsedTimer since;
        TimeCodeHandOver handOver([&](const TimeCode &) { arrivedAfter = since.nsecsElapsed(); }, {},
                                  std::chrono::milliseconds(5));
        if (!handOver.wakesByTimer())
            QSKIP("no timerfd here");
        since.start();
        handOver.channel()->publish(codeOf(1));
        QTRY_VERIFY(arrivedAfter >= 0);
        QVERIFY2(arrivedAfter >= 5000000, qPrintable(QString::number(arrivedAfter)));
    }

    void aReceiverFarBehindGetsTheNewest()
    {
        std::vector<quint64> got;
        TimeCodeHandOver handOver([&](const TimeCode &code) { got.push_back(numberOf(code)); }, {});
        const auto channel = handOver.channel();
        // The receiving thread is busy (this test does not return to its
        // event loop) while a hundred frames go by.
        for (quint64 n = 1; n <= 100; ++n)
            channel->publish(codeOf(n));
        handOver.deliver();
        QCOMPARE(handOver.lostValues(), 100 - TimeCodeRing::Capacity);
        QCOMPARE(got.size(), size_t(TimeCodeRing::Capacity));
        QCOMPARE(got.back(), quint64(100));
        // The wake already armed finds nothing more and shows nothing twice.
        QTest::qWait(20);
        QCOMPARE(got.size(), size_t(TimeCodeRing::Capacity));
    }

    // The receiving thread is held just before it reads its wake timer while
    // the calculator hands a value over and that value's wake comes due: the
    // read must not swallow a wake that later values then wait for in vain.
    void aWakeArmedWhileTheReceiverReadsItsTimerIsNotLost()
    {
        std::vector<quint64> got;
        TimeCodeHandOver handOver([&](const TimeCode &code) { got.push_back(numberOf(code)); }, {},
                                  std::chrono::microseconds(1));
        if (!handOver.wakesByTimer())
            QSKIP("no timerfd here");
        const auto channel = handOver.channel();
        int holds = 0;
        handOver.setBeforeWakeRead([&] {
            if (holds++ > 0)
                return;
            channel->publish(codeOf(2));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        channel->publish(codeOf(1));
        QTRY_COMPARE(got.size(), size_t(2));
        QCOMPARE(got, (std::vector<quint64>{1, 2}));
        // The next values must each bring a wake of their own.
        channel->publish(codeOf(3));
        QTRY_COMPARE(got.size(), size_t(3));
        channel->publish(codeOf(4));
        QTRY_COMPARE(got.size(), size_t(4));
        QCOMPARE(got.back(), quint64(4));
    }

    // The grid a periodic timer carries: kept while each frame's due instant
    // has a wake within the window after it, anchored anew when not.
    void followingWakeKeepsItsGridWhileItFitsTheFrames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("dueOffset"); // from the frame grid of the anchor
        QTest::addColumn<bool>("follows");
        const qint64 ms = 1000000;
        // Frame instants on whole milliseconds stray by under one from the
        // nominal grid, either way of the frame anchored on.
        QTest::newRow("30, the anchor's frame") << int(Fps30) << 0ll << true;
        QTest::newRow("30, 0.67 ms later") << int(Fps30) << 2 * ms / 3 << true;
        QTest::newRow("30, 0.99 ms earlier") << int(Fps30) << -99 * ms / 100 << true;
        QTest::newRow("29.97, 0.99 ms later") << int(Fps30Drop) << 99 * ms / 100 << true;
        QTest::newRow("24, 1 ms earlier") << int(Fps24) << -ms << true;
        // Too early after the frame: the value may not be there yet.
        QTest::newRow("30, 1.1 ms later") << int(Fps30) << 11 * ms / 10 << false;
        // Too late after the frame.
        QTest::newRow("30, 1.6 ms earlier") << int(Fps30) << -16 * ms / 10 << false;
        QTest::newRow("25, half a frame") << int(Fps25) << 20 * ms << false;
    }

    void followingWakeKeepsItsGridWhileItFitsTheFrames()
    {
        QFETCH(int, type);
        QFETCH(qint64, dueOffset);
        QFETCH(bool, follows);
        const std::int64_t period = framePeriodOf(type).roundedNanos();
        const std::int64_t anchorDue = 5000000000;
        FrameFollowingWake wake;
        QVERIFY(!wake.follows(anchorDue, period));
        QCOMPARE(wake.nextAfter(anchorDue), std::int64_t(0));
        wake.anchor(anchorDue, period);
        QCOMPARE(wake.firstWake(), anchorDue + period + FrameFollowingWake::AnchorAfterDue);
        // Frames before and after the anchor's, a day's worth of frames away included.
        for (const std::int64_t frames : {std::int64_t(-3), std::int64_t(0), std::int64_t(1), std::int64_t(7),
                                          std::int64_t(86400) * 24}) {
            const std::int64_t due = anchorDue + frames * period + dueOffset;
            QVERIFY2(wake.follows(due, period) == follows, qPrintable(QString::number(frames)));
        }
        QVERIFY(!wake.follows(anchorDue, period + 1)); // another rate
        // The timer's expiries: the first one, then one a period.
        QCOMPARE(wake.nextAfter(anchorDue), wake.firstWake());
        QCOMPARE(wake.nextAfter(wake.firstWake()), wake.firstWake() + period);
        QCOMPARE(wake.nextAfter(wake.firstWake() + 10 * period - 1), wake.firstWake() + 10 * period);
        wake.clear();
        QVERIFY(!wake.isSet());
    }

    // Frames that come on time: after the first ones the receiving thread
    // wakes itself, and the writer arms nothing; a pause stops those wakes,
    // and the frame after it is handed over at once again.
    void aReceiverFollowingTheFramesWakesItself_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("25") << int(Fps25);
        QTest::newRow("30") << int(Fps30);
        QTest::newRow("29.97") << int(Fps30Drop);
    }

    void aReceiverFollowingTheFramesWakesItself()
    {
        QFETCH(int, type);
        std::vector<quint64> got;
        TimeCodeHandOver handOver([&](const TimeCode &code) { got.push_back(numberOf(code)); }, {});
        if (!handOver.wakesByTimer())
            QSKIP("no timerfd here");
        const auto channel = handOver.channel();
        constexpr quint64 frames = 30;
        JoinedThread calculator(handOverFrames, std::ref(*channel), 1, frames, monotonicNow() + 5000000, type);
        QTRY_VERIFY(handOver.followsFrames());
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), size_t(frames), 5000);
        calculator.thread.join();
        for (quint64 n = 1; n <= frames; ++n)
            QCOMPARE(got[n - 1], n);
        // A frame or two before the wake follows, and any the machine held the
        // writer back for; far fewer than one a frame.
        QVERIFY2(channel->wakesSent() <= frames / 3, qPrintable(QString::number(channel->wakesSent())));

        // Paused: two wakes that find nothing, and it sleeps.
        QTRY_VERIFY(!handOver.followsFrames());
        const quint64 wakesBefore = channel->wakesSent();
        handOverFrames(*channel, 100, 1, monotonicNow(), type);
        QTRY_COMPARE(got.size(), size_t(frames + 1));
        QCOMPARE(got.back(), quint64(100));
        QCOMPARE(channel->wakesSent(), wakesBefore + 1);
    }

    // Due instants on a clock other than the system's (a test's clock behind
    // the calculator's seam) leave the receiver woken for every value.
    void duesOnAnotherClockAreWokenForEachValue()
    {
        std::vector<quint64> got;
        TimeCodeHandOver handOver([&](const TimeCode &code) { got.push_back(numberOf(code)); }, {},
                                  std::chrono::microseconds(100));
        const auto channel = handOver.channel();
        for (quint64 n = 1; n <= 5; ++n) {
            const FramePeriod period = framePeriodOf(Fps30);
            channel->frame(FrameTick{codeOf(n), std::int64_t(n), period.offsetOf(std::int64_t(n)), period});
            QTRY_COMPARE(got.size(), size_t(n));
            QVERIFY(!handOver.followsFrames());
        }
        QCOMPARE(got.back(), quint64(5));
    }

    void theWritingSideMayOutliveTheReceiver_data() { valuesArriveInTheReceivingThreadInOrder_data(); }

    void theWritingSideMayOutliveTheReceiver()
    {
        QFETCH(TimeCodeHandOver::Wake, wake);
        int delivered = 0;
        std::shared_ptr<TimeCodeHandOver::Channel> channel;
        {
            TimeCodeHandOver handOver([&](const TimeCode &) { ++delivered; }, [&] { ++delivered; },
                                      std::chrono::microseconds(100), wake);
            channel = handOver.channel();
            channel->publish(codeOf(1)); // its wake is still on the way
        }
        channel->publish(codeOf(2));
        channel->requestCheck();
        QTest::qWait(20);
        QCOMPARE(delivered, 0);
        channel.reset(); // the last owner closes what the wake used
    }
};

QTEST_GUILESS_MAIN(TestTimeCodeHandOver)
#include "tst_timecodehandover.moc"
