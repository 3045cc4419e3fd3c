#pragma once

#include "app/CommandLine.h"

#include <QColor>
#include <QMainWindow>
#include <QString>

#include <vector>

#include "app/DmxRemoteControl.h"

class QAction;
class QButtonGroup;
class QCloseEvent;
class QContextMenuEvent;
class QHBoxLayout;
class QLabel;
class QLCDNumber;
class QMenu;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QTimer;
class QVBoxLayout;

class artnet;
class AboutInfo;
class CheckSoftwareUpdate;
class Playlist;
class PushButtonId;
class Settings;
class TimecodeCalculator;
struct SettingStruct;
struct SettingStructItem;

// The main window. Owns the configuration record, the three workers and,
// while they exist, the settings and About windows.
class Kelvane : public QMainWindow
{
    Q_OBJECT
public:
    explicit Kelvane(QWidget *parent = nullptr);
    ~Kelvane() override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

signals:
    // A place (heap copy, ownership passes to the receiver) or system time
    // (null record, -3) for the calculator.
    void signalClickedFile(SettingStructItem *stSettingItem, int iFileNumber);

public slots:
    // From the calculator.
    void slotBlinkTimecode(bool bPause, bool bFreeze);
    void slotChangedPlayPause(bool bPause);
    void slotChangedFile(int iFileNumber);
    void slotArtnetCheckDmxIn();
    void slotSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame, quint8 Type);
    void slotChangedTimeReset();
    // From the playlist: -3 system time, -2 exit, 1 .. n place n.
    void slotActivatedPlaylistItem(int iPlace);

    // Place selection: -3 system time, 0 .. iCountOfPlaces - 1 a place.
    void slotClickedFile(uint iFileNumber);
    void slotClickedFile(int iFileNumber);
    void slotClickedFile0();

    void slotBlinkingTimecode(bool ForceEnable = false);

    void slotSettingsPlaylistOnOff();
    void slotSettingsChanged();
    void slotSettingsChangedCancel();
    void slotSettingsChangedToDefaultExtern();

private:
    // Building (constructor step 11).
    void buildActions();
    void buildButtons();
    void buildDisplayAndLayouts();

    // Place buttons.
    void refreshPlaceButtons();
    void highlightPlace(int iSelected);
    void setDefaultsRoutine();
    void closeSettingsWindow();

    // Workers (constructor step 16, settings changes, shutdown).
    void createWorkers();
    void createArtnet();
    void createCalculator();
    void createPlaylist();
    void connectTimecodeToArtnet();
    void disconnectTimecodeFromArtnet();
    void reconfigureArtnet();
    void stopWorkers();
    void applyStartOptions();
    void performDmxCommand(const DmxRemoteControl::Command &command);

private:
    // Start options of this run; read by the start-up steps 4, 7, 13 and
    // 17 and by the playlist's creation.
    CommandLineStruct stCommandLine;
    bool bVerbose = false;
    artnet *pArtnet = nullptr;
    int iDmxLastChannel = -1;

    QMenu *pContextMenu = nullptr;
    QAction *pActionNewSettings = nullptr;
    QAction *pActionImportSettings = nullptr;
    QAction *pActionExportSettings = nullptr;
    QAction *pActionPlaylistOnOff = nullptr;
    QAction *pActionEditConfiguration = nullptr;
    QAction *pActionCheckForUpdates = nullptr;
    QAction *pActionHelp = nullptr;
    QAction *pActionAbout = nullptr;
    QAction *pActionAboutQt = nullptr;
    QAction *pActionQuit = nullptr;

    AboutInfo *pAboutInfo = nullptr;
    CheckSoftwareUpdate *pCheckSoftwareUpdate = nullptr;
    QString sUpdateLink;
    QString sHelpLink;
    int iFrameFormat = 0;
    bool bFreeze = false;
    bool bPause = true;
    QColor colorDefault;
    bool bUseLcd = false;
    QLabel *pLabelTimecode = nullptr;
    QLCDNumber *pLcdTimecode = nullptr;
    QLabel *pLabelVersion = nullptr;
    QLabel *pLabelLink = nullptr;
    QButtonGroup *pButtonGroupFps = nullptr;
    QRadioButton *pRadioButton24Fps = nullptr;
    QRadioButton *pRadioButton25Fps = nullptr;
    QRadioButton *pRadioButton30DropFps = nullptr;
    QRadioButton *pRadioButton30Fps = nullptr;
    QPushButton *pButtonReset = nullptr;
    QPushButton *pButtonFreeze = nullptr;
    QPushButton *pButtonPlayPause = nullptr;
    QVBoxLayout *pLayoutMain = nullptr;
    QHBoxLayout *pLayoutFps = nullptr;
    QHBoxLayout *pLayoutTransport = nullptr;
    std::vector<QHBoxLayout *> pLayoutsPlaces;
    QWidget *pCentralWidget = nullptr;
    TimecodeCalculator *pCalculator = nullptr;
    Playlist *pPlaylist = nullptr;
    QTimer *pTimerBlink = nullptr;
    bool bBlinkState = false;
    std::vector<PushButtonId *> pButtonsPlace;
    PushButtonId *pButtonSystemTime = nullptr;
    QPushButton *pButtonEdit = nullptr;
    SettingStruct *pSettingStruct = nullptr;
    Settings *pSettings = nullptr;
};
