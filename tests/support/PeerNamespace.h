#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// A network namespace of its own for the far end of a test's link, held by
// one thread: a socket made there stays there, and a command started from
// there configures it. Move a link in with "ip link set DEV netns " + tid().
// Made inside a namespace the test owns (scripts/netns.sh, or its own).
class PeerNamespace
{
public:
    PeerNamespace()
    {
        worker = std::thread([this] { run(); });
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return iTid != 0; });
    }
    ~PeerNamespace()
    {
        call([this] {
            bStop = true;
            return true;
        });
        worker.join();
    }
    PeerNamespace(const PeerNamespace &) = delete;
    PeerNamespace &operator=(const PeerNamespace &) = delete;

    // False when the thread did not get a namespace of its own.
    bool isOwn() const { return bOwn; }
    long tid() const { return iTid; }

    // Runs fJob in the namespace's thread and returns its result.
    bool call(const std::function<bool()> &fJob)
    {
        std::unique_lock<std::mutex> lock(mutex);
        job = fJob;
        bDone = false;
        changed.notify_all();
        changed.wait(lock, [this] { return bDone; });
        return bResult;
    }

    // "ip" with these arguments, run in the namespace.
    bool ip(const QString &sArguments)
    {
        return call([&sArguments] { return runIp(sArguments); });
    }

    // "ip" with these arguments in the calling thread's namespace.
    static bool runIp(const QString &sArguments)
    {
        QList<QByteArray> arguments{"ip"};
        for (const QString &sArgument : sArguments.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            arguments.append(sArgument.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (::posix_spawnp(&child, "ip", nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        int iStatus = 0;
        return ::waitpid(child, &iStatus, 0) == child && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
    }

private:
    void run()
    {
        const bool bUnshared = ::unshare(CLONE_NEWNET) == 0;
        std::unique_lock<std::mutex> lock(mutex);
        bOwn = bUnshared;
        iTid = long(::syscall(SYS_gettid));
        changed.notify_all();
        while (!bStop) {
            changed.wait(lock, [this] { return bool(job); });
            bResult = job();
            job = nullptr;
            bDone = true;
            changed.notify_all();
        }
    }

    std::thread worker;
    std::mutex mutex;
    std::condition_variable changed;
    std::function<bool()> job;
    bool bDone = false;
    bool bResult = false;
    bool bStop = false;
    bool bOwn = false;
    long iTid = 0;
};
