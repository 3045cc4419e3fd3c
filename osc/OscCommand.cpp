/*
 * Turns one decoded OSC message into generator commands, with pure functions that keep no state
 * between calls. interpretMessage hands a plain address straight to interpretAddress; a pattern is
 * first expanded against oscAddressSpace, and each matching address then takes the same path with
 * the same arguments. interpretAddress strips the prefix and looks the name up in the button
 * table, then among the names that have argument rules of their own. The outcome is an accepted
 * command, a rejection with a reason, or a button release, which is neither and carries action
 * None with a reason.
 */
#include "osc/OscCommand.h"

#include "base/PlaceCode.h"
#include "osc/OscAddressPattern.h"

#include <QList>

#include <cmath>
#include <limits>
#include <optional>

using Osc::OscArgumentStructItem;
using Osc::OscMessageStruct;

namespace {

// A button on a control surface sends 1 (or true) when pressed and 0 (or
// false) when released; commands that stand for a button act on the press
// only, as a DMX channel acts when it rises. Anything else, NaN and the
// infinities included, is no button.
enum class Trigger { Press, Release, Invalid };

// An empty argument list counts as a press, so a bare address acts. Numbers are compared exactly:
// 1.0 presses, 0.0 releases, and a fader value such as 0.5 is Invalid, as is the text "1".
Trigger triggerOf(const QList<OscArgumentStructItem> &arguments)
{
    if (arguments.isEmpty())
        return Trigger::Press;
    if (arguments.size() > 1)
        return Trigger::Invalid;
    const OscArgumentStructItem &argument = arguments.first();
    // 'T' and 'F' carry their value in the type tag alone and isNumber() does not cover them, so
    // they are settled before the numeric test.
    switch (argument.cType) {
    case 'T': return Trigger::Press;
    case 'F': return Trigger::Release;
    default: break;
    }
    if (!argument.isNumber())
        return Trigger::Invalid;
    const double fValue = argument.number();
    if (fValue == 1)
        return Trigger::Press;
    if (fValue == 0)
        return Trigger::Release;
    return Trigger::Invalid;
}

// An integer given as int, as a float without fraction or as a decimal text.
std::optional<int> wholeNumber(const OscArgumentStructItem &argument)
{
    double fValue = 0;
    if (argument.isNumber()) {
        fValue = argument.number();
    } else if (argument.cType == 's' || argument.cType == 'S') {
        bool bOk = false;
        const int iValue = argument.sBytes.trimmed().toInt(&bOk);
        return bOk ? std::optional<int>(iValue) : std::nullopt;
    } else {
        return std::nullopt;
    }
    // The limit of 1e9 lies below the largest int, 2147483647, so the cast below cannot overflow,
    // which would be undefined for a double. 25.0 gives 25, while 25.5 differs from its floor and
    // gives nothing.
    if (!std::isfinite(fValue) || fValue != std::floor(fValue) || std::fabs(fValue) > 1e9)
        return std::nullopt;
    return int(fValue);
}

OscInterpretation rejected(const QString &sReason)
{
    OscInterpretation result;
    result.bRejected = true;
    result.sReason = sReason;
    return result;
}

OscInterpretation accepted(const OscCommand &stCommand)
{
    OscInterpretation result;
    result.stCommand = stCommand;
    return result;
}

// A release is not an error: bRejected stays false and the action stays None. A caller must
// therefore look at the action, not only at bRejected, to know whether there is something to do.
OscInterpretation trigger(const QList<OscArgumentStructItem> &arguments, const OscCommand &stCommand)
{
    switch (triggerOf(arguments)) {
    case Trigger::Press:
        return accepted(stCommand);
    case Trigger::Release: {
        OscInterpretation result;
        result.sReason = QStringLiteral("button released (argument 0 or false), nothing to do");
        return result;
    }
    case Trigger::Invalid:
        break;
    }
    return rejected(QStringLiteral("takes no argument or one button value: 1 or true acts, 0 or false is a release"));
}

// The -1 defaults equal those of OscCommand, so a command built here compares equal to one filled
// in field by field: "fps/25" and "fps" with 25 give the same command, and OscCommandGate can
// collapse the pair.
OscCommand command(OscAction action, int iPlace = -1, int iFrameFormat = -1)
{
    OscCommand stCommand;
    stCommand.action = action;
    stCommand.iPlace = iPlace;
    stCommand.iFrameFormat = iFrameFormat;
    return stCommand;
}

// A state a surface's toggle button holds: 1 or true sets it, 0 or false
// clears it, so the button can never drift out of step with the generator.
OscInterpretation onOff(const QList<OscArgumentStructItem> &arguments, OscAction onAction, OscAction offAction)
{
    // triggerOf reads an empty list as a press, which would turn a bare "playing" into Play. A
    // state has to be given, so the empty list is ruled out first.
    if (!arguments.isEmpty()) {
        switch (triggerOf(arguments)) {
        case Trigger::Press: return accepted(command(onAction));
        case Trigger::Release: return accepted(command(offAction));
        case Trigger::Invalid: break;
        }
    }
    return rejected(QStringLiteral("takes one state: 1 or true for on, 0 or false for off"));
}

QString placeRange(const OscContextStruct &stContext)
{
    return QStringLiteral("place must be a whole number from 0 (system time) to %1").arg(stContext.iCountOfPlaces);
}

// Places as the user numbers them: 0 is system time, as the state reports it.
OscCommand placeCommand(int iUserPlace)
{
    // User place 1 becomes index 0 and 3 becomes 2. Zero needs its own case, because 0 - 1 would
    // give -1, the value that means no place.
    return command(OscAction::SelectPlace, iUserPlace == 0 ? PlaceCode::SystemTime : iUserPlace - 1);
}

OscInterpretation place(const QList<OscArgumentStructItem> &arguments, const OscContextStruct &stContext)
{
    if (arguments.size() != 1)
        return rejected(QStringLiteral("takes one argument, the place number 0 (system time) .. %1")
                            .arg(stContext.iCountOfPlaces));
    const std::optional<int> iPlace = wholeNumber(arguments.first());
    if (!iPlace || *iPlace < 0 || *iPlace > stContext.iCountOfPlaces)
        return rejected(placeRange(stContext));
    return accepted(placeCommand(*iPlace));
}

// "/kelvane/place/3": the place in the address, for one surface button each.
OscInterpretation placeInAddress(const QByteArray &sNumber, const QList<OscArgumentStructItem> &arguments,
                                 const OscContextStruct &stContext)
{
    bool bOk = false;
    const int iPlace = sNumber.toInt(&bOk);
    // The empty text after a bare "place/" fails the conversion and is refused here too. The
    // address says which place and the argument only whether the button is pressed, so "place/3"
    // with 0 does nothing.
    if (!bOk || iPlace < 0 || iPlace > stContext.iCountOfPlaces)
        return rejected(placeRange(stContext));
    return trigger(arguments, placeCommand(iPlace));
}

// A sender whose socket cannot receive (oscsend, scripts) names the port to
// answer to. Ports below 1024 are no client's, so 1 stays a button press.
OscInterpretation state(const QList<OscArgumentStructItem> &arguments)
{
    // A port is tried first, and whatever is not one falls through to the button reading: 9000
    // asks for an answer on port 9000, 1 is a press that leaves iReplyPort at 0, and 500 is
    // neither and is rejected.
    if (arguments.size() == 1 && (arguments.first().isNumber() || arguments.first().cType == 's')) {
        const std::optional<int> iPort = wholeNumber(arguments.first());
        if (iPort && *iPort >= 1024 && *iPort <= 65535) {
            OscInterpretation result = accepted(command(OscAction::State));
            result.stCommand.iReplyPort = *iPort;
            return result;
        }
    }
    OscInterpretation result = trigger(arguments, command(OscAction::State));
    if (result.bRejected)
        result.sReason = QStringLiteral("takes no argument, 1 (0 is a button release) or a reply port 1024 .. 65535");
    return result;
}

OscInterpretation frameFormat(const QList<OscArgumentStructItem> &arguments)
{
    const QString sExpected = QStringLiteral("takes one frame rate: 24, 25, \"30drop\" (or 29.97) or 30");
    if (arguments.size() != 1)
        return rejected(sExpected);
    const OscArgumentStructItem &argument = arguments.first();
    int iFormat = -1;
    if (argument.isNumber())
        iFormat = frameFormatFromNumber(argument.number());
    else if (argument.cType == 's' || argument.cType == 'S')
        iFormat = frameFormatFromText(argument.sBytes);
    if (iFormat < 0)
        return rejected(sExpected);
    OscCommand command;
    command.action = OscAction::FrameFormat;
    command.iFrameFormat = iFormat;
    return accepted(command);
}

// Hours, minutes, seconds and optional frames from "hh:mm:ss:ff" (a ';'
// before the frames, as drop-frame codes are often written, is taken too)
// or from three or four numbers.
std::optional<QList<int>> gotoFields(const QList<OscArgumentStructItem> &arguments)
{
    QList<int> fields;
    if (arguments.size() == 1 && (arguments.first().cType == 's' || arguments.first().cType == 'S')) {
        QByteArray sText = arguments.first().sBytes.trimmed();
        sText.replace(';', ':');
        const QList<QByteArray> parts = sText.split(':');
        for (const QByteArray &part : parts) {
            bool bOk = false;
            const int iValue = part.toInt(&bOk);
            // toInt accepts a sign, so "-0" would pass as 0 and "+5" as 5; the sign is therefore
            // tested on the text. The limit of two characters refuses "007" but lets "7" through.
            if (!bOk || part.isEmpty() || part.size() > 2 || part.startsWith('-') || part.startsWith('+'))
                return std::nullopt;
            fields.append(iValue);
        }
    } else {
        for (const OscArgumentStructItem &argument : arguments) {
            // wholeNumber would also take decimal text, so the type is tested first: text is
            // accepted only as one complete code, not as separate fields.
            if (!argument.isNumber())
                return std::nullopt;
            const std::optional<int> iValue = wholeNumber(argument);
            if (!iValue)
                return std::nullopt;
            fields.append(*iValue);
        }
    }
    // Three fields mean frame 0: "10:20:30" becomes 10, 20, 30, 0. An empty argument list arrives
    // here with no fields and is refused by the count below.
    if (fields.size() == 3)
        fields.append(0);
    if (fields.size() != 4)
        return std::nullopt;
    return fields;
}

OscInterpretation gotoTimeCode(const QList<OscArgumentStructItem> &arguments, const OscContextStruct &stContext)
{
    const std::optional<QList<int>> fields = gotoFields(arguments);
    if (!fields)
        return rejected(QStringLiteral("takes a time code \"hh:mm:ss:ff\" or four whole numbers"));
    const int iFps = framesPerSecond(stContext.iFrameFormat);
    const QList<int> &f = *fields;
    // The frame limit follows the running format: with iFps at 25, frame 24 is the last one
    // accepted. Negative values have to be tested here, as gotoFields lets them through when they
    // come as numeric arguments.
    if (f[0] < 0 || f[0] > 23 || f[1] < 0 || f[1] > 59 || f[2] < 0 || f[2] > 59 || f[3] < 0 || f[3] >= iFps)
        return rejected(QStringLiteral("time code %1:%2:%3:%4 does not exist at %5 fps "
                                       "(hours 0-23, minutes and seconds 0-59, frames 0-%6)")
                            .arg(f[0], 2, 10, QLatin1Char('0'))
                            .arg(f[1], 2, 10, QLatin1Char('0'))
                            .arg(f[2], 2, 10, QLatin1Char('0'))
                            .arg(f[3], 2, 10, QLatin1Char('0'))
                            .arg(iFps)
                            .arg(iFps - 1));
    OscCommand command;
    command.action = OscAction::Goto;
    command.stTimeCode.Hour = quint8(f[0]);
    command.stTimeCode.Minute = quint8(f[1]);
    command.stTimeCode.Seconds = quint8(f[2]);
    command.stTimeCode.Frame = quint8(f[3]);
    command.stTimeCode.Type = quint8(stContext.iFrameFormat);
    return accepted(command);
}

// The buttons, each a name after the prefix and the command a press gives.
struct ButtonEntry
{
    const char *pName;
    OscAction action;
    int iPlace;
    int iFrameFormat;
};

// Names are matched whole, so the order of the rows decides nothing. A name added here must also
// go into oscAddressSpace, or address patterns will not reach it although its plain address works.
const ButtonEntry Buttons[] = {
    {"play", OscAction::Play, -1, -1},
    {"pause", OscAction::Pause, -1, -1},
    {"toggle", OscAction::PlayPause, -1, -1},
    {"reset", OscAction::Reset, -1, -1},
    {"freeze", OscAction::Freeze, -1, -1},
    {"systemtime", OscAction::SelectPlace, PlaceCode::SystemTime, -1},
    {"fps/24", OscAction::FrameFormat, -1, Fps24},
    {"fps/25", OscAction::FrameFormat, -1, Fps25},
    {"fps/30drop", OscAction::FrameFormat, -1, Fps30Drop},
    {"fps/30", OscAction::FrameFormat, -1, Fps30},
};

// One address without pattern characters.
OscInterpretation interpretAddress(const QByteArray &sAddress, const QList<OscArgumentStructItem> &arguments,
                                   const OscContextStruct &stContext)
{
    if (!sAddress.startsWith(OscAddressPrefix))
        return rejected(QStringLiteral("not a Kelvane command (they begin with %1)").arg(QLatin1String(OscAddressPrefix)));
    // sizeof counts the terminating nul, hence the minus one: the prefix has 9 characters, and
    // "/kelvane/fps/25" leaves "fps/25".
    const QByteArray sName = sAddress.mid(qsizetype(sizeof OscAddressPrefix - 1));
    for (const ButtonEntry &entry : Buttons) {
        if (sName == entry.pName)
            return trigger(arguments, command(entry.action, entry.iPlace, entry.iFrameFormat));
    }
    if (sName == "playing")
        return onOff(arguments, OscAction::Play, OscAction::Pause);
    if (sName == "frozen")
        return onOff(arguments, OscAction::FreezeOn, OscAction::FreezeOff);
    if (sName == "state")
        return state(arguments);
    if (sName == "fps")
        return frameFormat(arguments);
    if (sName == "place")
        return place(arguments, stContext);
    if (sName.startsWith("place/"))
        return placeInAddress(sName.mid(6), arguments, stContext);
    if (sName == "goto")
        return gotoTimeCode(arguments, stContext);
    return rejected(QStringLiteral("unknown command"));
}

} // namespace

