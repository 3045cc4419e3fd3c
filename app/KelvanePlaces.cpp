// Place selection, transport state, display and the configuration actions.
#include "app/Kelvane.h"

#include "app/PlaceHighlight.h"
#include "config/PlacesLayout.h"
#include "playlist/Playlist.h"
#include "config/ui/PushButtonId.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "app/TimecodeDisplay.h"

#include <QDebug>
#include <QIcon>
#include <QLabel>
#include <QLCDNumber>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void Kelvane::slotClickedFile(uint iFileNumber)
{
    // The clock button's id -3 arrives in its unsigned form.
    slotClickedFile(static_cast<int>(iFileNumber));
}

void Kelvane::slotClickedFile(int iFileNumber)
{
    if (iFileNumber == -3) {
        emit signalClickedFile(nullptr, -3);
        return;
    }
    // The copy belongs to the calculator: without one nobody would free it.
    if (iFileNumber < 0 || iFileNumber >= iCountOfPlaces || !pSettingStruct || !pCalculator)
        return;
    auto *stSettingItem = new SettingStructItem;
    SetDefaultItem(stSettingItem);
    GetItem(stSettingItem, iFileNumber, pSettingStruct);
    emit signalClickedFile(stSettingItem, iFileNumber);
}

void Kelvane::slotClickedFile0()
{
    slotClickedFile(-3);
}

void Kelvane::slotActivatedPlaylistItem(int iPlace)
{
    if (iPlace == -3)
        slotClickedFile(-3);
    else if (iPlace == -2)
        close();
    else if (iPlace >= 1 && iPlace <= iCountOfPlaces)
        slotClickedFile(iPlace - 1);
}

void Kelvane::slotChangedFile(int iFileNumber)
{
    if (iFileNumber == -3 || (iFileNumber >= 0 && iFileNumber < iCountOfPlaces))
        highlightPlace(iFileNumber);
}

void Kelvane::slotChangedTimeReset()
{
    highlightPlace(-1);
}

void Kelvane::highlightPlace(int iSelected)
{
    if (pButtonSystemTime)
        pButtonSystemTime->setPalette(
            QPalette(iSelected == -3 ? PlaceHighlight::selectedColor() : colorDefault));
    for (int i = 0; i < int(pButtonsPlace.size()); ++i) {
        PushButtonId *button = pButtonsPlace[size_t(i)];
        if (!button)
            continue;
        SettingStructItem stItem;
        GetItem(&stItem, i, pSettingStruct);
        button->setPalette(QPalette(PlaceHighlight::placeColor(stItem, i == iSelected, colorDefault)));
    }
}

void Kelvane::refreshPlaceButtons()
{
    for (int i = 0; i < iCountOfPlaces; ++i) {
        SettingStructItem stItem;
        GetItem(&stItem, i, pSettingStruct);
        if (i >= int(pButtonsPlace.size()) || !pButtonsPlace[size_t(i)])
            continue;
        PushButtonId *button = pButtonsPlace[size_t(i)];
        button->setIcon(QIcon(PlaceHighlight::placeIconPath(stItem)));
        button->setToolTip(PlaceHighlight::placeToolTip(i, stItem));
    }
}

void Kelvane::slotChangedPlayPause(bool bPauseNow)
{
    bPause = bPauseNow;
    if (!pButtonPlayPause)
        return;
    pButtonPlayPause->setIcon(
        QIcon(bPause ? QStringLiteral(":/images/play.xpm") : QStringLiteral(":/images/pause.xpm")));
    pButtonPlayPause->setChecked(bPause);
}

void Kelvane::slotSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame, quint8 Type)
{
    Q_UNUSED(Type)
    const QString sText = TimecodeDisplay::text(Hour, Minute, Seconds, Frame);
    if (pLabelTimecode)
        pLabelTimecode->setText(sText);
    if (pLcdTimecode)
        pLcdTimecode->display(sText);
}

void Kelvane::slotBlinkTimecode(bool bPauseNow, bool bFreezeNow)
{
    bPause = bPauseNow;
    bFreeze = bFreezeNow;
    if (!pTimerBlink) {
        pTimerBlink = new QTimer(this);
        pTimerBlink->setObjectName(QStringLiteral("timerBlink"));
        connect(pTimerBlink, &QTimer::timeout, this, [this] { slotBlinkingTimecode(); });
    }
    const int iInterval = TimecodeDisplay::blinkInterval(bPause, bFreeze);
    if (iInterval == 0) {
        pTimerBlink->stop();
        slotBlinkingTimecode(true);
        return;
    }
    pTimerBlink->start(iInterval);
}

void Kelvane::slotBlinkingTimecode(bool ForceEnable)
{
    bBlinkState = ForceEnable ? true : !bBlinkState;
    QWidget *pDisplay = bUseLcd ? static_cast<QWidget *>(pLcdTimecode) : static_cast<QWidget *>(pLabelTimecode);
    if (pDisplay)
        pDisplay->setEnabled(bBlinkState);
}

void Kelvane::slotSettingsPlaylistOnOff()
{
    if (pPlaylist)
        pPlaylist->bEnabled = !pPlaylist->bEnabled;
}

void Kelvane::closeSettingsWindow()
{
    // Nothing is open until the settings window exists.
    if (!pSettings)
        return;
    pSettings = nullptr;
    if (bVerbose)
        qDebug() << "close settings";
}

void Kelvane::slotSettingsChanged()
{
    if (pSettingStruct) {
        WriteSettingStruct(pSettingStruct);
        if (pPlaylist)
            pPlaylist->writeSettings();
        reconfigureArtnet();
    }
    refreshPlaceButtons();
    highlightPlace(-1);
    closeSettingsWindow();
}

void Kelvane::slotSettingsChangedCancel()
{
    closeSettingsWindow();
}

void Kelvane::setDefaultsRoutine()
{
    if (pPlaylist)
        pPlaylist->bEnabled = false;
    SetDefaultSettingStruct(pSettingStruct);
    if (pPlaylist)
        pPlaylist->clearItems();
    refreshPlaceButtons();
    highlightPlace(-1);
    closeSettingsWindow();
}

void Kelvane::slotSettingsChangedToDefaultExtern()
{
    RemoveAllSettings();
    setDefaultsRoutine();
    slotSettingsChanged();
    refreshPlaceButtons();
    highlightPlace(-1);
    // About window: comes with the About window itself.
}

void Kelvane::performDmxCommand(const DmxRemoteControl::Command &command)
{
    using DmxRemoteControl::Action;
    QAbstractButton *button = nullptr;
    switch (command.action) {
    case Action::None: return;
    case Action::Frame24: button = pRadioButton24Fps; break;
    case Action::Frame25: button = pRadioButton25Fps; break;
    case Action::Frame30Drop: button = pRadioButton30DropFps; break;
    case Action::Frame30: button = pRadioButton30Fps; break;
    case Action::Reset: button = pButtonReset; break;
    case Action::Freeze: button = pButtonFreeze; break;
    case Action::PlayPause: button = pButtonPlayPause; break;
    case Action::SelectPlace: slotClickedFile(command.iPlace); return;
    }
    if (button)
        button->click();
}
