#pragma once

#include "osc/OscCodec.h"
#include "base/TimeCode.h"

#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QString>

// Turns an OSC message into a command for the generator. Pure: the listener
// logs and emits what comes out, the core acts on it.
enum class OscAction {
    None,        // rejected, ignored or not ours; OscInterpretation says why
    Play,        // run (leave pause)
    Pause,       // pause
    PlayPause,   // as the play/pause button
    Reset,       // as the reset button
    Freeze,      // as the freeze button (toggles)
    FreezeOn,    // frozen, whatever it was
    FreezeOff,   // not frozen, whatever it was
    FrameFormat, // iFrameFormat
    SelectPlace, // iPlace: -3 system time, else 0 .. count - 1
    Goto,        // stTimeCode: start from that code as a place start does
    State,       // answer with the current state; iReplyPort 0: the sender's port
};

// Commands that give the same result when repeated; the others toggle.
bool isRepeatable(OscAction action);

struct OscCommand
{
    OscAction action = OscAction::None;
    int iFrameFormat = -1; // a TimeCodeFormat value
    int iPlace = -1;
    int iReplyPort = 0;
    // State only, filled in by the listener: who gets the answer.
    QHostAddress replyAddress;
    // Hour, Minute, Seconds, Frame; Type is the frame format the frame
    // number was checked against.
    TimeCode stTimeCode;

    bool operator==(const OscCommand &other) const
    {
        return action == other.action && iFrameFormat == other.iFrameFormat && iPlace == other.iPlace
               && iReplyPort == other.iReplyPort && replyAddress == other.replyAddress
               && stTimeCode == other.stTimeCode;
    }
};

Q_DECLARE_METATYPE(OscCommand)

// What the interpreter needs to know of the running generator.
struct OscContextStruct
{
    int iCountOfPlaces = 9;
    int iFrameFormat = Fps25; // frames of a goto must exist at this rate
};

struct OscInterpretation
{
    QByteArray sAddress; // the address it was read as (a pattern reaches several)
    OscCommand stCommand;
    bool bRejected = false; // invalid arguments or unknown command
    QString sReason;        // for the log when nothing is done
};

// Command addresses begin with this prefix.
inline constexpr char OscAddressPrefix[] = "/kelvane/";

// One interpretation for a plain address; for an address pattern one per
// address it matches, in the order of oscAddressSpace(), or one rejection
// when it matches none or is not a valid pattern.
QList<OscInterpretation> interpretMessage(const Osc::OscMessageStruct &stMessage,
                                          const OscContextStruct &stContext);

// Every address a pattern can reach, in the order its commands act:
// /kelvane/play ... /kelvane/place/0 .. /kelvane/place/<count> ... /kelvane/state.
QList<QByteArray> oscAddressSpace(int iCountOfPlaces);

// Frame rate from "24", "25", "30drop", "30", "29.97" (with or without
// "fps", any case) or the numbers 24, 25, 29.97, 30; -1 for anything else.
int frameFormatFromText(const QByteArray &sText);
int frameFormatFromNumber(double fValue);
// "24", "25", "30drop" or "30".
QByteArray frameFormatName(int iFrameFormat);
