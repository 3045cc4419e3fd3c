/*
 * Reads strict dotted IPv4 text and words the message for leading zeros. Until all four numbers
 * have passed, each early return hands back the default result, NotDottedQuad with address 0.
 */
#include "base/DottedQuad.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

DottedQuad parseDottedQuad(QStringView sText)
{
    DottedQuad result;
    quint32 iAddress = 0;
    bool bLeadingZero = false;
    int iNumbers = 0;
    for (QStringView sNumber : sText.split(QLatin1Char('.'))) {
        // At most three digits keeps iValue within 999, so it cannot overflow before the range
        // check.
        if (++iNumbers > 4 || sNumber.isEmpty() || sNumber.size() > 3)
            return result;
        int iValue = 0;
        for (QChar c : sNumber) {
            if (!isAsciiDigit(c))
                return result;
            iValue = iValue * 10 + (c.unicode() - '0');
        }
        if (iValue > 255)
            return result;
        bLeadingZero = bLeadingZero || (sNumber.size() > 1 && sNumber.front() == QLatin1Char('0'));
        iAddress = (iAddress << 8) | quint32(iValue);
    }
    if (iNumbers != 4)
        return result;
    result.problem = bLeadingZero ? DottedQuad::Problem::LeadingZero : DottedQuad::Problem::None;
    result.iAddress = bLeadingZero ? 0 : iAddress;
    return result;
}

QString leadingZeroText(QStringView sText)
{
    // The same numbers without their zeros: what the user most likely meant.
    QStringList numbers;
    // toInt() reads base 10 by default, so "010" becomes 10, not 8.
    for (QStringView sNumber : sText.split(QLatin1Char('.')))
        numbers << QString::number(sNumber.toInt());
    return QCoreApplication::translate("DottedQuad",
                                       "\"%1\" has a number with a leading zero, which some programs read as octal: "
                                       "write %2")
        .arg(sText.toString(), numbers.join(QLatin1Char('.')));
}
