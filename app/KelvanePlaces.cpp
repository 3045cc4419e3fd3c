// Place selection, transport state and the time code display.
#include "app/Kelvane.h"
#include "app/NodeStatusLine.h"

#include "app/MainWindowLayout.h"
#include "app/PlaceHighlight.h"
#include "base/PlaceCode.h"
#include "config/PlacesLayout.h"
#include "ui/IdWidgets.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "app/TimecodeDisplay.h"
#include "app/TimecodeLabel.h"

#include <QDebug>
#include <QIcon>
#include <QLabel>
#include <QLCDNumber>
#include <QPalette>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void Kelvane::slotClickedFile(uint iFileNumber)
{
    // The clock button's id arrives in its unsigned form.
    slotClickedFile(static_cast<int>(iFileNumber));
}

// Only asks the core. The highlight moves when signalChangedFile comes back to slotChangedFile(),
// so the buttons show what the core took and not what was clicked.
void Kelvane::slotClickedFile(int iFileNumber)
{
    pCore->selectPlace(iFileNumber);
}

void Kelvane::slotActivatedPlaylistItem(int iPlace)
{
    pCore->activatePlaylistItem(iPlace);
}

// With 12 places the indexes 0 to 11 and the system time code pass. Other codes leave the
// highlight as it is; clearing it is the work of slotChangedTimeReset().
void Kelvane::slotChangedFile(int iFileNumber)
{
    if (iFileNumber == PlaceCode::SystemTime || (iFileNumber >= 0 && iFileNumber < iCountOfPlaces))
        highlightPlace(iFileNumber);
}

void Kelvane::slotChangedTimeReset()
{
    highlightPlace(PlaceCode::None);
}

// Recolours every place button, so the previous selection need not be remembered. colorDefault
// must be set first, which the constructor does from the edit button's palette. The item is read
// anew from the live settings, as a place's colour depends on its content as well as on the
// selection.
void Kelvane::highlightPlace(int iSelected)
{
    if (pButtonSystemTime)
        pButtonSystemTime->setPalette(
            QPalette(iSelected == PlaceCode::SystemTime ? PlaceHighlight::selectedColor() : colorDefault));
    for (int i = 0; i < int(pButtonsPlace.size()); ++i) {
        PushButtonId *button = pButtonsPlace[size_t(i)];
        if (!button)
            continue;
        SettingStructItem stItem;
        GetItem(&stItem, i, pCore->settingStruct());
        button->setPalette(QPalette(PlaceHighlight::placeColor(stItem, i == iSelected, colorDefault)));
    }
}

// Sets icon, tooltip, text and width from the live settings. Colours are left to highlightPlace(),
// which both callers run afterwards.
void Kelvane::refreshPlaceButtons()
{
    for (int i = 0; i < iCountOfPlaces; ++i) {
        SettingStructItem stItem;
        GetItem(&stItem, i, pCore->settingStruct());
        if (i >= int(pButtonsPlace.size()) || !pButtonsPlace[size_t(i)])
            continue;
        PushButtonId *button = pButtonsPlace[size_t(i)];
        const QIcon icon(PlaceHighlight::placeIconPath(stItem));
        button->setIcon(icon);
        button->setToolTip(PlaceHighlight::placeToolTip(i, stItem));
        // The number alone fits the narrow button; a name widens it as far
        // as the row allows and is cut where it ends (the tooltip has it all).
        QString sText = QString::number(i + 1);
        int iMaximumWidth = MainWindowLayout::PlaceButtonMaximumWidth;
        if (!stItem.sName.isEmpty()) {
            iMaximumWidth = MainWindowLayout::NamedPlaceButtonMaximumWidth;
            // What is left for the text after the icon with a gap of 4, two average characters and
            // 8 pixels of margin. With a maximum of 120, a 16 pixel icon and characters of 7
            // pixels, that would be 120 - 20 - 14 - 8 = 78. The number leads the text, so eliding
            // at the right cuts the name first.
            const int iIconWidth = icon.isNull() ? 0 : button->iconSize().width() + 4;
            const int iTextWidth = iMaximumWidth - iIconWidth - 2 * button->fontMetrics().averageCharWidth() - 8;
            sText = button->fontMetrics().elidedText(sText + QLatin1Char(' ') + stItem.sName, Qt::ElideRight,
                                                     iTextWidth);
        }
        button->setText(sText);
        // Set for unnamed places too, so a button whose name was removed goes back to the narrow
        // limit.
        button->setMaximumWidth(iMaximumWidth);
    }
}

void Kelvane::slotChangedPlayPause(bool bPauseNow)
{
    bPause = bPauseNow;
    if (!pButtonPlayPause)
        return;
    pButtonPlayPause->setIcon(
        QIcon(bPause ? QStringLiteral(":/images/play.xpm") : QStringLiteral(":/images/pause.xpm")));
    // Checked means paused. A click flips a checkable button by itself, so the state is set again
    // from the core's report; setChecked() emits no clicked, so nothing is toggled back.
    pButtonPlayPause->setChecked(bPause);
}

