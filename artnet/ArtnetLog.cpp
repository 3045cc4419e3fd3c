/*
 * Text and line end leave in one fwrite(), so they stay together.
 */
#include "artnet/ArtnetLog.h"

#include <cstdio>

void writeVerboseLine(const QString &sLine)
{
    QByteArray bytes = sLine.toLocal8Bit();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}
