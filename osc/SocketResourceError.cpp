/*
 * Finds out whether the process has run out of file descriptors by trying to open one itself, so
 * it has to be called while the shortage lasts.
 */
#include "osc/SocketResourceError.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

QString socketResourceErrorText()
{
#ifdef Q_OS_UNIX
    // A descriptor is all a socket needs first; try for one the same way.
    const int iProbe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (iProbe >= 0) {
        ::close(iProbe);
        return {};
    }
    // EMFILE is the limit of this process; the system-wide one, ENFILE, also gives an empty text.
    if (errno != EMFILE)
        return {};
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return QStringLiteral("the limit of open files of the process is reached (ulimit -n, now %1)")
            .arg(qulonglong(limit.rlim_cur));
    return QStringLiteral("the limit of open files of the process is reached (ulimit -n)");
#else
    return {};
#endif
}
