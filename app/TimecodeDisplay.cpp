#include "app/TimecodeDisplay.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>

namespace TimecodeDisplay {

namespace {
QString leadingZero(quint8 value)
{
    return value <= 9 ? QStringLiteral("0") : QString();
}
}

QString text(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame)
{
    return QCoreApplication::translate("Kelvane", "%1%2:%3%4:%5%6:%7%8")
        .arg(leadingZero(Hour), QString::number(Hour), leadingZero(Minute), QString::number(Minute),
             leadingZero(Seconds), QString::number(Seconds), leadingZero(Frame), QString::number(Frame));
}

int blinkInterval(bool bPause, bool bFreeze)
{
    if (bFreeze)
        return BlinkFrozenMs;
    if (bPause)
        return BlinkPausedMs;
    return 0;
}

int fittedPointSize(const QString &sFamily, const QString &sText, const QSize &labelSize)
{
    const int iAllowedHeight = (2 * labelSize.height()) / 3;
    const int iAllowedWidth = (2 * labelSize.width()) / 3;
    int iSize = FontStartSize;
    for (;;) {
        const QFont font(sFamily, iSize, QFont::Bold, false);
        const QFontMetrics metrics(font);
        if (metrics.height() >= iAllowedHeight || metrics.horizontalAdvance(sText) >= iAllowedWidth)
            return iSize - 1;
        ++iSize;
        if (iSize >= FontSizeLimit)
            return FontSmallestSize;
    }
}

} // namespace TimecodeDisplay