void Kelvane::slotSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame, quint8 Type)
{
    // The frame rate buttons follow signalChangedFrameFormat through showFrameFormat(), so the
    // type sent with each time code is not needed here.
    Q_UNUSED(Type)
    const QString sText = TimecodeDisplay::text(Hour, Minute, Seconds, Frame);
    if (pLabelTimecode)
        pLabelTimecode->setText(sText);
    if (pLcdTimecode)
        pLcdTimecode->display(sText);
}

// Serves both the freeze and the play/pause signal, as each carries both states. The timer is made
// on the first call and reused.
void Kelvane::slotBlinkTimecode(bool bPauseNow, bool bFreezeNow)
{
    bPause = bPauseNow;
    bFreeze = bFreezeNow;
    if (!pTimerBlink) {
        pTimerBlink = new QTimer(this);
        pTimerBlink->setObjectName(QStringLiteral("timerBlink"));
        // The lambda is needed because a slot's default argument is not applied when it is
        // connected by pointer.
        connect(pTimerBlink, &QTimer::timeout, this, [this] { slotBlinkingTimecode(); });
    }
    const int iInterval = TimecodeDisplay::blinkInterval(bPause, bFreeze);
    // Zero means a steady display. The display is forced on, or it could stay greyed out from the
    // last off phase; a timer started with 0 would also fire without pause.
    if (iInterval == 0) {
        pTimerBlink->stop();
        slotBlinkingTimecode(true);
        return;
    }
    pTimerBlink->start(iInterval);
}

// Blinking switches the display between enabled and disabled, so the off phase is the widget's
// disabled look and the text stays readable to the code.
void Kelvane::slotBlinkingTimecode(bool ForceEnable)
{
    bBlinkState = ForceEnable ? true : !bBlinkState;
    QWidget *pDisplay = bUseLcd ? static_cast<QWidget *>(pLcdTimecode) : static_cast<QWidget *>(pLabelTimecode);
    if (pDisplay)
        pDisplay->setEnabled(bBlinkState);
}

void Kelvane::showFrameFormat(int iFormat)
{
    // An unknown format finds no button and leaves the choice unchanged. setChecked() emits no
    // idClicked, so the core is not commanded in return.
    if (QAbstractButton *button = pButtonGroupFps ? pButtonGroupFps->button(iFormat) : nullptr)
        button->setChecked(true);
}

// Must run after all widgets exist and before pCore->start(), so that signals sent during the
// start already reach the display.
void Kelvane::connectCore()
{
    pNodeStatusLine->follow(pCore);
    connect(pButtonPlayPause, &QPushButton::clicked, pCore, &GeneratorCore::togglePlayPause);
    connect(pButtonFreeze, &QPushButton::clicked, pCore, &GeneratorCore::toggleFreeze);
    connect(pButtonReset, &QPushButton::clicked, pCore, &GeneratorCore::resetTime);
    connect(pButtonGroupFps, &QButtonGroup::idClicked, pCore, &GeneratorCore::setFrameFormat);

    connect(pCore, &GeneratorCore::signalSendTimecodeTimeOut, this, &Kelvane::slotSendTimecodeTimeOut);
    connect(pCore, &GeneratorCore::signalChangedFreeze, this, &Kelvane::slotBlinkTimecode);
    // Remote control freezes too; the button shows the state, not the last click.
    connect(pCore, &GeneratorCore::signalChangedFreeze, pButtonFreeze,
            [this](bool, bool bFreezeNow) { pButtonFreeze->setChecked(bFreezeNow); });
    connect(pCore, &GeneratorCore::signalChangedPlayPause, this, &Kelvane::slotBlinkTimecode);
    // This slot takes just the first argument, the pause state; Qt drops the rest. It runs after
    // slotBlinkTimecode(), as slots are called in the order of connection.
    connect(pCore, &GeneratorCore::signalChangedPlayPause, this, &Kelvane::slotChangedPlayPause);
    connect(pCore, &GeneratorCore::signalChangedFile, this, &Kelvane::slotChangedFile);
    connect(pCore, &GeneratorCore::signalChangedTimeReset, this, &Kelvane::slotChangedTimeReset);
    connect(pCore, &GeneratorCore::signalChangedFrameFormat, this, &Kelvane::showFrameFormat);
    // A close() from code is not spontaneous, so closeEvent() ends the run without asking.
    connect(pCore, &GeneratorCore::signalClose, this, &QWidget::close);
    // The signal brings only the number; the item is looked up so that the status line can
    // describe the refused place. The highlight is not touched.
    connect(pCore, &GeneratorCore::signalPlaceRefused, this, [this](int iFileNumber) {
        SettingStructItem stItem;
        GetItem(&stItem, iFileNumber, pCore->settingStruct());
        pNodeStatusLine->slotPlaceRefused(PlaceHighlight::refusedText(iFileNumber, stItem));
    });
}
