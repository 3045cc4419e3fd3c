/*
 * Checks a label against its rate and prints it; the type is tested before any frame arithmetic is
 * done with it.
 */
#include "base/TimeCode.h"

#include "base/FrameMath.h"

bool TimeCode::isValid() const
{
    return isValidTimeCodeFormat(Type) && FrameMath::frameOfLabel(Type, Hour, Minute, Seconds, Frame) >= 0
           && !FrameMath::isLeftOut(Type, Minute, Seconds, Frame);
}

QString TimeCode::toString() const
{
    return QString::asprintf("%02d:%02d:%02d%c%02d", Hour, Minute, Seconds, Type == Fps30Drop ? ';' : ':', Frame);
}
