#pragma once

#include <QtGlobal>

#include <functional>

// Remote control from one DMX universe: channel 1 .. N + 10 each stand for a
// control of the main window; a channel that rises to 128 or more acts once.
namespace DmxRemoteControl {

enum class Action {
    None,
    Frame24,
    Frame25,
    Frame30Drop,
    Frame30,
    Reset,
    Freeze,
    PlayPause,
    SelectPlace, // iPlace: PlaceCode::SystemTime, else 0 .. N - 1
};

struct Command
{
    Action action = Action::None;
    int iPlace = -1;

    bool operator==(const Command &other) const { return action == other.action && iPlace == other.iPlace; }
};

// Values asked for at each check: the places plus the ten fixed channels.
int requestLength(int iCountOfPlaces);

// What channel index (0-based) does when it fires; spare channels do nothing.
Command commandForChannel(int iChannel);

// Scans one frame. Returns the index of the channel that fires, or -1.
// iDmxLastChannel remembers the channel that fired until it is seen below
// 128, so a held channel fires once.
int scanFrame(const uchar *pValues, int iLength, int &iDmxLastChannel);

// Hands out the newest frame at most once: fills up to *piLength values and
// lowers *piLength when the frame is shorter; false when there is none.
using FrameSource = std::function<bool(uchar *pBuffer, quint16 *piLength)>;

// One check, run about once per frame. With remote control switched off
// the source is not even asked, so the node never activates its input.
Command check(bool bEnabled, int iCountOfPlaces, const FrameSource &source, int &iDmxLastChannel);

} // namespace DmxRemoteControl
