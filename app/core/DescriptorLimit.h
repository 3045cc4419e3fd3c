#pragma once

#include "config/ArtnetTargets.h"

#include <QString>
#include <QtGlobal>

// The threads' event loops, the timers and the sockets each take a file
// descriptor, and the event loop library ends the process without a word
// when it gets none. So the start checks the limit of open files first.
namespace DescriptorLimit {

// Descriptors the program may need, with room for the update check, a
// display connection and files the user opens, and two for each Art-Net
// time code target (its socket and the sender's duplicate).
constexpr quint64 Needed = 64 + 2 * MaxArtnetTargets;

// Why a soft limit of iSoft (after raising it to the hard limit iHard where
// it is lower) is too low for iNeeded descriptors; empty when it is not.
QString problem(quint64 iSoft, quint64 iHard, quint64 iNeeded = Needed);

// The same for this process: raises its soft limit towards the hard one
// when that is needed, then says whether it is still too low.
QString checkProcess();

} // namespace DescriptorLimit
