/*
 * Builds the cleaned name in one pass, holding back each run of blanks until a further character
 * follows it.
 */
#include "config/PlaceName.h"

#include <algorithm>

namespace PlaceName {

QString cleaned(const QString &sName)
{
    QString sLine;
    sLine.reserve(std::min(int(sName.size()), MaxLength + 1));
    bool bBlank = false;
    for (const QChar c : sName) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            bBlank = true;
            continue;
        }
        // "  Act \t 1 " becomes "Act 1".
        if (bBlank && !sLine.isEmpty())
            sLine += QLatin1Char(' ');
        bBlank = false;
        sLine += c;
        if (sLine.size() >= MaxLength)
            break;
    }
    // A blank and a character can be added in one step, so 39 characters may grow to 41.
    if (sLine.size() > MaxLength)
        sLine.truncate(MaxLength);
    // Cleaned twice reads the same: no half pair, no blank left at the end.
    while (!sLine.isEmpty() && (sLine.back().isHighSurrogate() || sLine.back() == QLatin1Char(' ')))
        sLine.chop(1);
    return sLine;
}

} // namespace PlaceName
