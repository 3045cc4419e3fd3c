// The hand-over of values from the calculator's thread to the thread that
// shows them: the lock-free ring on its own, then the hand-over with both of
// its wakes, written to from a thread of its own as the calculator does.
#include "timecode/TimeCodeHandOver.h"
#include "timecode/TimeCodeRing.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>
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
