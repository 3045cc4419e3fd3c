/*
 * A verbose line gets its newline before the write, so both leave in one fwrite call.
 */
#include "config/StandardOutput.h"

#include <cstdio>

void writeToStandardOutput(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void writeVerboseLine(const QString &sLine)
{
    writeToStandardOutput(sLine.toLatin1() + '\n');
}
