#pragma once

#include "base/TimeCode.h"

#include <QHash>
#include <QList>
#include <QString>

// Other ArtTimeCode sources as the node sees them: when one appears, what it
// sent last, and when it has gone quiet. Each is reported once when it
// appears and once when it goes; in between its value at most once a second.
class ForeignTimeCodeSources
{
public:
    // A source on this computer is seen about once a second (the kernel lets
    // through one value a second from the own addresses), so three seconds
    // are three values missed.
    static constexpr qint64 GoneAfterMs = 3000;
    static constexpr qint64 UpdateEveryMs = 1000;
    // A sender address is the sender's to choose: a flood of forged ones
    // must not grow the table or the log without end.
    static constexpr int MaxSources = 16;

    enum class Seen {
        Quiet,    // nothing to report now
        Appeared, // a new source
        Updated   // a known one, its value due again
    };

    // Stands for every address of this computer: another generator here
    // sends from each of them.
    static constexpr quint32 ThisComputer = 0x7F000001;

    Seen observe(quint32 iAddress, const TimeCode &value, qint64 iNowMs);
    // Sources quiet for GoneAfterMs, removed.
    QList<quint32> expire(qint64 iNowMs);
    bool isEmpty() const { return sources.isEmpty(); }

    // "192.168.1.20, 25 fps, 10:00:00:00"; ThisComputer is "this computer".
    static QString describe(quint32 iAddress, const TimeCode &value);
    static QString addressText(quint32 iAddress);

private:
    struct Source
    {
        qint64 iLastSeenMs = 0;
        qint64 iLastReportedMs = 0;
    };
    QHash<quint32, Source> sources;
};
