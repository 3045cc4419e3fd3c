#pragma once

#include "CommandLine.h"

#include <QColor>
#include <QMainWindow>
#include <QString>

#include <vector>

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
