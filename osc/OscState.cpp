/*
 * Encodes the generator's state as one OSC bundle and decides which clients get it when. A client
 * enters through request and is owed the state; changed marks the whole list as owed; due picks
 * those that may be served now, and nextDueMs tells the caller when to try again. A client's own
 * interval and the shared bucket both have to allow a datagram, and what cannot go out yet stays
 * owed.
 */
#include "osc/OscState.h"

#include "osc/OscCodec.h"
#include "osc/OscCommand.h"

#include <algorithm>
#include <limits>

using Osc::OscArgumentStructItem;
using Osc::OscMessageStruct;

QByteArray timeCodeText(const OscStateStruct &stState)
{
    if (!stState.bHasTimeCode)
        return "--:--:--:--";
    const TimeCode &code = stState.stTimeCode;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(code.Hour, 2, 10, QLatin1Char('0'))
        .arg(code.Minute, 2, 10, QLatin1Char('0'))
        .arg(code.Seconds, 2, 10, QLatin1Char('0'))
        .arg(code.Frame, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

namespace {
// Internal places start at 0, the user's at 1: 0 becomes 1, 4 becomes 5, system time -3 becomes 0,
// and other negative values become -1.
int userPlace(int iPlace)
{
    if (iPlace == -3)
        return 0;
    return iPlace >= 0 ? iPlace + 1 : -1;
}

QByteArray message(const char *pAddress, const QList<OscArgumentStructItem> &arguments)
{
    OscMessageStruct stMessage;
    stMessage.sAddress = pAddress;
    stMessage.stArguments = arguments;
    return Osc::encodeMessage(stMessage);
}
}

QByteArray encodeStateReply(const OscStateStruct &stState)
{
    const auto timeCode = OscArgumentStructItem::string(timeCodeText(stState));
    const auto fps = OscArgumentStructItem::string(frameFormatName(stState.iFrameFormat));
    const auto frozen = OscArgumentStructItem::int32(stState.bFrozen ? 1 : 0);
    const auto place = OscArgumentStructItem::int32(userPlace(stState.iPlace));
    return Osc::encodeBundle({
        message("/kelvane/state",
                {timeCode, fps, OscArgumentStructItem::string(stState.bPaused ? "paused" : "playing"), frozen, place}),
        message("/kelvane/state/timecode", {timeCode}),
        message("/kelvane/state/fps", {fps}),
        message("/kelvane/state/playing", {OscArgumentStructItem::int32(stState.bPaused ? 0 : 1)}),
        message("/kelvane/state/frozen", {frozen}),
        message("/kelvane/state/place", {place}),
    });
}

void OscStateFeed::request(const QHostAddress &address, quint16 iPort, qint64 iNowMs)
{
    dropExpired(iNowMs);
    for (Client &client : stClients) {
        // A renewal keeps bSent and iLastSentMs, so asking often does not shorten the interval
        // between datagrams.
        if (client.address.isEqual(address) && client.iPort == iPort) {
            client.iExpiresMs = iNowMs + LeaseMs;
            client.bOwed = true;
            return;
        }
    }
    if (stClients.size() >= MaxClients) {
        // A renewed lease ends later, so the client that has gone longest without asking makes
        // room.
        const auto first = std::min_element(stClients.begin(), stClients.end(), [](const Client &a, const Client &b) {
            return a.iExpiresMs < b.iExpiresMs;
        });
        stClients.erase(first);
    }
    Client client;
    client.address = address;
    client.iPort = iPort;
    client.iExpiresMs = iNowMs + LeaseMs;
    client.bOwed = true;
    stClients.append(client);
}

void OscStateFeed::changed()
{
    for (Client &client : stClients)
        client.bOwed = true;
}

QList<OscStateFeed::Client> OscStateFeed::due(qint64 iNowMs)
{
    dropExpired(iNowMs);
    QList<Client *> waiting;
    for (Client &client : stClients) {
        if (client.bOwed && (!client.bSent || iNowMs - client.iLastSentMs >= ClientIntervalMs))
            waiting.append(&client);
    }
    // Clients never sent to sort as the earliest time and come first; the order matters when the
    // bucket runs out before the list does.
    std::stable_sort(waiting.begin(), waiting.end(), [](const Client *a, const Client *b) {
        return (a->bSent ? a->iLastSentMs : std::numeric_limits<qint64>::min())
               < (b->bSent ? b->iLastSentMs : std::numeric_limits<qint64>::min());
    });
    QList<Client> served;
    for (Client *client : waiting) {
        // Whoever is left out keeps bOwed and is considered again at the next call.
        if (!feed.take(1, iNowMs))
            break;
        client->bOwed = false;
        client->bSent = true;
        client->iLastSentMs = iNowMs;
        served.append(*client);
    }
    return served;
}

qint64 OscStateFeed::nextDueMs(qint64 iNowMs)
{
    dropExpired(iNowMs);
    qint64 iNext = -1;
    for (const Client &client : std::as_const(stClients)) {
        if (!client.bOwed)
            continue;
        // Last sent to at 1000 and looked at again at 1100, a client is due at 1250.
        const qint64 iAt = client.bSent ? std::max(iNowMs, client.iLastSentMs + ClientIntervalMs) : iNowMs;
        if (iNext < 0 || iAt < iNext)
            iNext = iAt;
    }
    if (iNext < 0)
        return -1;
    // With the bucket empty, one token takes 16 ms at 64 a second, so the feed's limit can put the
    // time off further.
    return std::max(iNext, iNowMs + feed.msUntilToken(iNowMs));
}

QList<OscStateFeed::Client> OscStateFeed::clients(qint64 iNowMs)
{
    dropExpired(iNowMs);
    return stClients;
}

void OscStateFeed::dropExpired(qint64 iNowMs)
{
    stClients.removeIf([iNowMs](const Client &client) { return client.iExpiresMs <= iNowMs; });
}
