// Another program in the middle of its save, for the tests: holds the lock
// file named on its command line as every program does (QLockFile), says
// "locked" on standard output, and lets go when its standard input closes
// or after the milliseconds given, whichever comes first.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>

#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QLockFile lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.tryLock(0))
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    const int iHoldMs = std::atoi(argv[2]);
    QElapsedTimer held;
    held.start();
    for (qint64 left = iHoldMs; left > 0; left = iHoldMs - held.elapsed()) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        char byte = 0;
        if (::poll(&input, 1, int(left)) > 0 && ::read(STDIN_FILENO, &byte, 1) <= 0)
            break;
    }
    return 0;
}
