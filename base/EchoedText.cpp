/*
 * Cuts a text to the limit first and blanks control characters afterwards, so a huge input costs
 * no more than a short one.
 */
#include "base/EchoedText.h"

#include <QCoreApplication>

QString echoed(QStringView sText)
{
    qsizetype iKept = sText.size();
    if (iKept > MaxEchoedCharacters) {
        // If a surrogate pair straddles the cut, 39 units are kept instead of 40.
        iKept = MaxEchoedCharacters;
        // Never half a character.
        if (sText[iKept - 1].isHighSurrogate())
            --iKept;
    }
    QString sShown = sText.first(iKept).toString();
    for (QChar &c : sShown) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    if (iKept == sText.size())
        return sShown;
    return QCoreApplication::translate("EchoedText", "%1... (%2 characters)").arg(sShown).arg(sText.size());
}
