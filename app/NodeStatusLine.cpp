/*
 * Keeps a list of current problems and shows each as one line of a red label. Signals of the
 * followed GeneratorCore arrive in the slots, which reduce them to a kind, a key and a detail for
 * setProblem; an empty detail means the problem is over. Only a real change of the list leads to
 * refresh, which rebuilds the text, shows or hides the label and fits its height. follow has to be
 * called before anything from the core appears.
 */
#include "app/NodeStatusLine.h"

#include "app/core/GeneratorCore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {
// Two generators chasing the same clock are a frame or two apart, and the
// report reaches this thread a little after the source sent it.
constexpr int SameTimeCodeMs = 500;
constexpr int DayMs = 24 * 60 * 60 * 1000;

// The frame part is cut to whole milliseconds: frame 12 at 25 fps is 12 * 1000 / 25 = 480. This
// lets time codes of different rates be compared.
int msOfDay(const TimeCode &value)
{
    return ((value.Hour * 60 + value.Minute) * 60 + value.Seconds) * 1000
           + value.Frame * 1000 / framesPerSecond(value.Type);
}

bool sameTimeCode(const TimeCode &theirs, const TimeCode &ours)
{
    // Taken around midnight: 23:59:59:20 and 00:00:00:05 at 25 fps are 86399800 and 200 ms,
    // 86399600 apart. The other way round the day it is 400 ms, so they count as the same.
    const int iDifference = std::abs(msOfDay(theirs) - msOfDay(ours)) % DayMs;
    return std::min(iDifference, DayMs - iDifference) <= SameTimeCodeMs;
}

// The rate comes from the network and may be none of the known ones, so it is checked before its
// label is looked up. An unknown rate 7 reads "type 7".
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
    // When the time is up, an empty text goes through the same slot as a refusal, which takes the
    // line away.
    connect(pPlaceRefusedTimer, &QTimer::timeout, this, [this] { slotPlaceRefused(QString()); });
    hide();
}

// Signals sent before this call are lost, so the states the core can be asked for are also read
// once. A null core is ignored.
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
    // The core returns the name of the missing network; an empty name means that it is there.
    slotArtnetNetworkGone(!pCore->artnetNetworkGone().isEmpty(), pCore->artnetNetworkGone());
    // A place that has started makes the last refusal out of date.
    connect(pCore, &GeneratorCore::signalChangedFile, this, [this] { slotPlaceRefused(QString()); });
    slotOscError(pCore->oscError());
    connect(pCore, &GeneratorCore::signalMtcProblem, this, &NodeStatusLine::slotMtcProblem);
    slotMtcProblem(pCore->mtcProblem());
    connect(pCore, &GeneratorCore::signalLtcProblem, this, &NodeStatusLine::slotLtcProblem);
    slotLtcProblem(pCore->ltcProblem());
    // New problems go on top, so of those read here the targets error, read last, stands first.
    slotArtnetTargetsError(pCore->artnetTargetsError());
}

// The source is named in every case; the rate and the time are added only where they differ. A
// source at our rate and within half a second of our time code gives just its name.
QString NodeStatusLine::describeSource(const QString &sSender, const TimeCode &theirs,
                                       const std::optional<TimeCode> &ours, int iOurFormat)
{
    // Loopback senders are programs on this machine, where an address would tell the reader
    // little.
    QStringList parts{sSender.startsWith(QLatin1String("127.")) ? tr("this computer") : sSender};
    if (theirs.Type != iOurFormat)
        parts << rateText(theirs.Type);
    // Without a time code of our own there is nothing to compare with, so theirs is shown.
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
    // The detail only has to be non-empty to keep the line. lineOf words the port itself and does
    // not use it.
    setProblem(Kind::PortHeld, QString(), bOpen ? QString() : QStringLiteral("6454"));
}

void NodeStatusLine::slotForeignTimeCode(QString sSender, TimeCode value)
{
    // The sender is the key, so each source has its own line, and later reports from it update
    // that line. Without a core, the missing time code and the format -1 make both the rate and
    // the time appear.
    setProblem(Kind::ForeignSource, sSender,
               describeSource(sSender, value, pCore ? pCore->currentTimeCode() : std::nullopt,
                              pCore ? pCore->frameFormat() : -1));
}

void NodeStatusLine::slotForeignTimeCodeGone(QString sSender)
{
    setProblem(Kind::ForeignSource, sSender, QString());
}

void NodeStatusLine::slotOscError(QString sError)
{
    setProblem(Kind::Osc, QString(), sError);
}

void NodeStatusLine::slotMtcProblem(QString sProblem)
{
    setProblem(Kind::Mtc, QString(), sProblem);
}

