#include "app/PlaceHighlight.h"

#include "config/SettingStruct.h"

#include <QCoreApplication>

namespace PlaceHighlight {

namespace {
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
}

QColor selectedColor()
{
    return QColor(0, 255, 0);
}

QColor placeColor(const SettingStructItem &item, const QColor &colorDefault)
{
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

QColor placeColor(const SettingStructItem &item, bool bSelected, const QColor &colorDefault)
{
    return bSelected ? selectedColor() : placeColor(item, colorDefault);
}

QString placeIconPath(const SettingStructItem &item)
{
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
    QString sPrefix;
    QString sSeparator;
    if (iPlace < 9) {
        sPrefix = QCoreApplication::translate("Kelvane", "Ctrl+%1").arg(iPlace + 1);
        sSeparator = QCoreApplication::translate("Kelvane", " - ", "placeholder between CTRL+? and StartCode");
    }
    QString sText = sPrefix + sSeparator
                    + QCoreApplication::translate("Kelvane", "Start Code %1:%2:%3")
                          .arg(twoDigits(item.StartHour), twoDigits(item.StartMinute),
                               twoDigits(item.StartSeconds));
    if (item.hasEndCode()) {
        sText += QCoreApplication::translate("Kelvane", " - Stop Code %1:%2:%3")
                     .arg(twoDigits(item.EndHour), twoDigits(item.EndMinute), twoDigits(item.EndSeconds));
        if (item.ExitsAtEnd)
            sText += QCoreApplication::translate("Kelvane", " - and exit software");
    }
    return sText;
}

} // namespace PlaceHighlight
