#pragma once

#include "base/StandardOutput.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// What the code under test writes to standard output, for the test to read.
// File descriptor 1 goes to a temporary file only while that code runs
// (record()); the rest of the time it stays where it was, and QtTest's own
// lines with it: a failure must never vanish into the file. So the checks
// stay out of the work recorded; should one fail in it all the same, what
// the work wrote is passed on.
class StdoutCapture
{
public:
    StdoutCapture() { file.open(); }

    // Runs work with standard output going to the file, up to the last line
    // it queued; returns what work returns.
    template <typename Work> decltype(auto) record(Work &&work)
    {
        const Recording recording(file.handle());
        return work();
    }

    // Everything recorded so far.
    QByteArray text()
    {
        file.seek(0);
        return file.readAll();
    }

private:
    class Recording
    {
    public:
        explicit Recording(int iFile) : iFile(iFile)
        {
            flushQueuedLines(5000);
            std::fflush(stdout);
            bFailedBefore = QTest::currentTestFailed();
            iStart = ::lseek(iFile, 0, SEEK_END);
            iSaved = ::dup(STDOUT_FILENO);
            ::dup2(iFile, STDOUT_FILENO);
        }
        ~Recording()
        {
            flushQueuedLines(5000);
            std::fflush(stdout);
            ::dup2(iSaved, STDOUT_FILENO);
            ::close(iSaved);
            if (!bFailedBefore && QTest::currentTestFailed())
                passOn();
        }
        Recording(const Recording &) = delete;
        Recording &operator=(const Recording &) = delete;

    private:
        void passOn() const
        {
            char buffer[4096];
            off_t iAt = iStart;
            for (ssize_t iRead; (iRead = ::pread(iFile, buffer, sizeof buffer, iAt)) > 0; iAt += iRead)
                std::fwrite(buffer, 1, size_t(iRead), stdout);
            std::fflush(stdout);
        }

        int iFile;
        int iSaved = -1;
        off_t iStart = 0;
        bool bFailedBefore = false;
    };

    QTemporaryFile file;
};

// What work writes to standard output.
template <typename Work> QByteArray stdoutOf(Work &&work)
{
    StdoutCapture capture;
    capture.record(work);
    return capture.text();
}
