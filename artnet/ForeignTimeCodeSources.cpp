/*
 * Keeps a small table of senders keyed by IPv4 address, timed by the clock value the caller passes
 * in. observe() adds or refreshes an entry and says whether it is worth reporting. expire() has to
 * be called as well, since nothing else frees a place.
 */
#include "artnet/ForeignTimeCodeSources.h"

#include <QHostAddress>

ForeignTimeCodeSources::Seen ForeignTimeCodeSources::observe(quint32 iAddress, const TimeCode &, qint64 iNowMs)
{
    const auto found = sources.find(iAddress);
    if (found == sources.end()) {
        // A full table ignores newcomers until expire() frees a place; known sources still update.
        if (sources.size() >= MaxSources)
            return Seen::Quiet;
        sources.insert(iAddress, Source{iNowMs, iNowMs});
        return Seen::Appeared;
    }
    found->iLastSeenMs = iNowMs;
    // Measured from the last report, not the last packet: packets at 0, 400 and 1000 ms give
    // Appeared, Quiet, Updated.
    if (iNowMs - found->iLastReportedMs < UpdateEveryMs)
        return Seen::Quiet;
    found->iLastReportedMs = iNowMs;
    return Seen::Updated;
}

QList<quint32> ForeignTimeCodeSources::expire(qint64 iNowMs)
{
    QList<quint32> gone;
    for (auto it = sources.begin(); it != sources.end();) {
        if (iNowMs - it->iLastSeenMs >= GoneAfterMs) {
            gone.append(it.key());
            it = sources.erase(it);
        } else {
            ++it;
        }
    }
    return gone;
}

QString ForeignTimeCodeSources::addressText(quint32 iAddress)
{
    if (iAddress == ThisComputer)
        return QStringLiteral("this computer");
    return QHostAddress(iAddress).toString();
}

QString ForeignTimeCodeSources::describe(quint32 iAddress, const TimeCode &value)
{
    return QStringLiteral("%1, %2, %3:%4:%5:%6")
        .arg(addressText(iAddress), QLatin1String(timeCodeFormatName(value.Type)))
        .arg(value.Hour, 2, 10, QLatin1Char('0'))
        .arg(value.Minute, 2, 10, QLatin1Char('0'))
        .arg(value.Seconds, 2, 10, QLatin1Char('0'))
        .arg(value.Frame, 2, 10, QLatin1Char('0'));
}
