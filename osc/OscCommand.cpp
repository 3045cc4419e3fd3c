#include "osc/OscCommand.h"

#include <QList>

#include <cmath>
#include <limits>
#include <optional>

using Osc::OscArgumentStructItem;
using Osc::OscMessageStruct;

namespace {

// A button on a control surface sends 1 when pressed and 0 when released;
// commands that stand for a button act on the press only, as a DMX channel
// acts when it rises.
enum class Trigger { Press, Release, Invalid };

Trigger triggerOf(const QList<OscArgumentStructItem> &arguments)
{
    if (arguments.isEmpty())
        return Trigger::Press;
    if (arguments.size() > 1)
        return Trigger::Invalid;
    const OscArgumentStructItem &argument = arguments.first();
    switch (argument.cType) {
    case 'T': case 'I': return Trigger::Press;
    case 'F': case 'N': return Trigger::Release;
    default: break;
    }
    if (!argument.isNumber())
        return Trigger::Invalid;
    return argument.number() != 0 ? Trigger::Press : Trigger::Release;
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

OscInterpretation trigger(const QList<OscArgumentStructItem> &arguments, OscAction action, int iPlace = -1)
{
    switch (triggerOf(arguments)) {
    case Trigger::Press: {
        OscCommand command;
        command.action = action;
        command.iPlace = iPlace;
        return accepted(command);
    }
    case Trigger::Release: {
        OscInterpretation result;
        result.sReason = QStringLiteral("button released (argument 0 or false), nothing to do");
        return result;
    }
    case Trigger::Invalid:
        break;
    }
    return rejected(QStringLiteral("takes no argument or one on/off value (1 acts, 0 is a button release)"));
}

QString placeRange(const OscContextStruct &stContext)
{
    return QStringLiteral("place must be a whole number from 1 to %1").arg(stContext.iCountOfPlaces);
}

OscInterpretation place(const QList<OscArgumentStructItem> &arguments, const OscContextStruct &stContext)
{
    if (arguments.size() != 1)
        return rejected(QStringLiteral("takes one argument, the place number 1 .. %1").arg(stContext.iCountOfPlaces));
    const std::optional<int> iPlace = wholeNumber(arguments.first());
    if (!iPlace || *iPlace < 1 || *iPlace > stContext.iCountOfPlaces)
        return rejected(placeRange(stContext) + QStringLiteral(" (system time is /kelvane/systemtime)"));
    OscCommand command;
    command.action = OscAction::SelectPlace;
    command.iPlace = *iPlace - 1;
    return accepted(command);
}

// "/kelvane/place/3": the place in the address, for one surface button each.
OscInterpretation placeInAddress(const QByteArray &sNumber, const QList<OscArgumentStructItem> &arguments,
                                 const OscContextStruct &stContext)
{
    bool bOk = false;
    const int iPlace = sNumber.toInt(&bOk);
    if (!bOk || iPlace < 1 || iPlace > stContext.iCountOfPlaces)
        return rejected(placeRange(stContext));
    return trigger(arguments, OscAction::SelectPlace, iPlace - 1);
}

// A sender whose socket cannot receive (oscsend, scripts) names the port to
// answer to. Ports below 1024 are no client's, so 1 stays a button press.
OscInterpretation state(const QList<OscArgumentStructItem> &arguments)
{
    if (arguments.size() == 1 && (arguments.first().isNumber() || arguments.first().cType == 's')) {
        const std::optional<int> iPort = wholeNumber(arguments.first());
        if (iPort && *iPort >= 1024 && *iPort <= 65535) {
            OscInterpretation result = trigger({}, OscAction::State);
            result.stCommand.iReplyPort = *iPort;
            return result;
        }
        if (iPort && *iPort > 1)
            return rejected(QStringLiteral("reply port must be 1024 .. 65535"));
    }
    return trigger(arguments, OscAction::State);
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
            if (!bOk || part.isEmpty() || part.size() > 2 || part.startsWith('-') || part.startsWith('+'))
                return std::nullopt;
            fields.append(iValue);
        }
    } else {
        for (const OscArgumentStructItem &argument : arguments) {
            if (!argument.isNumber())
                return std::nullopt;
            const std::optional<int> iValue = wholeNumber(argument);
            if (!iValue)
                return std::nullopt;
            fields.append(*iValue);
        }
    }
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
    if (f[0] < 0 || f[0] > 23 || f[1] < 0 || f[1] > 59 || f[2] < 0 || f[2] > 59 || f[3] < 0 || f[3] >= iFps)
        return rejected(QStringLiteral("time code %1:%2:%3:%4 does not exist at %5 fps "
                                       "(hours 0-23, minutes and seconds 0-59, frames 0-%6)")
                            .arg(f[0]).arg(f[1]).arg(f[2]).arg(f[3]).arg(iFps).arg(iFps - 1));
    OscCommand command;
    command.action = OscAction::Goto;
    command.stTimeCode.Hour = quint8(f[0]);
    command.stTimeCode.Minute = quint8(f[1]);
    command.stTimeCode.Seconds = quint8(f[2]);
    command.stTimeCode.Frame = quint8(f[3]);
    command.stTimeCode.Type = quint8(stContext.iFrameFormat);
    return accepted(command);
}

struct TriggerEntry
{
    const char *pName;
    OscAction action;
    int iPlace;
};

const TriggerEntry Triggers[] = {
    {"play", OscAction::Play, -1},
    {"pause", OscAction::Pause, -1},
    {"toggle", OscAction::PlayPause, -1},
    {"reset", OscAction::Reset, -1},
    {"freeze", OscAction::Freeze, -1},
    {"systemtime", OscAction::SelectPlace, -3},
};

} // namespace

int frameFormatFromNumber(double fValue)
{
    if (fValue == 24)
        return Fps24;
    if (fValue == 25)
        return Fps25;
    if (fValue == 30)
        return Fps30;
    if (std::fabs(fValue - 29.97) < 0.005)
        return Fps30Drop;
    return -1;
}

int frameFormatFromText(const QByteArray &sText)
{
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

OscInterpretation interpretMessage(const OscMessageStruct &stMessage, const OscContextStruct &stContext)
{
    if (!stMessage.sAddress.startsWith(OscAddressPrefix))
        return rejected(QStringLiteral("not a Kelvane command (they begin with %1)").arg(QLatin1String(OscAddressPrefix)));
    const QByteArray sName = stMessage.sAddress.mid(qsizetype(sizeof OscAddressPrefix - 1));
    const QList<OscArgumentStructItem> &arguments = stMessage.stArguments;
    for (const TriggerEntry &entry : Triggers) {
        if (sName == entry.pName)
            return trigger(arguments, entry.action, entry.iPlace);
    }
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
