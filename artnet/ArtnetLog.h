#pragma once

#include <QString>

// Writes one diagnostic line and its line end to standard output, flushed at
// once, so the lines of several threads never interleave inside a line.
void writeVerboseLine(const QString &sLine);
