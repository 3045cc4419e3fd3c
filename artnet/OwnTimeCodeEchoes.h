#pragma once

#include "base/TimeCode.h"

#include <array>
#include <atomic>

// The values this process sent as ArtTimeCode in the last frames, with how
// many copies of each come back to its own socket (one per broadcast). A
// copy that matches is this process's own; anything more, or a value it did
// not send, comes from another source, also when it comes from one of this
// computer's addresses (a second generator on the same machine).
// Lock-free: the sending thread never waits for the receiving one.
class OwnTimeCodeEchoes
{
public:
    // About two seconds at 30 fps: a receiving thread held up that long
    // still knows its own copies.
    static constexpr int Capacity = 64;

    // Before the value is sent, so no copy can arrive first.
    void noteSent(const TimeCode &value, int iCopiesComingBack);
    // True, and the copy is counted, when it is one of this process's own.
    bool takeEcho(const TimeCode &value);

private:
    std::array<std::atomic<quint64>, Capacity> entries{};
    std::atomic<quint32> iNext{0};
};
