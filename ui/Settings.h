#pragma once

#include <QWidget>

class artnet;
class Playlist;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class SettingsPlaces;
class SettingsPlaylist;
struct SettingStruct;

// The settings window. Edits a private working copy of the live record
// (not owned). OK copies the copy into the live record and the edited table
// into the playlist, then reports valueChanged(); the main window stores,
// applies and closes. Defaults, Cancel and closing are reported by their
// signals alone.
// The node (not owned, may be null) only lists the interfaces.
class Settings : public QWidget
{
    Q_OBJECT
public:
    Settings(Playlist *pPlaylist, SettingStruct *pSettingStruct, artnet *pArtnet, QWidget *parent = nullptr);
    ~Settings() override;

    // The DMX check box's tool tip: the channel map for iCountOfPlaces places.
    static QString dmxHelpText(int iCountOfPlaces);
    // Tool tip of the allowed senders' field: what it accepts.
    static QString oscAllowedHelpText();
    // What a console patches to reach the configured universe (1 .. 256).
    static QString portAddressText(int iUniverse);
    // Tool tip of the time code targets' field: what it accepts.
    static QString artnetTargetsHelpText();
    // Where the running LTC port is connected (port names for people to
    // read; empty: nowhere). Hidden while LTC is off.
    void showLtcConnections(bool bOn, const QString &sPorts);
    // The playlist editor, so the main window can refresh its on/off toggle.
    SettingsPlaylist *playlistEditor() const { return pSettingsPlaylist; }
    // What an action of the window did (an export, an import), beside its buttons.
    void showStatus(const QString &sText);

public slots:
    void slotPressOk();
    void slotPressDefault();
    void slotPressCancel();
    void slotExportSettings();
    void slotImportSettings();
    void slotChanged();

signals:
    void valueChanged();
    void valueChangedToDefault();
    void valueChangedCancel();
    void valueChangedCancelByClose();
    void signalExportSettings();
    void signalImportSettings();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Enter is OK and Escape is Cancel, as in any dialog; a control that
    // uses the key itself (an open list, an edited field) keeps it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void fillInterfaces();
    void createOscControls();
    void createFrameFormatControl();
    void createStartSourceControl();
    void createMtcControls();
    // The connection field of the chosen output only.
    void showMtcConnections();
    void createLtcControls();
    // Shows why the sender list cannot be used; true when it can.
    bool checkOscAllowed();
    void createTargetControls();
    // Shows why the time code targets cannot be used; true when they can.
    bool checkArtnetTargets();
    void createLayout();
    // The working copy's place names to the playlist editor's place column.
    void publishPlaceNames();

    SettingStruct *pSettingStruct;
    SettingStruct *pSettingStructCopy;
    // The stored configuration when the window opened, to notice a change
    // stored meanwhile before OK overwrites it.
    QByteArray baStoredWhenOpened;
    artnet *pArtnet;
    SettingsPlaylist *pSettingsPlaylist = nullptr;
    SettingsPlaces *pSettingsPlaces;

    QSpinBox *pSpinCountOfPlaces = nullptr;
    QSpinBox *pSpinPlacesPerLine = nullptr;
    QComboBox *pComboFrameFormat = nullptr;
    QComboBox *pComboStartSource = nullptr;
    QPushButton *pButtonExport = nullptr;
    QPushButton *pButtonImport = nullptr;
    QPushButton *pButtonOk = nullptr;
    QPushButton *pButtonDefault = nullptr;
    QPushButton *pButtonCancel = nullptr;
    QLabel *pLabelStatus = nullptr;
    QGroupBox *pGroupArtnet = nullptr;
    QCheckBox *pCheckArtnet = nullptr;
    QComboBox *pComboInterface = nullptr;
    QRadioButton *pRadioBroadcast = nullptr;
    QRadioButton *pRadioTargets = nullptr;
    QLineEdit *pEditTargets = nullptr;
    QLabel *pLabelTargetsError = nullptr;
    QCheckBox *pCheckDmx = nullptr;
    QSpinBox *pSpinUniverse = nullptr;
    QLabel *pLabelPortAddress = nullptr;
    QGroupBox *pGroupOsc = nullptr;
    QCheckBox *pCheckOsc = nullptr;
    QSpinBox *pSpinOscPort = nullptr;
    QLineEdit *pEditOscAllowed = nullptr;
    QLabel *pLabelOscAllowedError = nullptr;
    QGroupBox *pGroupMtc = nullptr;
    QCheckBox *pCheckMtc = nullptr;
    QComboBox *pComboMtcOutput = nullptr;
    QLineEdit *pEditMtcJack = nullptr;
    QLineEdit *pEditMtcAlsa = nullptr;
    QGroupBox *pGroupLtc = nullptr;
    QCheckBox *pCheckLtc = nullptr;
    QDoubleSpinBox *pSpinLtcLevel = nullptr;
    QDoubleSpinBox *pSpinLtcRiseTime = nullptr;
    QLineEdit *pEditLtcJack = nullptr;
    QLabel *pLabelLtcConnectedTo = nullptr;
    QGroupBox *pGroupPlaces = nullptr;
    QGroupBox *pGroupPlaylist = nullptr;
    QSplitter *pSplitter = nullptr;
};
