#pragma once

#include "showfile/ConfigFileReader.h"

#include <QString>

#include <functional>
#include <future>
#include <optional>

// A configuration file read and parsed, apart from the live configuration.
struct ConfigFileLoad
{
    // Empty when the file was read; else why it could not be, as a file's
    // error string says it (the "could not be read" message).
    QString sReadError;
    ConfigFileProblem problem = ConfigFileProblem::None;
    // Why the file was refused, when it was.
    ConfigFileRefusal refusal;
    ConfigFileContent content;
};

// Reads and parses sPath. Only a regular file is opened at all: a FIFO, a
// device or a socket could hold the open or the read for ever. At most
// MaxFileBytes are read.
ConfigFileLoad LoadConfigFile(const QString &sPath);

// The same in a thread of its own, so that a file system that does not
// answer (a hung network mount) cannot hold the caller. A thread that never
// returns is left behind; it holds nothing the caller needs.
using ConfigFileLoader = std::function<ConfigFileLoad()>;
std::shared_future<ConfigFileLoad> StartLoadingConfigFile(ConfigFileLoader loader);

// How long a load may take before it counts as a file that does not answer:
// a show file is read in milliseconds even from a slow stick.
constexpr int ConfigFileLoadTimeoutMs = 15000;

// The read error for a load that did not come back in time.
QString ConfigFileNoAnswerText(int iTimeoutMs);
