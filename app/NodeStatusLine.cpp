#include "app/NodeStatusLine.h"

#include "app/core/GeneratorCore.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {
// Two generators chasing the same clock are a frame or two apart, and the
// report reaches this thread a little after the source sent it.
constexpr int SameTimeCodeMs = 500;
constexpr int DayMs = 24 * 60 * 60 * 1000;

int msOfDay(const TimeCode &value)
{
    return ((value.Hour * 60 + value.Minute) * 60 + value.Seconds) * 1000
           + value.Frame * 1000 / framesPerSecond(value.Type);
}

bool sameTimeCode(const TimeCode &theirs, const TimeCode &ours)
{
    const int iDifference = std::abs(msOfDay(theirs) - msOfDay(ours)) % DayMs;
    return std::min(iDifference, DayMs - iDifference) <= SameTimeCodeMs;
}

QString rateText(int iType)
{
    if (isValidTimeCodeFormat(iType))
        return QCoreApplication::translate("QObject", timeCodeFormatLabel(iType));
    return NodeStatusLine::tr("type %1").arg(iType);
}
// Long enough to read, short enough not to linger over the next cue.
constexpr int PlaceRefusedMs = 20 * 1000;
}

NodeStatusLine::NodeStatusLine(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("labelNodeStatus"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    pPlaceRefusedTimer = new QTimer(this);
    pPlaceRefusedTimer->setSingleShot(true);
    connect(pPlaceRefusedTimer, &QTimer::timeout, this, [this] { slotPlaceRefused(QString()); });
    hide();
}

void NodeStatusLine::follow(GeneratorCore *pFollowed)
{
    if (!pFollowed)
        return;
    pCore = pFollowed;
    connect(pCore, &GeneratorCore::signalArtnetPortOpen, this, &NodeStatusLine::slotPortOpen);
    connect(pCore, &GeneratorCore::signalForeignTimeCode, this, &NodeStatusLine::slotForeignTimeCode);
    connect(pCore, &GeneratorCore::signalForeignTimeCodeGone, this, &NodeStatusLine::slotForeignTimeCodeGone);
    connect(pCore, &GeneratorCore::signalOscError, this, &NodeStatusLine::slotOscError);
    connect(pCore, &GeneratorCore::signalArtnetTargetsError, this, &NodeStatusLine::slotArtnetTargetsError);
    connect(pCore, &GeneratorCore::signalArtnetTargetsNotAnswering, this,
            &NodeStatusLine::slotArtnetTargetsNotAnswering);
    connect(pCore, &GeneratorCore::signalArtnetNetworkGone, this, &NodeStatusLine::slotArtnetNetworkGone);
    sNetworkGone = pCore->artnetNetworkGone();
    connect(pCore, &GeneratorCore::signalChangedFile, this, [this] { slotPlaceRefused(QString()); });
    slotOscError(pCore->oscError());
    connect(pCore, &GeneratorCore::signalMtcProblem, this, &NodeStatusLine::slotMtcProblem);
    slotMtcProblem(pCore->mtcProblem());
    connect(pCore, &GeneratorCore::signalLtcProblem, this, &NodeStatusLine::slotLtcProblem);
    slotLtcProblem(pCore->ltcProblem());
    slotArtnetTargetsError(pCore->artnetTargetsError());
}

QString NodeStatusLine::describeSource(const QString &sSender, const TimeCode &theirs,
                                       const std::optional<TimeCode> &ours, int iOurFormat)
{
    QStringList parts{sSender.startsWith(QLatin1String("127.")) ? tr("this computer") : sSender};
    if (theirs.Type != iOurFormat)
        parts << rateText(theirs.Type);
    if (!ours || !sameTimeCode(theirs, *ours)) {
        parts << QStringLiteral("%1:%2:%3:%4")
                     .arg(theirs.Hour, 2, 10, QLatin1Char('0'))
                     .arg(theirs.Minute, 2, 10, QLatin1Char('0'))
                     .arg(theirs.Seconds, 2, 10, QLatin1Char('0'))
                     .arg(theirs.Frame, 2, 10, QLatin1Char('0'));
    }
    return parts.join(QStringLiteral(", "));
}

void NodeStatusLine::slotPortOpen(bool bOpen)
{
    bPortHeld = !bOpen;
    refresh();
}

void NodeStatusLine::slotForeignTimeCode(QString sSender, TimeCode value)
{
    const QString sDescription = describeSource(sSender, value, pCore ? pCore->currentTimeCode() : std::nullopt,
                                                pCore ? pCore->frameFormat() : -1);
    for (QPair<QString, QString> &source : foreignSources) {
        if (source.first == sSender) {
            if (source.second == sDescription)
                return;
            source.second = sDescription;
            refresh();
            return;
        }
    }
    foreignSources.append({sSender, sDescription});
    refresh();
}

void NodeStatusLine::slotForeignTimeCodeGone(QString sSender)
{
    foreignSources.removeIf([&sSender](const QPair<QString, QString> &source) { return source.first == sSender; });
    refresh();
}

void NodeStatusLine::slotOscError(QString sError)
{
    sOscError = sError;
    refresh();
}

void NodeStatusLine::slotMtcProblem(QString sProblem)
{
    sMtcProblem = sProblem;
    refresh();
}

void NodeStatusLine::slotLtcProblem(QString sProblem)
{
    sLtcProblem = sProblem;
    refresh();
}

void NodeStatusLine::slotArtnetTargetsError(QString sError)
{
    sTargetsError = sError;
    refresh();
}

void NodeStatusLine::slotArtnetTargetsNotAnswering(QStringList targets)
{
    targetsNotAnswering = targets;
    refresh();
}

void NodeStatusLine::slotArtnetNetworkGone(bool bGone, QString sNetwork)
{
    sNetworkGone = bGone ? sNetwork : QString();
    refresh();
}

void NodeStatusLine::slotPlaceRefused(QString sText)
{
    sPlaceRefused = sText;
    if (sText.isEmpty())
        pPlaceRefusedTimer->stop();
    else
        pPlaceRefusedTimer->start(PlaceRefusedMs);
    refresh();
}

void NodeStatusLine::refresh()
{
    QStringList lines;
    if (bPortHeld)
        lines << tr("Art-Net port 6454 is held by another program: no time code is sent. Trying again every second.");
    if (!sNetworkGone.isEmpty())
        lines << tr("The Art-Net network %1 is gone: no time code goes out until it is back.").arg(sNetworkGone);
    if (!sTargetsError.isEmpty())
        lines << tr("The time code targets cannot be used, time code is broadcast instead: %1").arg(sTargetsError);
    if (!targetsNotAnswering.isEmpty())
        lines << tr("Time code targets that do not answer on the network: %1")
                     .arg(targetsNotAnswering.join(QStringLiteral(", ")));
    for (const QPair<QString, QString> &source : std::as_const(foreignSources))
        lines << tr("Another Art-Net time code source: %1").arg(source.second);
    if (!sOscError.isEmpty())
        lines << tr("OSC remote control is not listening: %1").arg(sOscError);
    if (!sPlaceRefused.isEmpty())
        lines << sPlaceRefused;
    if (!sMtcProblem.isEmpty())
        lines << tr("No MIDI time code: %1").arg(sMtcProblem);
    if (!sLtcProblem.isEmpty())
        lines << tr("No LTC: %1").arg(sLtcProblem);
    setText(lines.join(QLatin1Char('\n')));
    setVisible(!lines.isEmpty());
}
