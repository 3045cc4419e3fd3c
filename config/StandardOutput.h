#pragma once

#include <QByteArray>
#include <QString>

// Everything the program writes to standard output goes through here: one
// write per call, flushed at once, so the lines of several threads never
// interleave inside a line.
void writeToStandardOutput(const QByteArray &bytes);
// One diagnostic line in Latin-1, with its line end.
void writeVerboseLine(const QString &sLine);
