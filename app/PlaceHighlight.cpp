/*
 * Turns the settings of one place into what the user sees of it: colour, icon, tooltip, label and
 * the reason it cannot start. The choices rest on placeProblem first and then on whether the item
 * has a start or an end code, so a faulty place looks faulty whatever codes it has. The functions
 * keep no state; problemText supplies the reason that both the tooltip and the refusal message
 * build into their sentences.
 */
#include "app/PlaceHighlight.h"

#include "config/SettingStruct.h"

#include <QCoreApplication>

namespace PlaceHighlight {

namespace {
// Two is the least width, not a limit: 7 becomes "07", but 123 stays "123". A value out of range
// is thus shown as it was entered.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString startCode(const SettingStructItem &item)
{
    return QStringLiteral("%1:%2:%3").arg(twoDigits(item.StartHour), twoDigits(item.StartMinute),
                                          twoDigits(item.StartSeconds));
}

QString endCode(const SettingStructItem &item)
{
    return QStringLiteral("%1:%2:%3").arg(twoDigits(item.EndHour), twoDigits(item.EndMinute),
                                          twoDigits(item.EndSeconds));
}
}

QColor selectedColor()
{
    return QColor(0, 255, 0);
}

// The order of the tests decides: a problem gives red before the codes are looked at, and both
// codes together are tested before either alone. The default colour is left for a place with
// neither.
QColor placeColor(const SettingStructItem &item, const QColor &colorDefault)
{
    if (placeProblem(item) != PlaceProblem::None)
        return QColor(255, 0, 0);
    const bool bStart = item.hasStartCode();
    const bool bEnd = item.hasEndCode();
    if (bStart && bEnd)
        return QColor(255, 128, 0);
    if (bStart)
        return QColor(255, 172, 0);
    if (bEnd)
        return QColor(205, 128, 0);
    return colorDefault;
}

// Selection wins over everything, so a selected place is green even if it has a problem.
QColor placeColor(const SettingStructItem &item, bool bSelected, const QColor &colorDefault)
{
    return bSelected ? selectedColor() : placeColor(item, colorDefault);
}

// Follows the same order of cases as placeColor, so icon and colour tell the same story. An empty
// path means no icon.
QString placeIconPath(const SettingStructItem &item)
{
    if (placeProblem(item) != PlaceProblem::None)
        return QStringLiteral(":/images/state_critical.xpm");
    const bool bStart = item.hasStartCode();
    const bool bEnd = item.hasEndCode();
    if (bStart && bEnd)
        return QStringLiteral(":images/timecode_start_end.xpm");
    if (bStart)
        return QStringLiteral(":images/timecode_start.xpm");
    if (bEnd)
        return QStringLiteral(":images/timecode_end.xpm");
    return QString();
}

// Shown on the main window's buttons, so in its context.
QString placeToolTip(int iPlace, const SettingStructItem &item)
{
    // The separator stays empty until something stands before it. Place 2 named Intro gives
    // "Ctrl+3 - Intro - Start Code ...", while place 9 without a name begins directly with "Start
    // Code".
    QString sPrefix;
    QString sSeparator;
    // The same limit as in placeShortcut: places from 9 on have no key to announce.
    if (iPlace < 9) {
        sPrefix = QCoreApplication::translate("Kelvane", "Ctrl+%1").arg(iPlace + 1);
        sSeparator = QCoreApplication::translate("Kelvane", " - ", "placeholder between CTRL+? and StartCode");
    }
    if (!item.sName.isEmpty()) {
        sPrefix += sSeparator + item.sName;
        sSeparator = QCoreApplication::translate("Kelvane", " - ", "placeholder between CTRL+? and StartCode");
    }
    QString sText = sPrefix + sSeparator
                    + QCoreApplication::translate("Kelvane", "Start Code %1:%2:%3")
                          .arg(twoDigits(item.StartHour), twoDigits(item.StartMinute),
                               twoDigits(item.StartSeconds));
    if (item.hasEndCode()) {
        sText += QCoreApplication::translate("Kelvane", " - Stop Code %1:%2:%3")
                     .arg(twoDigits(item.EndHour), twoDigits(item.EndMinute), twoDigits(item.EndSeconds));
        // The exit is mentioned only along with an end code, since it happens at that end.
        if (item.ExitsAtEnd)
            sText += QCoreApplication::translate("Kelvane", " - and exit software");
    }
    const QString sProblem = problemText(item);
    if (!sProblem.isEmpty())
        sText += QLatin1Char('\n') + QCoreApplication::translate("Kelvane", "Cannot be started: %1.").arg(sProblem);
    return sText;
}

// Returns part of a sentence, without a capital or full stop, for the callers to embed. An empty
// result means the place has no problem, and placeToolTip relies on that.
QString problemText(const SettingStructItem &item)
{
    switch (placeProblem(item)) {
    case PlaceProblem::None: return QString();
    case PlaceProblem::StartOutOfRange:
        return QCoreApplication::translate("Kelvane", "its start code %1 is no time of day").arg(startCode(item));
    case PlaceProblem::EndOutOfRange:
        return QCoreApplication::translate("Kelvane", "its end code %1 is no time of day").arg(endCode(item));
    case PlaceProblem::StartNotBeforeEnd:
        return QCoreApplication::translate("Kelvane", "its start code %1 is not before its end code %2")
            .arg(startCode(item), endCode(item));
    }
    return QString();
}

QString placeLabel(int iPlace, const SettingStructItem &item)
{
    if (item.sName.isEmpty())
        return QString::number(iPlace + 1);
    // Place 4 named Intro reads "5 (Intro)". The name is filled in last, so a %1 inside it is not
    // taken for a placeholder.
    return QCoreApplication::translate("Kelvane", "%1 (%2)", "place number (place name)").arg(iPlace + 1).arg(item.sName);
}

// Meant for an item that has a problem; otherwise the reason in the sentence would be empty. Both
// texts are filled in by one arg call, so percent signs in a place name are left alone.
QString refusedText(int iPlace, const SettingStructItem &item)
{
    return QCoreApplication::translate("Kelvane", "Place %1 was not started: %2. Correct it in the settings (Ctrl+E).")
        .arg(placeLabel(iPlace, item), problemText(item));
}

} // namespace PlaceHighlight
