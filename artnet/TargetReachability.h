#pragma once

// Whether a unicast time code target answers on the network, from what is
// left in its socket's send queue at looks about a second apart. A target
// that answers takes each datagram at once: its queue is empty at nearly
// every look. One whose hardware address nobody gives holds every datagram
// in the queue for the seconds the system keeps asking, drops them, and
// begins again with the next; its queue is seldom empty.
//
// Two looks in a row decide, either way: a slow first answer (the system
// asks again after a second) is no report, nor is the moment right after
// the system has given up and dropped what waited.
class TargetReachability
{
public:
    enum class Change { None, StoppedAnswering, AnswersAgain };

    // About a dozen ArtTimeCode datagrams as the system counts them.
    static constexpr int WaitingBytes = 8 * 1024;

    // iQueuedBytes: the send queue at this look; bSentSince: whether time
    // code went out since the last look (without it the queue says nothing).
    Change look(int iQueuedBytes, bool bSentSince);
    bool answers() const { return bAnswers; }

private:
    bool bAnswers = true;
    int iWaitingLooks = 0;
    int iEmptyLooks = 0;
};
