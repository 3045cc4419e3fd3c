#pragma once

#include "base/TimeCode.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaType>

// What a control surface shows: the generator's state as the core reports it.
struct OscStateStruct
{
    bool bHasTimeCode = false; // false after reset: shown as "--:--:--:--"
    TimeCode stTimeCode;
    int iFrameFormat = Fps25;
    bool bPaused = true;
    bool bFrozen = false;
    int iPlace = -1; // -3 system time, -1 none, else 0 .. count - 1

    bool operator==(const OscStateStruct &other) const
    {
        return bHasTimeCode == other.bHasTimeCode && (!bHasTimeCode || stTimeCode == other.stTimeCode)
               && iFrameFormat == other.iFrameFormat && bPaused == other.bPaused && bFrozen == other.bFrozen
               && iPlace == other.iPlace;
    }
    bool operator!=(const OscStateStruct &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(OscStateStruct)

// "hh:mm:ss:ff", or "--:--:--:--" without a code.
QByteArray timeCodeText(const OscStateStruct &stState);

// The answer to /kelvane/state, one bundle: the whole state in one message
//   /kelvane/state  s timecode, s fps, s "playing"|"paused", i frozen, i place
// and each value on an address of its own, for surfaces that bind a label
// to one address:
//   /kelvane/state/timecode s, /kelvane/state/fps s, /kelvane/state/playing i,
//   /kelvane/state/frozen i, /kelvane/state/place i
// Places are numbered as the user sees them: 0 system time, -1 none, 1 .. count.
QByteArray encodeStateReply(const OscStateStruct &stState);

// Clients that asked for the state get every change pushed for a while
// after, so a surface can show the running code; asking again renews the
// lease, as with the subscriptions of common mixing desks. Times are any
// monotonic milliseconds, so the class needs no clock.
class OscSubscribers
{
public:
    static constexpr qint64 LeaseMs = 10000;
    static constexpr int MaxClients = 16;

    struct Client
    {
        QHostAddress address;
        quint16 iPort = 0;
        qint64 iExpiresMs = 0;
    };

    // Adds or renews; beyond MaxClients the one expiring first makes room.
    void subscribe(const QHostAddress &address, quint16 iPort, qint64 iNowMs);
    // The clients whose lease still runs; drops the others.
    QList<Client> active(qint64 iNowMs);
    void clear() { stClients.clear(); }

private:
    QList<Client> stClients;
};
