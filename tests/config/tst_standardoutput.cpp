/*
 * Checks how diagnostic lines reach standard output: queued without blocking the caller, thinned
 * to a few per second, and cut to a maximum length. The first test swaps the process's own stdout
 * for a pipe, so it must save and restore that descriptor. The rate tests pass the time in as
 * milliseconds, so they need no real waiting.
 */
#include "base/StandardOutput.h"

#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <future>
#include <unistd.h>

class TestStandardOutput : public QObject
{
    Q_OBJECT

private slots:
    // A pipe nobody reads used to stop the node's thread in its first write.
    void stalledPipeNeverHoldsTheCaller()
    {
        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDOUT_FILENO);

        // About 2 MB of lines go in from a second thread, so a blocked call shows up as a timeout
        // here.
        auto flood = std::async(std::launch::async, [] {
            for (int i = 0; i < 50000; ++i)
                queueVerboseLine(QStringLiteral("line %1 of a flood that fills any pipe buffer").arg(i));
        });
        // Only recorded for now: the check waits until stdout is restored, so its message isn't
        // lost in the pipe.
        const bool bReturned = flood.wait_for(std::chrono::seconds(20)) == std::future_status::ready;

        // Now somebody reads: the writer catches up and counts what it dropped.
        QByteArray text;
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        char buffer[65536];
        QElapsedTimer waited;
        waited.start();
        // The read end is non-blocking, so an empty pipe gives -1 and the loop sleeps 5 ms, for 20
        // seconds at most.
        while (waited.elapsed() < 20000 && !text.contains("diagnostic lines dropped")) {
            const ssize_t iRead = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (iRead > 0)
                text.append(buffer, iRead);
            else
                QTest::qWait(5);
        }
        QVERIFY(flushQueuedLines(20000));
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        QVERIFY2(bReturned, "queueing a line waited for standard output");
        QVERIFY(text.startsWith("line 0 of a flood"));
        QVERIFY2(QRegularExpression(QStringLiteral("\\n\\.\\.\\. [1-9][0-9]* diagnostic lines dropped"))
                     .match(QString::fromLatin1(text)).hasMatch(),
                 text.right(200).constData());
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
    }

    void perDatagramLinesPassOncePerSecondWithACount()
    {
        LineRateLimit limit;
        QCOMPARE(limit.pass(QStringLiteral("ART SYNC "), 5000), QStringLiteral("ART SYNC "));
        // Calls at 5000, 5250, 5500 and 5750 fall within the second opened at 5000; an empty
        // string means held back.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(limit.pass(QStringLiteral("ART SYNC "), 5000 + 250 * i), QString());
        // Exactly 1000 ms later counts as a new second.
        QCOMPARE(limit.pass(QStringLiteral("ART SYNC "), 6000),
                 QStringLiteral("ART SYNC  (and 4 more in the second before)"));
        QCOMPARE(limit.pass(QStringLiteral("ART SYNC "), 9000), QStringLiteral("ART SYNC "));
    }

    void aFewLinesASecondWhenAsked()
    {
        LineRateLimit limit(3);
        QStringList passed;
        // Of the calls at 0 to 900, three pass and seven are held back; 1000 reports those seven
        // and is itself the first of the next three.
        for (qint64 t = 0; t < 2000; t += 100)
            passed << limit.pass(QStringLiteral("line %1").arg(t), t);
        passed.removeAll(QString());
        QCOMPARE(passed, (QStringList{"line 0", "line 100", "line 200",
                                      "line 1000 (and 7 more in the second before)", "line 1100", "line 1200"}));
    }

    void longLinesAreCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter") << 9 << "123456789";
        QTest::newRow("exactly the limit") << 10 << "1234567890";
        QTest::newRow("one more") << 11 << "1234567890 ... (1 characters cut)";
        QTest::newRow("60 KB") << 60000 << "1234567890 ... (59990 characters cut)";
    }
    void longLinesAreCut()
    {
        QFETCH(int, length);
        QFETCH(QString, expected);
        QString sLine;
        // Digits run 1 to 9, then 0, so the tenth character is '0'.
        for (int i = 0; i < length; ++i)
            sLine += QChar(u'0' + (i + 1) % 10);
        QCOMPARE(shortenedLine(sLine, 10), expected);
    }
};

QTEST_GUILESS_MAIN(TestStandardOutput)
#include "tst_standardoutput.moc"
