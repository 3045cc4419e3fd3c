#pragma once

#include <csignal>
#include <sys/resource.h>

// A full disk, as the kernel's file size limit gives one: while it is in
// scope, every write of this process that would take a file past iBytes
// fails (EFBIG, the signal that comes with it ignored), and the data up to
// the limit is written, as on a disk that fills in the middle of a write.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t iBytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = iBytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // For a child process, between fork and exec: the limit and the ignored
    // signal are both inherited by the program it runs.
    static void applyInChild(rlim_t iBytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited{};
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = iBytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};
