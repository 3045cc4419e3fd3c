#pragma once

#include <QtGlobal>

#include <algorithm>

// A rate with a burst: iPerSecond tokens come back each second, at most
// iCapacity wait. Times are any monotonic milliseconds, so it needs no clock.
class TokenBucket
{
public:
    TokenBucket(int iCapacity, int iPerSecond)
        : iCapacityMilli(qint64(iCapacity) * 1000), iPerSecond(iPerSecond), iMilliTokens(iCapacityMilli)
    {
    }

    // Takes iCount tokens when that many are there; else takes none.
    bool take(int iCount, qint64 iNowMs)
    {
        refill(iNowMs);
        const qint64 iNeeded = qint64(iCount) * 1000;
        if (iNeeded > iMilliTokens)
            return false;
        iMilliTokens -= iNeeded;
        return true;
    }

    // Milliseconds from iNowMs until one token is there (0: now).
    qint64 msUntilToken(qint64 iNowMs)
    {
        refill(iNowMs);
        if (iMilliTokens >= 1000)
            return 0;
        return (1000 - iMilliTokens + iPerSecond - 1) / iPerSecond;
    }

private:
    void refill(qint64 iNowMs)
    {
        if (bStarted && iNowMs > iLastMs)
            iMilliTokens = std::min(iCapacityMilli, iMilliTokens + (iNowMs - iLastMs) * iPerSecond);
        if (!bStarted || iNowMs > iLastMs)
            iLastMs = iNowMs;
        bStarted = true;
    }

    qint64 iCapacityMilli;
    qint64 iPerSecond;
    qint64 iMilliTokens;
    qint64 iLastMs = 0;
    bool bStarted = false;
};
