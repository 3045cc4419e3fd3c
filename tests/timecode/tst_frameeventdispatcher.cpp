// The calculator thread's own event loop, in a thread of its own as the
// program runs it: what Qt's loop does (queued calls, timers, notifiers,
// quit, deleteLater) and the descriptors it calls directly.
#include "timecode/FrameEventDispatcher.h"

#include "timecode/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

// A thread on the dispatcher with one object living in it.
struct LoopThread
{
    LoopThread()
    {
        thread.setEventDispatcher(FrameEventDispatcher::create());
        object.moveToThread(&thread);
        thread.start();
    }
    ~LoopThread()
    {
        thread.quit();
        thread.wait();
    }
    // Runs work in the loop's thread and waits for it.
    template <typename Work>
    void run(Work work)
    {
        QMetaObject::invokeMethod(&object, work, Qt::BlockingQueuedConnection);
    }
    QThread thread;
    QObject object;
};

struct Pipe
{
    Pipe() { QVERIFY(::pipe(fds) == 0); }
    ~Pipe()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void write() { QCOMPARE(::write(fds[1], "x", 1), ssize_t(1)); }
    void read()
    {
        char byte = 0;
        QCOMPARE(::read(fds[0], &byte, 1), ssize_t(1));
    }
    int fds[2] = {-1, -1};
};

} // namespace

class TestFrameEventDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::unique_ptr<FrameEventDispatcher> probe(FrameEventDispatcher::create());
        if (!probe)
            QSKIP("no such loop here");
    }

    // Calls posted from another thread while the loop sleeps, works or is
    // about to sleep: none is lost, all in order.
    void queuedCallsFromAnotherThreadAllArrive()
    {
        LoopThread loop;
        constexpr int count = 20000;
        std::atomic<int> arrived{0};
        std::atomic<bool> ordered{true};
        std::thread poster([&] {
            for (int n = 1; n <= count; ++n) {
                QMetaObject::invokeMethod(&loop.object, [&, n] {
                    if (arrived.fetch_add(1) + 1 != n)
                        ordered = false;
                });
                if (n % 1000 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        poster.join();
        QTRY_COMPARE(arrived.load(), count);
        QVERIFY(ordered);
        bool inLoopThread = false;
        loop.run([&] { inLoopThread = FrameEventDispatcher::ofCurrentThread() != nullptr; });
        QVERIFY(inLoopThread);
        QVERIFY(!FrameEventDispatcher::ofCurrentThread()); // this thread has Qt's
    }

    // Qt timers: a single shot once and not before its time, a repeating
    // one again and again until stopped.
    void timersFireOnTimeAndStop()
    {
        LoopThread loop;
        std::atomic<qint64> singleAfter{-1};
        std::atomic<int> repeats{0};
        QTimer *repeating = nullptr;
        loop.run([&] {
            auto *since = new QElapsedTimer;
            since->start();
            QTimer::singleShot(30, Qt::PreciseTimer, &loop.object, [&, since] {
                singleAfter = since->nsecsElapsed();
                delete since;
            });
            repeating = new QTimer(&loop.object);
            repeating->setTimerType(Qt::PreciseTimer);
            QObject::connect(repeating, &QTimer::timeout, [&] { ++repeats; });
            repeating->start(5);
        });
        QTRY_VERIFY(singleAfter.load() >= 0 && repeats.load() >= 5);
        QVERIFY2(singleAfter.load() >= 30000000, qPrintable(QString::number(singleAfter.load())));
        int remaining = -2;
        loop.run([&] {
            remaining = repeating->remainingTime();
            repeating->stop();
        });
        QVERIFY(remaining >= 0 && remaining <= 5);
        const int stoppedAt = repeats.load();
        QTest::qWait(30);
        QCOMPARE(repeats.load(), stoppedAt);
    }

    // Socket notifiers as Qt's loop has them: activated while readable,
    // silent while disabled or gone.
    void socketNotifiersActivateWhileReadable()
    {
        LoopThread loop;
        Pipe pipe;
        std::atomic<int> activations{0};
        QSocketNotifier *notifier = nullptr;
        loop.run([&] {
            notifier = new QSocketNotifier(pipe.fds[0], QSocketNotifier::Read, &loop.object);
            QObject::connect(notifier, &QSocketNotifier::activated, [&] {
                pipe.read();
                ++activations;
            });
        });
        pipe.write();
        QTRY_COMPARE(activations.load(), 1);
        loop.run([&] { notifier->setEnabled(false); });
        pipe.write();
        QTest::qWait(20);
        QCOMPARE(activations.load(), 1);
        loop.run([&] { notifier->setEnabled(true); });
        QTRY_COMPARE(activations.load(), 2);
        loop.run([&] { delete notifier; });
        pipe.write();
        QTest::qWait(20);
        QCOMPARE(activations.load(), 2);
    }

    // A watched descriptor calls its callback directly; the callback may
    // unwatch itself, and nothing calls it after.
    void watchedDescriptorsCallDirectly()
    {
        LoopThread loop;
        Pipe pipe;
        std::atomic<int> calls{0};
        FrameEventDispatcher *dispatcher = nullptr;
        loop.run([&] {
            dispatcher = FrameEventDispatcher::ofCurrentThread();
            dispatcher->watchReadable(pipe.fds[0], [&] {
                pipe.read();
                if (++calls == 3)
                    dispatcher->unwatch(pipe.fds[0]);
            });
        });
        for (int n = 1; n <= 3; ++n) {
            pipe.write();
            QTRY_COMPARE(calls.load(), n);
        }
        pipe.write();
        QTest::qWait(20);
        QCOMPARE(calls.load(), 3);
        // Watched again after that.
        loop.run([&] { dispatcher->watchReadable(pipe.fds[0], [&] { pipe.read(), ++calls; }); });
        QTRY_COMPARE(calls.load(), 4);
        loop.run([&] { dispatcher->unwatch(pipe.fds[0]); });
    }

    // Posts made where nothing else wakes the loop: from the deadline's own
    // callback with the next deadline far off, and a deleteLater() from a
    // callback in a nested loop, due only once that loop has returned. Each
    // arrives at once.
    void postsFromTheLoopsOwnThreadArrive()
    {
        LoopThread loop;
        FrameEventDispatcher *dispatcher = nullptr;
        std::atomic<int> deadlines{0};
        std::atomic<int> posted{0};
        const auto now = [] { return SystemClock().monotonicNanos(); };
        bool bClaimed = false;
        loop.run([&] {
            dispatcher = FrameEventDispatcher::ofCurrentThread();
            bClaimed = dispatcher->claimDeadline([&] {
                // A frame's wake: the next one an hour away, then one post.
                dispatcher->armDeadline(now() + 3600LL * 1000000000);
                if (++deadlines <= 3)
                    QMetaObject::invokeMethod(&loop.object, [&] { ++posted; }, Qt::QueuedConnection);
            });
        });
        QVERIFY(bClaimed);
        for (int n = 1; n <= 3; ++n) {
            loop.run([&] { dispatcher->armDeadline(now() + 5000000); });
            QTRY_COMPARE_WITH_TIMEOUT(posted.load(), n, 2000);
        }

        auto *doomed = new QObject;
        doomed->moveToThread(&loop.thread);
        std::atomic<bool> destroyed{false};
        connect(doomed, &QObject::destroyed, doomed, [&] { destroyed = true; }, Qt::DirectConnection);
        Pipe pipe;
        loop.run([&] {
            QEventLoop nested;
            dispatcher->watchReadable(pipe.fds[0], [&] {
                pipe.read();
                doomed->deleteLater();
                nested.quit();
            });
            pipe.write();
            nested.exec();
            dispatcher->unwatch(pipe.fds[0]);
        });
        QTRY_VERIFY_WITH_TIMEOUT(destroyed, 2000);
        loop.run([&] { dispatcher->releaseDeadline(); });
    }

    // awake() and aboutToBlock() reach a listener that comes while the loop
    // runs: around every sleep, once each way.
    void listenersOfTheLoopsSignalsHearThem()
    {
        LoopThread loop;
        QAbstractEventDispatcher *dispatcher = loop.thread.eventDispatcher();
        std::atomic<int> awakes{0};
        std::atomic<int> blocks{0};
        loop.run([] {}); // running, with nobody listening
        connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [&] { ++awakes; }, Qt::DirectConnection);
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [&] { ++blocks; },
                Qt::DirectConnection);
        for (int i = 0; i < 3; ++i)
            loop.run([] {});
        QTRY_VERIFY(blocks.load() >= 3);
        QVERIFY(awakes.load() >= blocks.load());
    }

    // quit() from another thread ends the loop at once, and what was
    // handed to deleteLater() goes with it.
    void quitEndsTheLoopAndDeletesLater()
    {
        QThread thread;
        thread.setEventDispatcher(FrameEventDispatcher::create());
        auto *worker = new QObject;
        worker->moveToThread(&thread);
        bool destroyed = false;
        connect(worker, &QObject::destroyed, worker, [&] { destroyed = true; }, Qt::DirectConnection);
        thread.start();
        QMetaObject::invokeMethod(worker, &QObject::deleteLater);
        QTRY_VERIFY(destroyed);
        QElapsedTimer since;
        since.start();
        thread.quit();
        QVERIFY(thread.wait(5000));
        QVERIFY2(since.elapsed() < 1000, qPrintable(QString::number(since.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestFrameEventDispatcher)
#include "tst_frameeventdispatcher.moc"
