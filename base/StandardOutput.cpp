/*
 * Gets lines to standard output by two paths. The direct one writes and flushes the C stream in
 * the caller's thread and can block there. The queued one puts lines into a bounded queue under a
 * mutex, and a detached thread, started at the first call that needs it, takes them out one at a
 * time and writes them straight to the descriptor. Two helpers that write nothing themselves limit
 * and shorten lines.
 */
#include "base/StandardOutput.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

void ignoreBrokenPipeSignal()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void writeToStandardOutput(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void writeVerboseLine(const QString &sLine)
{
    writeToStandardOutput(sLine.toLatin1() + '\n');
}

namespace {
// Past the C library's stream and its lock: the writer below may block on a
// stalled pipe for ever, and exit() flushes stdout under that lock.
void writeToDescriptor(const QByteArray &bytes)
{
    const char *pNext = bytes.constData();
    qsizetype iLeft = bytes.size();
    while (iLeft > 0) {
        const ssize_t iWritten = ::write(STDOUT_FILENO, pNext, size_t(iLeft));
        if (iWritten < 0 && errno == EINTR)
            continue;
        if (iWritten <= 0)
            return; // closed or broken (EPIPE): the line is lost, as it would be on a terminal gone away
        // A pipe may take only part of a line; the loop goes on from the first byte not yet
        // written.
        pNext += iWritten;
        iLeft -= iWritten;
    }
}

// Lines, not bytes: a few seconds of the busiest verbose output.
constexpr size_t QueuedLinesMax = 1024;

struct LineQueue
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<QByteArray> lines;
    quint64 iDropped = 0;
    // True while a line is out of the deque but not yet written, so that an empty deque alone does
    // not pass for finished.
    bool bWriting = false;
};

void writeQueuedLines(LineQueue *pQueue)
{
    std::unique_lock<std::mutex> lock(pQueue->mutex);
    for (;;) {
        pQueue->wake.wait(lock, [pQueue] { return !pQueue->lines.empty() || pQueue->iDropped > 0; });
        QByteArray bytes;
        if (!pQueue->lines.empty()) {
            bytes = std::move(pQueue->lines.front());
            pQueue->lines.pop_front();
        } else {
            // Reached only when no lines are left, so the count comes after the lines that were
            // kept.
            bytes = "... " + QByteArray::number(pQueue->iDropped)
                    + " diagnostic lines dropped: standard output was too slow\n";
            pQueue->iDropped = 0;
        }
        pQueue->bWriting = true;
        // Unlocked for the write, so a stalled pipe holds up this thread and not those that queue
        // lines.
        lock.unlock();
        writeToDescriptor(bytes);
        lock.lock();
        pQueue->bWriting = false;
        if (pQueue->lines.empty() && pQueue->iDropped == 0)
            pQueue->drained.notify_all();
    }
}

struct LineWriter
{
    LineQueue *pQueue = nullptr; // null when no thread could be started
    QString sError;
};

const LineWriter &lineWriter()
{
    // Never destroyed: the writer may still block on a stalled pipe at exit.
    static const LineWriter writer = [] {
        LineWriter started;
        auto *pNew = new LineQueue;
        // std::thread tells of a thread it could not start only by throwing.
        try {
            std::thread([pNew] { writeQueuedLines(pNew); }).detach();
            // Set only once the thread has started, so a null queue tells the callers there is no
            // writer.
            started.pQueue = pNew;
        } catch (const std::system_error &error) {
            delete pNew;
            started.sError = QString::fromLocal8Bit(error.what());
        }
        return started;
    }();
    return writer;
}
}

bool startQueuedLineWriter(QString *psError)
{
    const LineWriter &writer = lineWriter();
    if (psError)
        *psError = writer.sError;
    return writer.pQueue != nullptr;
}

void queueVerboseLine(const QString &sLine)
{
    if (!lineWriter().pQueue)
        return;
    LineQueue &queue = *lineWriter().pQueue;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        if (queue.lines.size() >= QueuedLinesMax) {
            ++queue.iDropped;
            return;
        }
        queue.lines.push_back(sLine.toLatin1() + '\n');
    }
    queue.wake.notify_one();
}

bool flushQueuedLines(int iTimeoutMs)
{
    // Without a writer nothing was ever queued, so there is nothing to wait for.
    if (!lineWriter().pQueue)
        return true;
    LineQueue &queue = *lineWriter().pQueue;
    std::unique_lock<std::mutex> lock(queue.mutex);
    return queue.drained.wait_for(lock, std::chrono::milliseconds(iTimeoutMs), [&queue] {
        return queue.lines.empty() && queue.iDropped == 0 && !queue.bWriting;
    });
}

QString LineRateLimit::pass(const QString &sLine, qint64 iNowMs)
{
    // A window opens at the first line that comes 1000 ms or more after the last one opened. At
    // one line a second, lines at 0, 300, 600 and 1200 ms give: pass, held, held, pass with a
    // count of 2.
    if (!bStarted || iNowMs - iWindowStartMs >= 1000) {
        bStarted = true;
        iWindowStartMs = iNowMs;
        iPassedInWindow = 0;
    }
    if (iPassedInWindow >= iLinesPerSecond) {
        ++iHeldBack;
        return QString();
    }
    ++iPassedInWindow;
    if (iHeldBack == 0)
        return sLine;
    const QString sCounted = sLine + QStringLiteral(" (and ") + QString::number(iHeldBack)
                             + QStringLiteral(" more in the second before)");
    iHeldBack = 0;
    return sCounted;
}

QString shortenedLine(const QString &sLine, int iMaxLength)
{
    if (sLine.size() <= iMaxLength)
        return sLine;
    // The note comes on top of iMaxLength, so the result is longer than the limit.
    return sLine.left(iMaxLength) + QStringLiteral(" ... (%1 characters cut)").arg(sLine.size() - iMaxLength);
}