int frameFormatFromNumber(double fValue)
{
    if (fValue == 24)
        return Fps24;
    if (fValue == 25)
        return Fps25;
    if (fValue == 30)
        return Fps30;
    // A 32-bit float holds 29.97 only approximately and would fail an exact comparison with the
    // double constant. The window reaches from about 29.965 to 29.975 and stays clear of 30.
    if (std::fabs(fValue - 29.97) < 0.005)
        return Fps30Drop;
    return -1;
}

int frameFormatFromText(const QByteArray &sText)
{
    // Lower case without spaces leaves few spellings to compare: "29.97 FPS" becomes "29.97fps"
    // and then "29.97". The spaces go first, so that the suffix is still found in "25 fps " with a
    // space at its end.
    QByteArray sName = sText.toLower();
    sName.replace(' ', "");
    if (sName.endsWith("fps"))
        sName.chop(3);
    if (sName == "24")
        return Fps24;
    if (sName == "25")
        return Fps25;
    if (sName == "30")
        return Fps30;
    if (sName == "30drop" || sName == "29.97" || sName == "29.97drop")
        return Fps30Drop;
    return -1;
}

QByteArray frameFormatName(int iFrameFormat)
{
    switch (iFrameFormat) {
    case Fps24: return "24";
    case Fps25: return "25";
    case Fps30Drop: return "30drop";
    case Fps30: return "30";
    default: return "";
    }
}

