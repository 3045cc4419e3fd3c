/*
 * Compares successive queue readings with the current state and reports a change once, after two
 * usable looks in a row contradict it.
 */
#include "artnet/TargetReachability.h"

namespace {
constexpr int LooksToDecide = 2;
}

TargetReachability::Change TargetReachability::look(int iQueuedBytes, bool bSentSince)
{
    if (!bSentSince || iQueuedBytes < 0)
        return Change::None;
    // A reading between empty and WaitingBytes ends both runs: 9000, 100, 9000 bytes decides
    // nothing.
    iWaitingLooks = iQueuedBytes >= WaitingBytes ? iWaitingLooks + 1 : 0;
    iEmptyLooks = iQueuedBytes == 0 ? iEmptyLooks + 1 : 0;
    if (bAnswers && iWaitingLooks >= LooksToDecide) {
        bAnswers = false;
        return Change::StoppedAnswering;
    }
    if (!bAnswers && iEmptyLooks >= LooksToDecide) {
        bAnswers = true;
        return Change::AnswersAgain;
    }
    return Change::None;
}
