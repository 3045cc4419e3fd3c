#pragma once

#include "osc/OscCommand.h"
#include "osc/TokenBucket.h"

#include <QList>
#include <QString>

// Keeps the commands of allowed senders to what a show needs, so that a
// flood of valid commands cannot keep the calculator busy: repeats in a row
// are left out, and a datagram is carried out whole or not at all within a
// bound per datagram and one per second. The bounds hold for all senders
// together, since a sender's address can be forged. Pure; times are any
// monotonic milliseconds.
class OscCommandGate
{
public:
    static constexpr int MaxCommandsPerDatagram = 64;
    static constexpr int CommandsPerSecond = 64; // also the burst
    // A pattern is matched against every address; that work is bounded too.
    static constexpr int PatternsPerSecond = 64;

    struct Admission
    {
        QList<OscCommand> stCommands; // to carry out, in order
        QList<qsizetype> taken;       // their places in the list given
        int iCollapsed = 0;           // repeats left out
        QString sRefused;             // set when nothing is carried out: why
    };

    // Whether a datagram with iPatterns address patterns may be read further;
    // empty when it may, else why not.
    QString admitPatterns(int iPatterns, qint64 iNowMs);
    Admission admit(const QList<OscCommand> &stCommands, qint64 iNowMs);

private:
    TokenBucket commands{CommandsPerSecond, CommandsPerSecond};
    TokenBucket patterns{PatternsPerSecond, PatternsPerSecond};
};
