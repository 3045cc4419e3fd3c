#pragma once

#include "artnet/ArtnetInterfaces.h"

#include <QList>
#include <QString>

struct CommandLineStruct;
struct SettingStruct;
struct SettingStructItem;

// Why a generator without a window should not start: time code on, but no
// interface apart from loopback to send it on. Empty when it may start.
QString HeadlessStartProblem(const QList<ArtnetInterfaceItem> &interfaces, bool bArtnetOn);

// Why time code cannot go where this run says (the start options applied to
// stRecord): a target list that cannot be used, or an interface the start
// options ask for that the machine does not have. Empty when it can, or
// when time code is off.
QString HeadlessNetworkProblem(const QList<ArtnetInterfaceItem> &interfaces, const SettingStruct &stRecord,
                               bool bInterfaceGiven, bool bArtnetOn);

// The standard-output line for a change of the generator's state.
namespace HeadlessLog {
QString placeStarted(int iFileNumber); // a place, system time, or a goto (PlaceCode::None)
QString playPause(bool bPause);
QString freeze(bool bFreeze);
QString endCodeReached(int iFileNumber);
// A selection that was refused, with the reason.
QString placeRefused(int iFileNumber, const SettingStructItem &stItem);
QString timeReset();
QString frameFormat(int iFrameFormat);
QString mtcProblem(const QString &sProblem); // empty: it goes out (again)
QString ltcProblem(const QString &sProblem); // empty: it goes out (again)
QString closing();
}

// Runs the generator without a window, from the stored configuration and
// the start options, until SIGINT or SIGTERM, or until a place or the
// playlist ends the program; then stores "FrameFormat" as Quit does (the
// show's rate, as read at start, not the rate of the run) and
// asks the workers to stop (the caller waits for their threads). The place
// layout must be settled and a QCoreApplication must exist. Returns the
// exit code; a start that fails is reported on standard error.
int RunHeadless(const CommandLineStruct &stCommandLine);
