/*
 * Turns the levels of one DMX frame into at most one command. check() asks the source for a frame,
 * scanFrame() finds the channel that fires, and commandForChannel() translates its index. The only
 * state between frames is the last channel fired, which the caller keeps.
 */
#include "app/core/DmxRemoteControl.h"

#include "base/PlaceCode.h"

#include <array>

namespace DmxRemoteControl {

namespace {
constexpr int FirstPlaceChannel = 10; // index of "place 1"
constexpr int SystemTimeChannel = 9;  // index of "place 0"
constexpr uchar PressedLevel = 128;
constexpr size_t MaxChannels = 512; // one DMX universe
}

int requestLength(int iCountOfPlaces)
{
    return iCountOfPlaces + 10;
}

Command commandForChannel(int iChannel)
{
    switch (iChannel) {
    case 0: return {Action::Frame24, -1};
    case 1: return {Action::Frame25, -1};
    case 2: return {Action::Frame30Drop, -1};
    case 3: return {Action::Frame30, -1};
    case 5: return {Action::Reset, -1};
    case 6: return {Action::Freeze, -1};
    case 7: return {Action::PlayPause, -1};
    case SystemTimeChannel: return {Action::SelectPlace, PlaceCode::SystemTime};
    default: break;
    }
    if (iChannel >= FirstPlaceChannel)
        return {Action::SelectPlace, iChannel - FirstPlaceChannel};
    return {};
}

// The lowest channel at 128 or more decides; higher ones are not looked at. With channel 5
// remembered and the lower ones down, a level of 200 there gives -1; at 100 it is forgotten, so
// the next 200 fires it again.
int scanFrame(const uchar *pValues, int iLength, int &iDmxLastChannel)
{
    if (!pValues)
        return -1;
    for (int i = 0; i < iLength; ++i) {
        if (pValues[i] >= PressedLevel) {
            if (i == iDmxLastChannel)
                return -1;
            iDmxLastChannel = i;
            return i;
        }
        if (i == iDmxLastChannel)
            iDmxLastChannel = -1;
    }
    return -1;
}

Command check(bool bEnabled, int iCountOfPlaces, const FrameSource &source, int &iDmxLastChannel)
{
    if (!bEnabled || !source)
        return {};
    const int iRequest = requestLength(iCountOfPlaces);
    std::array<uchar, MaxChannels> buffer{};
    // 20 places ask for 30 values. 502 places fill the universe; with more, no command is given at
    // all.
    if (iRequest <= 0 || iRequest > int(buffer.size()))
        return {};
    quint16 iLength = quint16(iRequest);
    if (!source(buffer.data(), &iLength) || iLength == 0)
        return {};
    // A source must never report more than it was asked for; trust nothing.
    const int iScan = qMin(int(iLength), iRequest);
    const int iFired = scanFrame(buffer.data(), iScan, iDmxLastChannel);
    return iFired < 0 ? Command{} : commandForChannel(iFired);
}

} // namespace DmxRemoteControl