bool isRepeatable(OscAction action)
{
    return action != OscAction::PlayPause && action != OscAction::Freeze && action != OscAction::None;
}

// The order here is the order in which the matches of a pattern are returned. The place loop
// includes both ends, so 9 places give ten addresses, place/0 to place/9.
QList<QByteArray> oscAddressSpace(int iCountOfPlaces)
{
    const QByteArray prefix(OscAddressPrefix);
    QList<QByteArray> addresses;
    for (const char *pName : {"play", "pause", "toggle", "playing", "reset", "freeze", "frozen", "systemtime", "fps",
                              "fps/24", "fps/25", "fps/30drop", "fps/30", "place"})
        addresses.append(prefix + pName);
    for (int iPlace = 0; iPlace <= iCountOfPlaces; ++iPlace)
        addresses.append(prefix + "place/" + QByteArray::number(iPlace));
    addresses.append(prefix + "goto");
    addresses.append(prefix + "state");
    return addresses;
}

QList<OscInterpretation> interpretMessage(const OscMessageStruct &stMessage, const OscContextStruct &stContext)
{
    const QByteArray &sAddress = stMessage.sAddress;
    if (!Osc::isAddressPattern(sAddress)) {
        OscInterpretation result = interpretAddress(sAddress, stMessage.stArguments, stContext);
        result.sAddress = sAddress;
        return {result};
    }
    const Osc::AddressPattern pattern(sAddress);
    if (!pattern.error().isEmpty())
        return {rejected(QStringLiteral("not a usable address pattern: ") + pattern.error())};
    QList<OscInterpretation> results;
    // Each match is interpreted on its own, so one may be rejected while another is accepted:
    // "/kelvane/{play,goto}" without arguments gives Play and a rejected goto.
    for (const QByteArray &sCandidate : oscAddressSpace(stContext.iCountOfPlaces)) {
        if (!pattern.matches(sCandidate))
            continue;
        OscInterpretation result = interpretAddress(sCandidate, stMessage.stArguments, stContext);
        result.sAddress = sCandidate;
        results.append(result);
    }
    if (results.isEmpty())
        return {rejected(QStringLiteral("the pattern matches no command"))};
    return results;
}
