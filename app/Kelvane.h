#pragma once

#include "app/core/CommandLine.h"
#include "app/core/GeneratorCore.h"
#include "update/AboutWindowKeeper.h"

#include <QColor>
#include <QMainWindow>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QCloseEvent;
class QContextMenuEvent;
class QEvent;
class QHBoxLayout;
class QLabel;
class TimecodeLabel;
class QLCDNumber;
class QMenu;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QTimer;
class QVBoxLayout;

class NodeStatusLine;
class PushButtonId;
class Settings;
class UpdateCheckController;

// The main window. Holds the generator core (configuration and workers) and,
// while they exist, the settings and About windows; its buttons give the
// core commands and its display mirrors the core's state.
class Kelvane : public QMainWindow
{
    Q_OBJECT
public:
    explicit Kelvane(QWidget *parent = nullptr);
    // With stand-ins for the network, so tests run the window without sockets.
    explicit Kelvane(std::optional<NetworkSeam> network, QWidget *parent = nullptr);
    ~Kelvane() override;

    GeneratorCore &core() { return *pCore; }
    UpdateCheckController *updateCheck() const { return pUpdateCheck; }
    // The open settings window, or null.
    Settings *settingsWindow() const { return pSettings; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Space plays and pauses wherever the focus is in this window.
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // State from the core.
    void slotBlinkTimecode(bool bPause, bool bFreeze);
    void slotChangedPlayPause(bool bPause);
    void slotChangedFile(int iFileNumber);
    void slotSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame, quint8 Type);
    void slotChangedTimeReset();
    // A playlist code, as the core takes it.
    void slotActivatedPlaylistItem(int iPlace);

    // Place selection: PlaceCode::SystemTime or 0 .. iCountOfPlaces - 1.
    void slotClickedFile(uint iFileNumber);
    void slotClickedFile(int iFileNumber);

    void slotBlinkingTimecode(bool ForceEnable = false);

    void slotSettingsPlaylistOnOff();
    void slotSettingsEdit();
    void slotSettingsNew();
    void slotSettingsExport();
    void slotSettingsImport();
    void slotSettingsChanged();
    void slotSettingsChangedCancel();
    void slotSettingsChangedToDefaultExtern();

    void slotHelp();
    void slotAbout();
    // Quit and Ctrl+Q: asks first while time code runs.
    void slotQuit();

private:
    void buildActions();
    void buildButtons();
    void buildDisplayAndLayouts();
    void connectCore();

    // Place buttons.
    void refreshPlaceButtons();
    void highlightPlace(int iSelected);
    // The playlist's on/off state on its button and in the context menu.
    void refreshPlaylistState();
    // Stores the live configuration in one step after the change, applies
    // it, and tells the user when the store could not take it.
    void applyAndStore(const StoreChange &first);
    void closeSettingsWindow();
    void connectSettings();
    void refreshPlaylistEditor();
    // The open settings window's line on where LTC is connected.
    void showLtcConnections();
    QWidget *fileDialogParent();
    // True when nothing runs, or when the user answers Yes to quitting anyway.
    bool confirmQuit();
    // A line in the status bar (and in an open settings window) that goes
    // after StatusMessageMs: what an action did, not a problem.
    void showStatus(const QString &sText);
    static constexpr int StatusMessageMs = 20000;
    void showFrameFormat(int iFormat);

private:
    // Start options of this run.
    CommandLineStruct stCommandLine;
    bool bVerbose = false;
    GeneratorCore *pCore = nullptr;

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

    AboutWindowKeeper stAboutWindow;
    UpdateCheckController *pUpdateCheck = nullptr;
    QString sUpdateLink;
    int iFrameFormat = 0;
    bool bFreeze = false;
    bool bPause = true;
    QColor colorDefault;
    bool bUseLcd = false;
    // The time code's form in the language of now.
    QString sTimecodeFormat;
    TimecodeLabel *pLabelTimecode = nullptr;
    QLCDNumber *pLcdTimecode = nullptr;
    NodeStatusLine *pNodeStatusLine = nullptr;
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
    QTimer *pTimerBlink = nullptr;
    bool bBlinkState = false;
    std::vector<PushButtonId *> pButtonsPlace;
    PushButtonId *pButtonSystemTime = nullptr;
    QPushButton *pButtonEdit = nullptr;
    QPushButton *pButtonPlaylist = nullptr;
    Settings *pSettings = nullptr;
    // When Space was last let go, to tell a held key's repeats.
    ulong iSpaceReleasedAt = 0;
};