void NodeStatusLine::slotLtcProblem(QString sProblem)
{
    setProblem(Kind::Ltc, QString(), sProblem);
}

void NodeStatusLine::slotArtnetTargetsError(QString sError)
{
    setProblem(Kind::Targets, QString(), sError);
}

void NodeStatusLine::slotArtnetTargetsNotAnswering(QStringList targets)
{
    // An empty list joins to an empty string, which clears the line.
    setProblem(Kind::TargetsNotAnswering, QString(), targets.join(QStringLiteral(", ")));
}

void NodeStatusLine::slotArtnetNetworkGone(bool bGone, QString sNetwork)
{
    setProblem(Kind::NetworkGone, QString(), bGone ? sNetwork : QString());
}

// A refusal starts the timer anew, so it stays its full 20 seconds even if an older one was about
// to end. The old line is removed before the new one is added, because setProblem would leave an
// unchanged text where it is and not move it to the top.
void NodeStatusLine::slotPlaceRefused(QString sText)
{
    if (sText.isEmpty())
        pPlaceRefusedTimer->stop();
    else
        pPlaceRefusedTimer->start(PlaceRefusedMs);
    // Each refusal is news, even in the same words.
    if (!sText.isEmpty())
        setProblem(Kind::PlaceRefused, QString(), QString());
    setProblem(Kind::PlaceRefused, QString(), sText);
}

// Kind and key together identify a problem and occur at most once in the list. When nothing
// changes it returns before refresh, so a report repeated in the same words causes no new layout.
void NodeStatusLine::setProblem(Kind kind, const QString &sKey, const QString &sDetail)
{
    const auto found = std::find_if(problems.begin(), problems.end(), [kind, &sKey](const Problem &problem) {
        return problem.kind == kind && problem.sKey == sKey;
    });
    if (sDetail.isEmpty()) {
        if (found == problems.end())
            return;
        problems.erase(found);
    } else if (found != problems.end()) {
        if (found->sDetail == sDetail)
            return;
        found->sDetail = sDetail;
    } else {
        problems.prepend({kind, sKey, sDetail});
    }
    refresh();
}

// The switch has no default, so a compiler that warns about unhandled enumerators points out a new
// Kind. The return after it covers values outside the enum.
QString NodeStatusLine::lineOf(const Problem &problem) const
{
    switch (problem.kind) {
    case Kind::PortHeld:
        return tr("Art-Net port 6454 is held by another program: no time code is sent. Trying again every second.");
    case Kind::NetworkGone:
        return tr("The Art-Net network %1 is gone: no time code goes out until it is back.").arg(problem.sDetail);
    case Kind::Targets:
        return tr("The time code targets cannot be used, time code is broadcast instead: %1").arg(problem.sDetail);
    case Kind::TargetsNotAnswering:
        return tr("Time code targets that do not answer on the network: %1").arg(problem.sDetail);
    case Kind::ForeignSource:
        return tr("Another Art-Net time code source: %1").arg(problem.sDetail);
    case Kind::Osc:
        return tr("OSC remote control is not listening: %1").arg(problem.sDetail);
    case Kind::PlaceRefused:
        // The text arrives as a whole sentence, so no words are put around it.
        return problem.sDetail;
    case Kind::Mtc:
        return tr("No MIDI time code: %1").arg(problem.sDetail);
    case Kind::Ltc:
        return tr("No LTC: %1").arg(problem.sDetail);
    }
    return problem.sDetail;
}

void NodeStatusLine::refresh()
{
    QStringList lines;
    for (const Problem &problem : std::as_const(problems))
        lines << lineOf(problem);
    // The text must be set before fitHeight, which measures it.
    setText(lines.join(QLatin1Char('\n')));
    setVisible(!lines.isEmpty());
    fitHeight();
}

void NodeStatusLine::fitHeight()
{
    // A wrapped label asks the window for the height of its lines only at
    // the width it had when the window took its measure: more lines, or a
    // narrower window, and the window squeezed it until lines overlapped
    // and fell off. Held at what the lines need, it makes the window grow.
    // The label's measure never goes below its minimum: drop it first.
    setMinimumHeight(0);
    // With no text the minimum stays 0, so the empty label claims no height.
    if (text().isEmpty())
        return;
    // Before the first layout the width may be 0, which gives no useful wrapping, so the size
    // hint's width stands in.
    setMinimumHeight(heightForWidth(width() > 0 ? width() : sizeHint().width()));
}

// A new width wraps the lines differently, so the height is measured again. A change of height
// alone gives the same minimum, so this settles.
void NodeStatusLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitHeight();
}

void NodeStatusLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // The lines are worded anew in the language of now.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
