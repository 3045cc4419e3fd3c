#include "base/StandardOutput.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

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
            return; // closed or broken: the line is lost, as it would be on a terminal gone away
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
    bool bWriting = false;
};

LineQueue &lineQueue()
{
    // Never destroyed: the writer may still block on a stalled pipe at exit.
    static LineQueue *pQueue = [] {
        auto *pNew = new LineQueue;
        std::thread([pNew] {
            std::unique_lock<std::mutex> lock(pNew->mutex);
            for (;;) {
                pNew->wake.wait(lock, [pNew] { return !pNew->lines.empty() || pNew->iDropped > 0; });
                QByteArray bytes;
                if (!pNew->lines.empty()) {
                    bytes = std::move(pNew->lines.front());
                    pNew->lines.pop_front();
                } else {
                    bytes = "... " + QByteArray::number(pNew->iDropped)
                            + " diagnostic lines dropped: standard output was too slow\n";
                    pNew->iDropped = 0;
                }
                pNew->bWriting = true;
                lock.unlock();
                writeToDescriptor(bytes);
                lock.lock();
                pNew->bWriting = false;
                if (pNew->lines.empty() && pNew->iDropped == 0)
                    pNew->drained.notify_all();
            }
        }).detach();
        return pNew;
    }();
    return *pQueue;
}
}

void queueVerboseLine(const QString &sLine)
{
    LineQueue &queue = lineQueue();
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
    LineQueue &queue = lineQueue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    return queue.drained.wait_for(lock, std::chrono::milliseconds(iTimeoutMs), [&queue] {
        return queue.lines.empty() && queue.iDropped == 0 && !queue.bWriting;
    });
}

QString LineRateLimit::pass(const QString &sLine, qint64 iNowMs)
{
    if (bStarted && iNowMs - iWindowStartMs < 1000) {
        ++iHeldBack;
        return QString();
    }
    bStarted = true;
    iWindowStartMs = iNowMs;
    if (iHeldBack == 0)
        return sLine;
    const QString sCounted = sLine + QStringLiteral(" (and ") + QString::number(iHeldBack)
                             + QStringLiteral(" more in the second before)");
    iHeldBack = 0;
    return sCounted;
}
