#include "osc/OscState.h"

#include "osc/OscCodec.h"
#include "osc/OscCommand.h"

#include <algorithm>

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

void OscSubscribers::subscribe(const QHostAddress &address, quint16 iPort, qint64 iNowMs)
{
    for (Client &client : stClients) {
        if (client.address.isEqual(address) && client.iPort == iPort) {
            client.iExpiresMs = iNowMs + LeaseMs;
            return;
        }
    }
    if (stClients.size() >= MaxClients) {
        const auto first = std::min_element(stClients.begin(), stClients.end(), [](const Client &a, const Client &b) {
            return a.iExpiresMs < b.iExpiresMs;
        });
        stClients.erase(first);
    }
    stClients.append({address, iPort, iNowMs + LeaseMs});
}

QList<OscSubscribers::Client> OscSubscribers::active(qint64 iNowMs)
{
    stClients.removeIf([iNowMs](const Client &client) { return client.iExpiresMs <= iNowMs; });
    return stClients;
}
