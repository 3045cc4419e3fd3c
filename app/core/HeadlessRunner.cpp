/*
 * Runs the generator as a console process: it decides whether the run may start, turns the core's
 * signals into log lines, and waits in the event loop until something asks it to quit. RunHeadless
 * drives it all. It gathers reasons against starting from the two problem functions, where an
 * empty string means go on, then starts the core, connects the log and applies the start options,
 * in that order. The functions in HeadlessLog only build text and touch no state, so wording can
 * change without affecting the run. A refused start ends with exit code 1 and a line on standard
 * error.
 */
#include "app/core/HeadlessRunner.h"

#include "app/core/CommandLine.h"
#include "app/core/GeneratorCore.h"
#include "app/core/QuitOnSignal.h"
#include "base/EchoedText.h"
#include "base/PlaceCode.h"
#include "config/PlaceCheck.h"
#include "config/SettingStruct.h"
#include "base/StandardOutput.h"
#include "base/TimeCode.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int ExitCannotStart = 1;

// The reason is put into a translated sentence, unlike the log lines, which stay in English.
void reportCannotStart(const QString &sReason)
{
    const QString sLine = QCoreApplication::translate("Kelvane", "Kelvane cannot start: %1").arg(sReason);
    // fputs takes the line as it is, so a percent sign inside the reason is not read as a format.
    std::fputs(qPrintable(sLine + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

// The core is sender and context at once: the connections end with it, and the lambdas run in its
// thread even when a signal is emitted from another. That is also why capturing it by reference
// holds.
void connectLog(GeneratorCore &core)
{
    using namespace HeadlessLog;
    QObject::connect(&core, &GeneratorCore::signalChangedFile, &core,
                     [](int iFileNumber) { queueVerboseLine(placeStarted(iFileNumber)); });
    QObject::connect(&core, &GeneratorCore::signalChangedPlayPause, &core,
                     [](bool bPause, bool) { queueVerboseLine(playPause(bPause)); });
    QObject::connect(&core, &GeneratorCore::signalChangedFreeze, &core,
                     [](bool, bool bFreeze) { queueVerboseLine(freeze(bFreeze)); });
    QObject::connect(&core, &GeneratorCore::signalEndCodeReached, &core,
                     [](int iFileNumber) { queueVerboseLine(endCodeReached(iFileNumber)); });
    QObject::connect(&core, &GeneratorCore::signalChangedTimeReset, &core, [] { queueVerboseLine(timeReset()); });
    QObject::connect(&core, &GeneratorCore::signalChangedFrameFormat, &core,
                     [](int iFrameFormat) { queueVerboseLine(frameFormat(iFrameFormat)); });
    // The signal brings only the index, so the place is read from the settings at this moment and
    // the reason is worked out from that copy.
    QObject::connect(&core, &GeneratorCore::signalPlaceRefused, &core, [&core](int iFileNumber) {
        SettingStructItem stItem;
        GetItem(&stItem, iFileNumber, core.settingStruct());
        queueVerboseLine(placeRefused(iFileNumber, stItem));
    });
    // The text is fetched from the core when the signal arrives. An empty one is logged too, as
    // the news that output works again.
    QObject::connect(&core, &GeneratorCore::signalMtcProblem, &core,
                     [&core] { queueVerboseLine(mtcProblem(core.mtcProblem(false))); });
    QObject::connect(&core, &GeneratorCore::signalLtcProblem, &core,
                     [&core] { queueVerboseLine(ltcProblem(core.ltcProblem(false))); });
}
} // namespace

// An empty interface list counts like one with loopback alone, because any_of finds nothing in
// either: both give the problem text. Loopback plus one Ethernet interface gives an empty string.
QString HeadlessStartProblem(const QList<ArtnetInterfaceItem> &interfaces, bool bArtnetOn)
{
    if (!bArtnetOn)
        return {};
    const bool bUsable = std::any_of(interfaces.begin(), interfaces.end(), [](const ArtnetInterfaceItem &item) {
        return !item.entry.ip().isLoopback();
    });
    if (bUsable)
        return {};
    return QCoreApplication::translate("Kelvane", "no network interface to send time code on");
}

// The target list is judged before the interface, so with both wrong only the targets are
// reported. An interface that comes from the stored settings is not looked up here; only one given
// as a start option can stop the run.
QString HeadlessNetworkProblem(const QList<ArtnetInterfaceItem> &interfaces, const SettingStruct &stRecord,
                               bool bInterfaceGiven, bool bArtnetOn)
{
    if (!bArtnetOn)
        return {};
    const ArtnetTargetListStruct stTargets = effectiveArtnetTargets(stRecord.stArtnetTargets);
    if (!stTargets.isValid())
        return QCoreApplication::translate("Kelvane", "time code targets: %1").arg(stTargets.sError);
    // Broadcast on every interface instead would reach networks the show
    // was kept off.
    const quint32 iNetwork = parseIpV4(stRecord.sArtnetInterfaceName);
    // A negative index means that no interface matches. The value 0xFFFFFFFF skips the lookup and
    // so never leads to this refusal.
    if (bInterfaceGiven && iNetwork != 0xFFFFFFFFu && findInterfaceForAddress(interfaces, iNetwork) < 0)
        return QCoreApplication::translate("Kelvane", "no network interface on %1").arg(echoed(stRecord.sArtnetInterfaceName));
    return {};
}

namespace HeadlessLog {
// Plain English, one line each, for logs and scripts alike.
QString placeStarted(int iFileNumber)
{
    // These two codes are not places and must be caught before the index is turned into a place
    // number below.
    if (iFileNumber == PlaceCode::SystemTime)
        return QStringLiteral("system time started");
    if (iFileNumber == PlaceCode::None)
        return QStringLiteral("time code started from a given code");
    // Places count from zero inside and from one in the log: index 0 reads "place 1 started".
    return QStringLiteral("place %1 started").arg(iFileNumber + 1);
}

QString playPause(bool bPause)
{
    return bPause ? QStringLiteral("paused") : QStringLiteral("playing");
}

QString freeze(bool bFreeze)
{
    return bFreeze ? QStringLiteral("frozen") : QStringLiteral("freeze released");
}

// For index 2 with start 10:00:00 and end 09:30:00, a StartNotBeforeEnd answer gives "place 3 not
// started: start code 10:00:00 is not before end code 09:30:00".
QString placeRefused(int iFileNumber, const SettingStructItem &stItem)
{
    // Two is a minimum width: 7 becomes "07", while an out-of-range 125 is shown in full, so the
    // log reveals the wrong value.
    const auto code = [](int h, int m, int s) {
        return QStringLiteral("%1:%2:%3")
            .arg(h, 2, 10, QLatin1Char('0'))
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    };
    const QString sStart = code(stItem.StartHour, stItem.StartMinute, stItem.StartSeconds);
    const QString sEnd = code(stItem.EndHour, stItem.EndMinute, stItem.EndSeconds);
    QString sWhy;
    switch (placeProblem(stItem)) {
    case PlaceProblem::None: break;
    case PlaceProblem::StartOutOfRange: sWhy = QStringLiteral("start code %1 is no time of day").arg(sStart); break;
    case PlaceProblem::EndOutOfRange: sWhy = QStringLiteral("end code %1 is no time of day").arg(sEnd); break;
    case PlaceProblem::StartNotBeforeEnd:
        sWhy = QStringLiteral("start code %1 is not before end code %2").arg(sStart, sEnd);
        break;
    }
    return QStringLiteral("place %1 not started: %2").arg(iFileNumber + 1).arg(sWhy);
}

QString endCodeReached(int iFileNumber)
{
    return QStringLiteral("place %1 reached its end code").arg(iFileNumber + 1);
}

QString timeReset()
{
    return QStringLiteral("time reset");
}

QString frameFormat(int iFrameFormat)
{
    return QStringLiteral("frame rate %1").arg(QLatin1String(timeCodeFormatName(iFrameFormat)));
}

QString mtcProblem(const QString &sProblem)
{
    return sProblem.isEmpty() ? QStringLiteral("MIDI time code goes out")
                              : QStringLiteral("no MIDI time code goes out: %1").arg(sProblem);
}

QString ltcProblem(const QString &sProblem)
{
    return sProblem.isEmpty() ? QStringLiteral("LTC goes out") : QStringLiteral("no LTC goes out: %1").arg(sProblem);
}

QString closing()
{
    return QStringLiteral("ending: exit requested by a place or the playlist");
}
} // namespace HeadlessLog

// The core lives in this function's frame, so the connections made on it are gone once this
// returns. Failures before the event loop return ExitCannotStart; after that the result is the
// loop's own.
int RunHeadless(const CommandLineStruct &stCommandLine)
{
    GeneratorCoreOptions options = GeneratorCoreOptions::fromCommandLine(stCommandLine);
    // A service's journal is where a second generator, or a target that
    // does not answer, must show up.
    options.bLogNetworkReports = true;
    GeneratorCore core(options);
    // A start option, when given, beats the stored setting in both directions: stored on but
    // switched off for this run gives false, and then no interface is needed.
    const bool bArtnetOn =
        stCommandLine.bHasArtnet ? stCommandLine.bArtnetOn : core.settingStruct()->bArtnetProtocolOn != 0;
    const QList<ArtnetInterfaceItem> interfaces = discoverInterfaces(systemInterfaceSources());
    // The checks form a chain in which the first reason found is kept and the later ones are
    // skipped.
    QString sProblem = networkOptionsProblem(stCommandLine);
    if (sProblem.isEmpty())
        sProblem = HeadlessStartProblem(interfaces, bArtnetOn);
    if (sProblem.isEmpty())
        sProblem = HeadlessNetworkProblem(interfaces, *core.settingStruct(), stCommandLine.bHasInterface, bArtnetOn);
    // Nothing has been started yet, so leaving here needs no stop().
    if (!sProblem.isEmpty()) {
        reportCannotStart(sProblem);
        return ExitCannotStart;
    }

    installQuitOnSignal();
    // quit() makes exec() return 0, so a run ended by a place or the playlist counts as a success.
    // The line is queued before the loop is told to end.
    QObject::connect(&core, &GeneratorCore::signalClose, &core, [] {
        queueVerboseLine(HeadlessLog::closing());
        QCoreApplication::quit();
    });
    if (!core.start()) {
        reportCannotStart(core.startError());
        return ExitCannotStart;
    }
    // After the start, which pauses the calculator before its thread runs.
    connectLog(core);
    // Signals sent during start() had no listener yet, so problems that exist by now are asked for
    // once. Only real problems are logged here; the "goes out" text is kept for a later recovery.
    if (!core.mtcProblem(false).isEmpty())
        queueVerboseLine(HeadlessLog::mtcProblem(core.mtcProblem(false)));
    if (!core.ltcProblem(false).isEmpty())
        queueVerboseLine(HeadlessLog::ltcProblem(core.ltcProblem(false)));
    // An OSC error ends the run, whereas missing MIDI time code or LTC only gets a log line. The
    // core is already running here and has to be stopped before leaving.
    if (!core.oscError().isEmpty()) {
        core.stop();
        reportCannotStart(QCoreApplication::translate("Kelvane", "OSC remote control: %1").arg(core.oscError()));
        return ExitCannotStart;
    }
    // Queued behind the calculator's start-up reset, as in the window.
    core.applyStartOptions(stCommandLine);
    queueVerboseLine(QStringLiteral("running without a window"));

    // Blocks until quit() is called. The clean-up below therefore runs on each orderly end,
    // whoever asked for it.
    const int result = QCoreApplication::exec();
    core.stop();
    // As the window does: the rate of this run (start option, remote
    // control) is not the show's.
    core.writeBackFrameFormat();
    return result;
}
