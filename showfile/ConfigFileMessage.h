#pragma once

#include "showfile/ConfigFileReader.h"

#include <QString>

// What the user is told about a refused file, in the main window's words:
// the line of old, then why, with the line, element and attribute at fault.
QString ConfigFileRefusedMessage(const QString &sPath, const ConfigFileRefusal &refusal);
// The reason alone.
QString ConfigFileRefusalReason(const ConfigFileRefusal &refusal);
// What of a taken file was not taken as it stands, for the user after the
// import; empty when the whole file was taken.
QString ConfigFileNotes(const ConfigFileContent &content);
