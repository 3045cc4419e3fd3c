// The calculator thread's event loop, in a thread of its own: what the
// calculator and Qt rely on from an event loop, and what ends it.
#include "timecode/FrameEventDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// A started thread running the dispatcher, and an object living there.
struct LoopThread
{
    LoopThread()
    {
        QAbstractEventDispatcher *dispatcher = createFrameEventDispatcher();
        if (!dispatcher)
            return;
        thread.setEventDispatcher(dispatcher);
        context.moveToThread(&thread);
        thread.start();
    }
    ~LoopThread()
    {
        thread.quit();
        thread.wait();
    }
    // Runs f in the thread and waits for it.
    template <typename F>
    void run(F f)
    {
        QMetaObject::invokeMethod(&context, f, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    QObject context;
};

// Runs until the flag is set or five seconds passed.
bool waitFor(const std::atomic<int> &value, int wanted)
{
    QElapsedTimer since;
    since.start();
    while (value.load() < wanted && since.elapsed() < 5000)
        QThread::msleep(1);
    return value.load() >= wanted;
}

} // namespace

class TestFrameEventDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::unique_ptr<QAbstractEventDispatcher> probe(createFrameEventDispatcher());
        if (!probe)
            QSKIP("no epoll here: the thread keeps Qt's own loop");
    }

    // Calls from other threads, one after another and in a burst, arrive in
    // order; one posted from a slot of the loop's own arrives too.
    void queuedCallsArriveInOrder()
    {
        LoopThread loop;
        std::vector<int> seen;
        std::atomic<int> count{0};
        for (int i = 0; i < 1000; ++i)
            QMetaObject::invokeMethod(&loop.context, [&seen, &count, i] {
                seen.push_back(i);
                ++count;
            });
        QVERIFY(waitFor(count, 1000));
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(seen[size_t(i)], i);

        std::atomic<int> nested{0};
        QMetaObject::invokeMethod(&loop.context, [&loop, &nested] {
            QMetaObject::invokeMethod(&loop.context, [&nested] { ++nested; });
        });
        QVERIFY(waitFor(nested, 1));
        QVERIFY(QAbstractEventDispatcher::instance(&loop.thread));
    }

    // Posts from two threads that race the loop going to sleep and waking:
    // none is left waiting for a wake that never comes.
    void postsRacingTheWakeAreNeverStranded()
    {
        LoopThread loop;
        constexpr int perThread = 20000;
        std::atomic<int> count{0};
        auto produce = [&loop, &count] {
            for (int i = 0; i < perThread; ++i) {
                QMetaObject::invokeMethod(&loop.context, [&count] { ++count; });
                if (i % 4 == 0)
                    std::this_thread::yield();
            }
        };
        std::thread first(produce), second(produce);
        first.join();
        second.join();
        QVERIFY2(waitFor(count, 2 * perThread), qPrintable(QString::number(count.load())));
    }

    void socketNotifiersFollowTheirDescriptorAndSwitch()
    {
        LoopThread loop;
        const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        QVERIFY(fd >= 0);
        std::atomic<int> activations{0};
        QSocketNotifier *notifier = nullptr;
        loop.run([&] {
            notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &loop.context);
            QObject::connect(notifier, &QSocketNotifier::activated, [&] {
                eventfd_t value = 0;
                eventfd_read(fd, &value);
                ++activations;
            });
        });
        eventfd_write(fd, 1);
        QVERIFY(waitFor(activations, 1));
        QThread::msleep(20);
        QCOMPARE(activations.load(), 1); // read empty: no more news

        loop.run([&] { notifier->setEnabled(false); });
        eventfd_write(fd, 1);
        QThread::msleep(20);
        QCOMPARE(activations.load(), 1);
        loop.run([&] { notifier->setEnabled(true); }); // still readable: comes at once
        QVERIFY(waitFor(activations, 2));

        // A write notifier on the same descriptor lives beside the reader.
        std::atomic<int> writable{0};
        loop.run([&] {
            auto *writer = new QSocketNotifier(fd, QSocketNotifier::Write, &loop.context);
            QObject::connect(writer, &QSocketNotifier::activated, [&writable, writer] {
                ++writable;
                writer->setEnabled(false);
            });
        });
        QVERIFY(waitFor(writable, 1));
        eventfd_write(fd, 1);
        QVERIFY(waitFor(activations, 3));
        loop.run([&] { delete notifier; });
        ::close(fd);
    }

    // Two descriptors ready at once, and the first one's slot deletes the
    // other's notifier: the second is not called on a deleted notifier.
    void aNotifierDeletedByAnotherIsNotCalled()
    {
        LoopThread loop;
        const int first = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        const int second = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        std::atomic<int> calls{0};
        loop.run([&] {
            auto *a = new QSocketNotifier(first, QSocketNotifier::Read, &loop.context);
            auto *b = new QSocketNotifier(second, QSocketNotifier::Read, &loop.context);
            QPointer<QSocketNotifier> pa(a), pb(b);
            QObject::connect(a, &QSocketNotifier::activated, [&calls, pa, pb] {
                ++calls;
                delete pa.data();
                delete pb.data();
            });
            QObject::connect(b, &QSocketNotifier::activated, [&calls, pa, pb] {
                ++calls;
                delete pa.data();
                delete pb.data();
            });
        });
        // Both ready before the thread looks.
        loop.run([&] {
            eventfd_write(first, 1);
            eventfd_write(second, 1);
        });
        QVERIFY(waitFor(calls, 1));
        QThread::msleep(20);
        QCOMPARE(calls.load(), 1);
        ::close(first);
        ::close(second);
    }

    void timersFireNotBeforeTheirTime()
    {
        LoopThread loop;
        std::atomic<int> single{0}, repeated{0};
        std::atomic<qint64> singleAfter{0};
        QTimer *repeating = nullptr;
        int timerId = 0;
        QElapsedTimer since;
        loop.run([&] {
            since.start();
            QTimer::singleShot(30, &loop.context, [&] {
                singleAfter = since.elapsed();
                ++single;
            });
            repeating = new QTimer(&loop.context);
            repeating->setTimerType(Qt::PreciseTimer);
            QObject::connect(repeating, &QTimer::timeout, [&] { ++repeated; });
            repeating->start(5);
            timerId = repeating->timerId();
        });
        QVERIFY(waitFor(single, 1));
        QVERIFY2(singleAfter >= 30, qPrintable(QString::number(singleAfter)));
        QVERIFY(waitFor(repeated, 5));
        loop.run([&] {
            QVERIFY(QAbstractEventDispatcher::instance()->remainingTime(timerId) <= 5);
            QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(repeating).size(), 1);
            repeating->stop();
            QCOMPARE(QAbstractEventDispatcher::instance()->remainingTime(timerId), -1);
        });
        const int stoppedAt = repeated;
        QThread::msleep(30);
        QCOMPARE(repeated.load(), stoppedAt);
        QCOMPARE(single.load(), 1);
    }

    // quit() ends the loop even while it sleeps with nothing to do, and
    // deleteLater() deletes.
    void quitEndsTheLoopAndDeleteLaterDeletes()
    {
        LoopThread loop;
        QPointer<QObject> doomed;
        loop.run([&] {
            doomed = new QObject;
            doomed->deleteLater();
        });
        QTRY_VERIFY(doomed.isNull());
        QThread::msleep(20); // asleep in the wait by now
        loop.thread.quit();
        QVERIFY(loop.thread.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TestFrameEventDispatcher)
#include "tst_frameeventdispatcher.moc"
