#pragma once

#include "base/TimeCode.h"
#include "osc/TokenBucket.h"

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

// Who gets the state, and when. A client that asks gets one answer and, for
// LeaseMs after, every change pushed; asking again renews that, as with the
// subscriptions of common mixing desks. So that forged requests cannot turn
// the feed into a reflector: at most one datagram each ClientIntervalMs to
// a client (changes in between go out together as the latest state), at
// most MaxClients clients, and at most FeedPerSecond datagrams a second in
// all. Times are any monotonic milliseconds, so the class needs no clock.
class OscStateFeed
{
public:
    static constexpr qint64 LeaseMs = 10000;
    static constexpr int MaxClients = 16;
    static constexpr qint64 ClientIntervalMs = 250;
    static constexpr int FeedPerSecond = MaxClients * 1000 / int(ClientIntervalMs);

    struct Client
    {
        QHostAddress address;
        quint16 iPort = 0;
        qint64 iExpiresMs = 0;
        qint64 iLastSentMs = 0;
        bool bSent = false; // iLastSentMs holds a time
        bool bOwed = false; // asked, or the state changed since the last datagram
    };

    // Adds or renews a client, which is owed the state; beyond MaxClients
    // the one whose lease ends first makes room.
    void request(const QHostAddress &address, quint16 iPort, qint64 iNowMs);
    // The state changed: every client is owed it.
    void changed();
    // The clients to send the state to now, the longest waiting first; they
    // count as served. Drops the clients whose lease ran out.
    QList<Client> due(qint64 iNowMs);
    // When due() has a client again; -1 when nobody waits.
    qint64 nextDueMs(qint64 iNowMs);
    // The clients whose lease still runs.
    QList<Client> clients(qint64 iNowMs);
    void clear() { stClients.clear(); }

private:
    void dropExpired(qint64 iNowMs);

    QList<Client> stClients;
    TokenBucket feed{MaxClients, FeedPerSecond};
};
