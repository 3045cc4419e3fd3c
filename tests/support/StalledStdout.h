#pragma once

#include "base/StandardOutput.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Sends file descriptor 1 to a pipe that is already full and that nobody
// reads, as when the program's output goes to a pipe of a stopped reader:
// every plain write to standard output waits from the first byte on.
class StalledStdout
{
public:
    StalledStdout()
    {
        flushQueuedLines(5000);
        std::fflush(stdout);
        if (::pipe(pipeEnds) != 0)
            qFatal("no pipe");
        ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
        const QByteArray filler = QByteArray(4095, 'x') + '\n';
        while (::write(pipeEnds[1], filler.constData(), size_t(filler.size())) > 0) {
        }
        ::fcntl(pipeEnds[1], F_SETFL, 0);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
    }
    ~StalledStdout() { finish(QByteArray(), 0); }
    StalledStdout(const StalledStdout &) = delete;
    StalledStdout &operator=(const StalledStdout &) = delete;

    // Somebody reads at last: all that came until `marker` did or iTimeoutMs
    // passed. Standard output is then back where it was, so the test's own
    // messages are seen again.
    QByteArray finish(const QByteArray &marker, int iTimeoutMs)
    {
        if (saved < 0)
            return text;
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        QElapsedTimer waited;
        waited.start();
        readAll();
        while (!text.contains(marker) && waited.elapsed() < iTimeoutMs) {
            QTest::qWait(5);
            readAll();
        }
        // Emptied, so that the queue's writer is not left blocked on it.
        waited.restart();
        while (!flushQueuedLines(10) && waited.elapsed() < 5000)
            readAll();
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return text;
    }

private:
    void readAll()
    {
        char buffer[65536];
        for (ssize_t iRead; (iRead = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, iRead);
    }

    int pipeEnds[2] = {-1, -1};
    int saved = -1;
    QByteArray text;
};
