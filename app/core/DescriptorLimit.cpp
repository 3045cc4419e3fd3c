/*
 * Compares the limit of open files with what the program needs, raises the soft limit where the
 * hard one allows it, and words the complaint; outside Unix nothing is checked.
 */
#include "app/core/DescriptorLimit.h"

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace DescriptorLimit {

QString problem(quint64 iSoft, quint64 iHard, quint64 iNeeded)
{
    if (std::max(iSoft, iHard) >= iNeeded)
        return {};
    return QStringLiteral("the limit of open files of the process (ulimit -n, now %1) is below the %2 it needs")
        .arg(std::max(iSoft, iHard))
        .arg(iNeeded);
}

QString checkProcess()
{
#ifdef Q_OS_UNIX
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= Needed)
        return {};
    // An unlimited hard limit counts as exactly Needed, which is enough to pass the test below and
    // raise the soft limit that far.
    const quint64 iHard = limit.rlim_max == RLIM_INFINITY ? Needed : quint64(limit.rlim_max);
    if (iHard >= Needed) {
        limit.rlim_cur = Needed;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return {};
    }
    return problem(quint64(limit.rlim_cur), quint64(limit.rlim_cur));
#else
    return {};
#endif
}

} // namespace DescriptorLimit
