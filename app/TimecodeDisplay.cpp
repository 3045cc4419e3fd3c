/*
 * Formats four numbers as time code, picks a blink interval and searches for a font size, all
 * without state of its own. The text() without a form asks format() at each call and passes the
 * result to the other text(), which has a fast path for the untranslated form and a general one
 * for the rest.
 */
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

void putTwoDigits(QChar *out, quint8 value)
{
    // 47 gives '4' and '7'. A value above 99 would run past the digit characters, so text() checks
    // the range first.
    out[0] = QLatin1Char(char('0' + value / 10));
    out[1] = QLatin1Char(char('0' + value % 10));
}
}

QString format()
{
    return QCoreApplication::translate("Kelvane", "%1%2:%3%4:%5%6:%7%8");
}

QString text(const QString &sFormat, quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame)
{
    // Written out directly where the language keeps the form: the display
    // asks 30 times a second.
    if (sFormat == QLatin1StringView("%1%2:%3%4:%5%6:%7%8") && Hour <= 99 && Minute <= 99 && Seconds <= 99
        && Frame <= 99) {
        QString sText(11, Qt::Uninitialized);
        QChar *out = sText.data();
        putTwoDigits(out, Hour);
        out[2] = QLatin1Char(':');
        putTwoDigits(out + 3, Minute);
        out[5] = QLatin1Char(':');
        putTwoDigits(out + 6, Seconds);
        out[8] = QLatin1Char(':');
        putTwoDigits(out + 9, Frame);
        return sText;
    }
    // The general path keeps values above 99 whole: 123 gets no leading zero and shows as "123".
    return sFormat.arg(leadingZero(Hour), QString::number(Hour), leadingZero(Minute), QString::number(Minute),
                       leadingZero(Seconds), QString::number(Seconds), leadingZero(Frame), QString::number(Frame));
}

QString text(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame)
{
    return text(format(), Hour, Minute, Seconds, Frame);
}

int blinkInterval(bool bPause, bool bFreeze)
{
    // Freeze is tested first, so it sets the rhythm when both are on.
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
        // The first size that reaches a limit ends the search and the one before it is the result;
        // if 23 is already too large, that is 22.
        if (metrics.height() >= iAllowedHeight || metrics.horizontalAdvance(sText) >= iAllowedWidth)
            return iSize - 1;
        ++iSize;
        // Ends the search for a label so large that no size below 1000 reaches a limit.
        if (iSize >= FontSizeLimit)
            return FontSmallestSize;
    }
}

} // namespace TimecodeDisplay
