#pragma once

#include "base/StandardOutput.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Sends file descriptor 1 to a temporary file for its lifetime, so a test can
// read exactly what a node wrote to standard output.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        file.open();
        flushQueuedLines(5000);
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Everything written so far; stops the capture.
    QByteArray text()
    {
        flushQueuedLines(5000);
        restore();
        file.seek(0);
        return file.readAll();
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};
