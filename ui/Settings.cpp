/*
 * Lets the user edit the program's settings on a private copy and hands them over only on OK. The
 * constructor copies the live struct, builds the controls from the copy and lays them out; the
 * protocol controls then report to slotChanged(), which reads them back into the copy and checks
 * the address lists. slotPressOk() checks the lists again, asks about conflicts, copies the result
 * to the live struct and emits valueChanged(). Defaults, cancel, import and export end in signals
 * for a receiver outside. The place count and places per line go straight to the store, as they
 * count from the next start.
 */
#include "ui/Settings.h"

#include "artnet/ArtnetNode.h"
#include "artnet/ArtnetPacket.h"
#include "config/ArtnetTargets.h"
#include "base/EchoedText.h"
#include "base/TimeCode.h"
#include "config/OscSenders.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "config/StoredConfiguration.h"
#include "ui/ConfirmDefaults.h"
#include "ui/PlaylistColumns.h"
#include "ui/ConfirmOverwrite.h"
#include "ui/SettingsPlaces.h"
#include "ui/SettingsPlaylist.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString sProgramName = QStringLiteral("ArtnetKelvane");

// Channels below the first place: frame rates, transport, system time.
constexpr int ChannelsBeforePlaces = 10;
// The help names this many places line by line; dmxHelpText() sums up further ones in one closing
// line, so the tool tip stays short with a large count.
constexpr int PlacesInHelp = 20;

QPushButton *textButton(const QString &sText, const QString &sToolTip, const QString &sObjectName)
{
    auto *button = new QPushButton(sText);
    button->setToolTip(sToolTip);
    button->setObjectName(sObjectName);
    return button;
}

// Sets the range before the value, because QSpinBox clamps a value to the range it has at that
// moment, 0 to 99 by default. A stored value beyond iMin or iMax thus appears as the nearest
// limit. No signal is connected yet, so nothing is written back.
QSpinBox *spinBox(int iMin, int iMax, int iValue, const QString &sToolTip, const QString &sObjectName)
{
    auto *spin = new QSpinBox;
    spin->setRange(iMin, iMax);
    spin->setValue(iValue);
    spin->setToolTip(sToolTip);
    spin->setObjectName(sObjectName);
    return spin;
}

} // namespace

// The order matters: the working copy comes before everything that reads it, and the place names
// are published before SettingsPlaylist is built. createControls() fills the controls from the
// copy, and createLayout() needs those controls as well as both editors. pSettingStruct is kept as
// a plain pointer and must stay valid as long as the window is used; pArtnet may be null, which
// leaves the interface list empty and disabled.
Settings::Settings(Playlist *pPlaylist, SettingStruct *pSettingStruct, artnet *pArtnet, QWidget *parent)
    : QWidget(parent), pSettingStruct(pSettingStruct), pArtnet(pArtnet)
{
    setWindowIcon(QIcon(QStringLiteral(":/images/kelvane.png")));
    setWindowTitle(tr("Settings"));

    pSettingStructCopy = CreateSettingStruct();
    CopySettingStruct(pSettingStructCopy, pSettingStruct);
    // Fingerprint of the stored configuration as it is now. slotPressOk() takes it again and asks
    // before overwriting when the two differ, that is when the store changed while the window was
    // open.
    baStoredWhenOpened = StoredConfigurationDigest();

    // The playlist's place column names the places as this window does.
    publishPlaceNames();
    pSettingsPlaylist = new SettingsPlaylist(pPlaylist);
    pSettingsPlaces = new SettingsPlaces(pSettingStructCopy);
    connect(pSettingsPlaces, &SettingsPlaces::signalNamesChanged, this, &Settings::publishPlaceNames);

    createControls();
    createLayout();
    resize(760, 720);
}

// Child widgets are otherwise deleted by ~QWidget, after this body, when the working copy is
// already gone. Deleting one early is allowed: it leaves its parent's list of children, so it is
// not deleted twice.
Settings::~Settings()
{
    // The places editor points into the working copy: it goes first.
    delete pSettingsPlaces;
    pSettingsPlaces = nullptr;
    DeleteSettingStruct(pSettingStructCopy);
}

// Collects the names from the working copy, not from the live struct, so a renamed place shows in
// the playlist before OK. PlaylistColumns gets the names first, and only then is the playlist told
// to refresh.
void Settings::publishPlaceNames()
{
    QStringList sNames;
    for (const SettingStructItem &stItem : pSettingStructCopy->stItems)
        sNames << stItem.sName;
    PlaylistColumns::setPlaceNames(sNames);
    // The constructor calls this before the playlist editor exists, so the pointer must be null
    // until then.
    if (pSettingsPlaylist)
        pSettingsPlaylist->refreshPlaceNames();
}

// The place part grows with the count. With 3 places the lines are channels 11 to 13, the last
// without a comma; with 21 the loop ends at place 20 with a comma and one line for channel 31
// follows; with 32 the last line reads channels 31 to 42 for places 21 to 32.
QString Settings::dmxHelpText(int iCountOfPlaces)
{
    QString sPlaces;
    for (int k = 1; k <= std::min(iCountOfPlaces, PlacesInHelp); ++k) {
        if (k < iCountOfPlaces)
            sPlaces += tr("Channel %1 = time code place %2,\n", "normal line").arg(ChannelsBeforePlaces + k).arg(k);
        else
            sPlaces += tr("Channel %1 = time code place %2", "last line (no comma, no new line)")
                           .arg(ChannelsBeforePlaces + k)
                           .arg(k);
    }
    // The rest in one line: "..." left the channel map to guessing, in
    // every language.
    if (iCountOfPlaces == PlacesInHelp + 1)
        sPlaces += tr("Channel %1 = time code place %2", "last line (no comma, no new line)")
                       .arg(ChannelsBeforePlaces + iCountOfPlaces)
                       .arg(iCountOfPlaces);
    else if (iCountOfPlaces > PlacesInHelp)
        sPlaces += tr("Channels %1 to %2 = time code places %3 to %4", "last line when more places follow")
                       .arg(ChannelsBeforePlaces + PlacesInHelp + 1)
                       .arg(ChannelsBeforePlaces + iCountOfPlaces)
                       .arg(PlacesInHelp + 1)
                       .arg(iCountOfPlaces);
    return tr("Enable/Disable DMX Remote Control,\nChannel 1 = 24fps,\nChannel 2 = 25fps,\nChannel 3 = "
              "30drop,\nChannel 4 = 30fps,\nChannel 5 = spare,\nChannel 6 = reset,\nChannel 7 = "
              "freeez,\nChannel 8 = play/pause,\nChannel 9 = spare,\nChannel 10 = systemtime place 0,\n%1")
        .arg(sPlaces);
}

// Each control gets its stored value before its signal is connected. slotChanged() reads controls
// from several groups at once, so a signal fired in the middle of the construction would make it
// use pointers that are not set yet.
void Settings::createControls()
{
    // This spin box and the next stay unconnected: both numbers bypass the working copy, and
    // slotPressOk() compares them with the values of this run.
    pSpinCountOfPlaces = spinBox(PlacesLayout::MinPlaces, PlacesLayout::MaxPlaces, iCountOfPlaces,
                                 tr("Change count of Places, if changed must restart the %1").arg(sProgramName),
                                 QStringLiteral("spinCountOfPlaces"));
    pSpinPlacesPerLine = spinBox(PlacesLayout::MinPerLine, PlacesLayout::MaxPerLine, iPlacesPerLine,
                                 tr("Change count of Places per Line, if changed must restart the %1").arg(sProgramName),
                                 QStringLiteral("spinPlacesPerLine"));

    pButtonExport = textButton(tr("Export"), tr("click for export configuration"), QStringLiteral("buttonExport"));
    pButtonImport = textButton(tr("Import"), tr("click for import configuiration"), QStringLiteral("buttonImport"));
    pButtonOk = textButton(tr("OK"), tr("click OK to apply the changes"), QStringLiteral("buttonOk"));
    pButtonDefault = textButton(tr("Defaults"), tr("click Defaults to restore the default settings"),
                                QStringLiteral("buttonDefaults"));
    pButtonCancel = textButton(tr("Cancel"), tr("click Cancel to discard any changes"), QStringLiteral("buttonCancel"));
    connect(pButtonExport, &QPushButton::clicked, this, &Settings::slotExportSettings);
    connect(pButtonImport, &QPushButton::clicked, this, &Settings::slotImportSettings);
    connect(pButtonOk, &QPushButton::clicked, this, &Settings::slotPressOk);
    connect(pButtonDefault, &QPushButton::clicked, this, &Settings::slotPressDefault);
    connect(pButtonCancel, &QPushButton::clicked, this, &Settings::slotPressCancel);
    pLabelStatus = new QLabel;
    pLabelStatus->setObjectName(QStringLiteral("labelStatus"));
    // Cut at the window's edge rather than widening it; the tip has it all.
    pLabelStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    pGroupArtnet = new QGroupBox(tr("ArtNet"));
    pCheckArtnet = new QCheckBox(tr("Trigger"));
    pCheckArtnet->setObjectName(QStringLiteral("checkArtnet"));
    pCheckArtnet->setChecked(pSettingStructCopy->bArtnetProtocolOn);
    connect(pCheckArtnet, &QCheckBox::clicked, this, &Settings::slotChanged);

    pComboInterface = new QComboBox;
    pComboInterface->setObjectName(QStringLiteral("comboInterface"));
    // The interface list must be filled before createTargetControls(), whose closing check looks
    // at the number of entries to enable or disable the box.
    fillInterfaces();
    createTargetControls();

    pCheckDmx = new QCheckBox(tr("DMX Remote Control on Universe:"));
    pCheckDmx->setObjectName(QStringLiteral("checkDmx"));
    pCheckDmx->setToolTip(dmxHelpText(iCountOfPlaces));
    pCheckDmx->setChecked(pSettingStructCopy->bDmxInEnabled);
    connect(pCheckDmx, &QCheckBox::clicked, this, &Settings::slotChanged);

    // A stored universe outside the range shows as the nearest limit; the copy keeps the stored
    // number until slotChanged() next runs and takes over the shown one.
    pSpinUniverse = spinBox(MinDmxInUniverse, MaxDmxInUniverse,
                            std::clamp(int(pSettingStructCopy->iDmxInUniverse), MinDmxInUniverse, MaxDmxInUniverse),
                            tr("Universe for DMX Remote Control"), QStringLiteral("spinUniverse"));
    connect(pSpinUniverse, &QSpinBox::valueChanged, this, &Settings::slotChanged);
    // The universe counts from 1 here and from 0 on consoles and in other
    // programs: say what to patch.
    pLabelPortAddress = new QLabel(portAddressText(pSpinUniverse->value()));
    pLabelPortAddress->setObjectName(QStringLiteral("labelPortAddress"));
    pLabelPortAddress->setToolTip(tr("Patch this on the console or controller that sends the DMX remote control:\n"
                                     "Net:Sub-Net:Universe, or the Port-Address, both counted from 0."));
    connect(pSpinUniverse, &QSpinBox::valueChanged, this,
            [this](int iUniverse) { pLabelPortAddress->setText(portAddressText(iUniverse)); });

    createOscControls();
    createFrameFormatControl();
    createStartSourceControl();
    createMtcControls();
    createLtcControls();

    pGroupPlaces = new QGroupBox(tr("Places"));
    pGroupPlaylist = new QGroupBox(tr("Playlist"));
}

// Converts the universe counted from 1 into the Port-Address counted from 0 and splits it into
// Art-Net's three parts. Universe 18 is Port-Address 17, hexadecimal 11, and so reads 0:1:1.
// iUniverse must be at least 1: 0 would wrap round to 65535 in the unsigned type.
QString Settings::portAddressText(int iUniverse)
{
    const quint16 iPortAddress = quint16(iUniverse - 1);
    const ArtnetPacket::PortAddress address = ArtnetPacket::splitPortAddress(iPortAddress);
    return tr("Art-Net %1:%2:%3, Port-Address %4")
        .arg(address.iNet)
        .arg(address.iSubNet)
        .arg(address.iUniverse)
        .arg(iPortAddress);
}

// The show's frame rate: the run starts with it, and OK sets the running
// rate to a newly chosen one (a rate that took effect only at the next start
// would leave the show at the old one without a word). The main window's
// buttons change only the running rate, so a test at 30 fps does not become
// the show's rate by accident.
void Settings::createFrameFormatControl()
{
    pComboFrameFormat = new QComboBox;
    pComboFrameFormat->setObjectName(QStringLiteral("comboFrameFormat"));
    pComboFrameFormat->setToolTip(
        tr("Frame rate at every start of %1 (stored as the show's frame rate).\n"
           "A rate chosen here runs from OK on, as if its frame-rate button were pressed.\n"
           "The frame-rate buttons of the main window change the running rate only.")
            .arg(sProgramName));
    // Items are added in the order of the format numbers, so an item's index equals its format and
    // the stored number can select it directly below. The labels are looked up in the QObject
    // context rather than this class's own, so their translations must be listed there.
    for (int iFormat = 0; iFormat < TimeCodeFormatCount; ++iFormat)
        pComboFrameFormat->addItem(QCoreApplication::translate("QObject", timeCodeFormatLabel(iFormat)), iFormat);
    // A stored value outside the four types runs at 24 fps, and stays
    // stored until a rate is chosen here.
    const int iStored = pSettingStructCopy->iFrameFormat;
    pComboFrameFormat->setCurrentIndex(isValidTimeCodeFormat(iStored) ? iStored : int(Fps24));
    // activated fires for a choice by the user, not for setCurrentIndex(), so opening the window
    // does not replace an out-of-range stored value by 24 fps. slotChanged() does not touch
    // iFrameFormat, so changes to other controls keep it too.
    connect(pComboFrameFormat, &QComboBox::activated, this,
            [this](int iIndex) { pSettingStructCopy->iFrameFormat = pComboFrameFormat->itemData(iIndex).toInt(); });
}

void Settings::createStartSourceControl()
{
    pComboStartSource = new QComboBox;
    pComboStartSource->setObjectName(QStringLiteral("comboStartSource"));
    pComboStartSource->setToolTip(
        tr("What %1 sends by itself when it starts, so that a computer that restarts after a power cut\n"
           "is back on air without a hand on it. A place or \"systemtime\" among the start options comes first.\n"
           "The place running at quit starts again at its start code; nothing runs again after a pause or a reset.")
            .arg(sProgramName));
    pComboStartSource->addItem(tr("nothing"), int(StartSource::None));
    pComboStartSource->addItem(tr("system time"), int(StartSource::SystemTime));
    pComboStartSource->addItem(tr("what ran at quit"), int(StartSource::LastRunning));
    // Selected by value, not by position, so the items may be reordered. findData() gives -1 for a
    // value without an item, and the box then shows no choice.
    pComboStartSource->setCurrentIndex(pComboStartSource->findData(int(pSettingStructCopy->startSource)));
    connect(pComboStartSource, &QComboBox::activated, this, [this](int iIndex) {
        pSettingStructCopy->startSource = StartSource(pComboStartSource->itemData(iIndex).toInt());
    });
}

QString Settings::oscAllowedHelpText()
{
    return tr("Senders whose OSC commands are obeyed: IPv4 addresses or subnets such as\n"
              "192.168.1.20, 192.168.1.0/24 or 10.0.0.0/8, separated by commas, semicolons or spaces.\n"
              "Empty: this computer only. Commands from any other sender are ignored.");
}

// Builds one line edit for each kind of output but shows only the one that fits the chosen kind.
// slotChanged() stores both texts, so switching from JACK to ALSA and back loses neither list.
void Settings::createMtcControls()
{
    const MtcSettingStruct &stMtc = pSettingStructCopy->stMtc;
    pGroupMtc = new QGroupBox(tr("MIDI Time Code"));
    pCheckMtc = new QCheckBox(tr("Send MIDI Time Code through:"));
    pCheckMtc->setObjectName(QStringLiteral("checkMtc"));
    pCheckMtc->setToolTip(tr("Enable/Disable MIDI time code from the same clock as the Art-Net time code"));
    pCheckMtc->setChecked(stMtc.bMtcEnabled);
    connect(pCheckMtc, &QCheckBox::clicked, this, &Settings::slotChanged);

    pComboMtcOutput = new QComboBox;
    pComboMtcOutput->setObjectName(QStringLiteral("comboMtcOutput"));
    pComboMtcOutput->addItem(tr("JACK (or PipeWire)"), int(MtcOutputKind::Jack));
    pComboMtcOutput->addItem(tr("ALSA Sequencer"), int(MtcOutputKind::Alsa));
    pComboMtcOutput->setCurrentIndex(pComboMtcOutput->findData(int(stMtc.output)));
    connect(pComboMtcOutput, &QComboBox::activated, this, &Settings::slotChanged);

    pEditMtcJack = new QLineEdit(stMtc.sMtcJackConnections);
    pEditMtcJack->setObjectName(QStringLiteral("editMtcJack"));
    pEditMtcJack->setPlaceholderText(tr("none: connect in a patchbay"));
    pEditMtcJack->setToolTip(tr("JACK ports the port \"mtc\" is connected to, separated by commas:\n"
                                "full names such as system:midi_playback_1, or patterns with * and ?\n"
                                "such as a2j:*. Kept when the JACK server restarts."));
    connect(pEditMtcJack, &QLineEdit::textChanged, this, &Settings::slotChanged);

    pEditMtcAlsa = new QLineEdit(stMtc.sMtcAlsaDestinations);
    pEditMtcAlsa->setObjectName(QStringLiteral("editMtcAlsa"));
    pEditMtcAlsa->setPlaceholderText(tr("none: others subscribe to the port"));
    pEditMtcAlsa->setToolTip(tr("ALSA sequencer ports the port \"mtc\" is connected to, separated by commas:\n"
                                "client:port by number or name, such as 20:0 or \"USB MIDI Interface:0\"\n"
                                "(aconnect -o lists them)."));
    connect(pEditMtcAlsa, &QLineEdit::textChanged, this, &Settings::slotChanged);
    showMtcConnections();
}

void Settings::createLtcControls()
{
    const LtcSettingStruct &stLtc = pSettingStructCopy->stLtc;
    pGroupLtc = new QGroupBox(tr("LTC"));
    pCheckLtc = new QCheckBox(tr("Send LTC on the JACK port \"ltc\""));
    pCheckLtc->setObjectName(QStringLiteral("checkLtc"));
    pCheckLtc->setToolTip(tr("Enable/Disable LTC (linear time code) audio from the same clock as the Art-Net time code,\n"
                             "through JACK or PipeWire, for time code inputs of desks, recorders and consoles"));
    pCheckLtc->setChecked(stLtc.bLtcEnabled);
    connect(pCheckLtc, &QCheckBox::clicked, this, &Settings::slotChanged);

    pSpinLtcLevel = new QDoubleSpinBox;
    pSpinLtcLevel->setObjectName(QStringLiteral("spinLtcLevel"));
    // Range and decimals come before the value: QDoubleSpinBox clamps to the range and rounds to
    // the decimals it has when the value arrives. With one decimal, a stored -17.96 within the
    // range shows as -18.0.
    pSpinLtcLevel->setRange(LtcSignal::MinLevelDbfs, LtcSignal::MaxLevelDbfs);
    pSpinLtcLevel->setDecimals(1);
    pSpinLtcLevel->setSingleStep(0.5);
    pSpinLtcLevel->setSuffix(tr(" dBFS"));
    pSpinLtcLevel->setValue(stLtc.signal().dLevelDbfs);
    pSpinLtcLevel->setToolTip(tr("Peak level of the LTC wave. -18 dBFS is 0 dBu on an EBU-aligned input;\n"
                                 "lower it when the input distorts, raise it when it reads no time code."));
    connect(pSpinLtcLevel, &QDoubleSpinBox::valueChanged, this, &Settings::slotChanged);

    pSpinLtcRiseTime = new QDoubleSpinBox;
    pSpinLtcRiseTime->setObjectName(QStringLiteral("spinLtcRiseTime"));
    pSpinLtcRiseTime->setRange(LtcSignal::MinRiseTimeMicros, LtcSignal::MaxRiseTimeMicros);
    pSpinLtcRiseTime->setDecimals(0);
    pSpinLtcRiseTime->setSingleStep(5);
    pSpinLtcRiseTime->setSuffix(tr(" \u00b5s"));
    pSpinLtcRiseTime->setValue(stLtc.signal().dRiseTimeMicros);
    pSpinLtcRiseTime->setToolTip(tr("Rise time of the wave's edges: 40 \u00b5s as SMPTE asks, 0 for a square wave."));
    connect(pSpinLtcRiseTime, &QDoubleSpinBox::valueChanged, this, &Settings::slotChanged);

    pEditLtcJack = new QLineEdit(stLtc.sLtcJackConnections);
    pEditLtcJack->setObjectName(QStringLiteral("editLtcJack"));
    pEditLtcJack->setPlaceholderText(tr("none: connect in a patchbay"));
    pEditLtcJack->setToolTip(tr("JACK ports the port \"ltc\" is connected to, separated by commas:\n"
                                "full names such as system:playback_1, or patterns with * and ?.\n"
                                "Kept when the JACK server restarts."));
    connect(pEditLtcJack, &QLineEdit::textChanged, this, &Settings::slotChanged);

    pLabelLtcConnectedTo = new QLabel;
    pLabelLtcConnectedTo->setObjectName(QStringLiteral("labelLtcConnectedTo"));
    pLabelLtcConnectedTo->setWordWrap(true);
    pLabelLtcConnectedTo->hide();
}

// Reports the connections that exist at the moment, while pEditLtcJack holds the wanted ones. An
// empty sPorts is put into words rather than left blank, and with bOn false the label is hidden
// whatever its text.
void Settings::showLtcConnections(bool bOn, const QString &sPorts)
{
    pLabelLtcConnectedTo->setText(sPorts.isEmpty() ? tr("LTC is now connected to nothing.")
                                                   : tr("LTC is now connected to %1.").arg(sPorts));
    pLabelLtcConnectedTo->setVisible(bOn);
}

// Decides by the item's data, not its index, and treats whatever is not ALSA as JACK, so exactly
// one of the two edits is shown. It runs at construction and again at the end of each change of
// the MTC settings in slotChanged().
void Settings::showMtcConnections()
{
    const bool bAlsa = pComboMtcOutput->currentData().toInt() == int(MtcOutputKind::Alsa);
    pEditMtcJack->setVisible(!bAlsa);
    pEditMtcAlsa->setVisible(bAlsa);
}

void Settings::createOscControls()
{
    const OscSettingStruct &stOsc = pSettingStructCopy->stOsc;
    pGroupOsc = new QGroupBox(tr("OSC"));
    pCheckOsc = new QCheckBox(tr("OSC Remote Control on Port:"));
    pCheckOsc->setObjectName(QStringLiteral("checkOsc"));
    pCheckOsc->setToolTip(tr("Enable/Disable OSC Remote Control (UDP)"));
    pCheckOsc->setChecked(stOsc.bOscEnabled);
    connect(pCheckOsc, &QCheckBox::clicked, this, &Settings::slotChanged);

    pSpinOscPort = spinBox(MinOscPort, MaxOscPort, stOsc.iOscPort, tr("UDP port for OSC Remote Control"),
                           QStringLiteral("spinOscPort"));
    connect(pSpinOscPort, &QSpinBox::valueChanged, this, &Settings::slotChanged);

    pEditOscAllowed = new QLineEdit(stOsc.sOscAllowed);
    pEditOscAllowed->setObjectName(QStringLiteral("editOscAllowed"));
    pEditOscAllowed->setToolTip(oscAllowedHelpText());
    pEditOscAllowed->setPlaceholderText(tr("this computer only"));
    connect(pEditOscAllowed, &QLineEdit::textChanged, this, &Settings::slotChanged);

    pLabelOscAllowedError = new QLabel;
    pLabelOscAllowedError->setObjectName(QStringLiteral("labelOscAllowedError"));
    pLabelOscAllowedError->setWordWrap(true);
    pLabelOscAllowedError->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Needs the edit and the error label, so it comes after both. A stored list that cannot be
    // read is marked at once, before the user touches anything.
    checkOscAllowed();
}

QString Settings::artnetTargetsHelpText()
{
    return tr("Send each time code frame once to each of these IPv4 addresses instead of broadcasting it,\n"
              "such as 192.168.1.20, 192.168.1.21, separated by commas, semicolons or spaces.\n"
              "Fewer devices are disturbed than by broadcast, as Art-Net 4 recommends.");
}

// Builds the choice between broadcast and a list of addresses. The two radio buttons exclude each
// other by Qt's rule for buttons with the same parent, which both get when createLayout() puts
// them into the Art-Net group.
void Settings::createTargetControls()
{
    const ArtnetTargetSettingStruct &stTargets = pSettingStructCopy->stArtnetTargets;
    pRadioBroadcast = new QRadioButton(tr("broadcast on the interface"));
    pRadioBroadcast->setObjectName(QStringLiteral("radioBroadcast"));
    pRadioTargets = new QRadioButton(tr("these addresses:"));
    pRadioTargets->setObjectName(QStringLiteral("radioTargets"));
    (stTargets.bTargetsOn ? pRadioTargets : pRadioBroadcast)->setChecked(true);
    // One connection is enough: the buttons are exclusive, so each change of the choice toggles
    // the broadcast button, on or off.
    connect(pRadioBroadcast, &QRadioButton::toggled, this, &Settings::slotChanged);

    pEditTargets = new QLineEdit(stTargets.sTargets);
    pEditTargets->setObjectName(QStringLiteral("editTargets"));
    pEditTargets->setToolTip(artnetTargetsHelpText());
    pEditTargets->setPlaceholderText(QStringLiteral("192.168.1.20, 192.168.1.21"));
    connect(pEditTargets, &QLineEdit::textChanged, this, &Settings::slotChanged);
    // Typing addresses means sending to them.
    connect(pEditTargets, &QLineEdit::textEdited, pRadioTargets, [this] { pRadioTargets->setChecked(true); });

    pLabelTargetsError = new QLabel;
    pLabelTargetsError->setObjectName(QStringLiteral("labelTargetsError"));
    pLabelTargetsError->setWordWrap(true);
    pLabelTargetsError->setStyleSheet(QStringLiteral("color: #c00000;"));
    checkArtnetTargets();
}

// Judges the list, shows the result and returns whether OK may go on. It reads the controls, not
// the copy, so slotPressOk() can call it without a slotChanged() before. With broadcast chosen, a
// bad entry still makes it false. It also enables or disables the interface box, so that box, the
// radio buttons, the edit and the label must exist by then.
bool Settings::checkArtnetTargets()
{
    const bool bTargetsOn = pRadioTargets->isChecked();
    // The interface matters for broadcast only.
    pComboInterface->setEnabled(!bTargetsOn && pComboInterface->count() > 0 && pArtnet);
    // A list kept for later must be readable too, as the OSC senders are:
    // choosing it would bring it back, and an exported file carries it.
    ArtnetTargetListStruct stList = parseArtnetTargets(pEditTargets->text());
    // The parse alone does not know which radio button is on; the second look does, and its result
    // replaces the first. A list that failed keeps its own problem, so the message can name the
    // bad entry.
    if (stList.isValid())
        stList = effectiveArtnetTargets({bTargetsOn, pEditTargets->text()});
    QString sError;
    switch (stList.problem) {
    case ArtnetTargetListStruct::Problem::None:
        break;
    case ArtnetTargetListStruct::Problem::BadEntry:
        sError = stList.sBadEntryReason.isEmpty()
                     ? tr("\"%1\" is no IPv4 address to send time code to. OK is refused until the list of addresses "
                          "is corrected.")
                           .arg(echoed(stList.sBadEntry))
                     : tr("%1. OK is refused until the list of addresses is corrected.").arg(stList.sBadEntryReason);
        break;
    case ArtnetTargetListStruct::Problem::TooMany:
        sError = tr("More than %1 addresses: use broadcast instead.").arg(MaxArtnetTargets);
        break;
    case ArtnetTargetListStruct::Problem::Empty:
        sError = tr("Enter at least one address to send time code to, or choose broadcast.");
        break;
    }
    pEditTargets->setStyleSheet(stList.isValid() ? QString() : QStringLiteral("color: #c00000;"));
    pLabelTargetsError->setText(sError);
    pLabelTargetsError->setVisible(!stList.isValid());
    return stList.isValid();
}

// The counterpart of checkArtnetTargets() for the OSC senders: it reads the edit, marks it red
// with a reason below, and returns whether the list can be read. It does not ask whether the OSC
// box is ticked, so an unreadable list blocks OK even while OSC is off.
bool Settings::checkOscAllowed()
{
    const OscSenderListStruct stList = parseAllowedSenders(pEditOscAllowed->text());
    pEditOscAllowed->setStyleSheet(stList.bValid ? QString() : QStringLiteral("color: #c00000;"));
    QString sError;
    if (!stList.bValid)
        sError = stList.sBadEntryReason.isEmpty()
                     ? tr("\"%1\" is no IPv4 address or subnet (such as 192.168.1.0/24). OK is refused until the "
                          "list of allowed senders is corrected.")
                           .arg(echoed(stList.sBadEntry))
                     : tr("%1. OK is refused until the list of allowed senders is corrected.")
                           .arg(stList.sBadEntryReason);
    pLabelOscAllowedError->setText(sError);
    pLabelOscAllowedError->setVisible(!stList.bValid);
    return stList.bValid;
}

// "all" and every interface the node found. A stored interface the node
// does not list (unplugged, renamed) gets an item of its own: showing "all"
// instead would send to every network at the next change of any control.
void Settings::fillInterfaces()
{
    // The box stays off on both early returns, without a node or without a single entry; its
    // signal is then not connected either.
    pComboInterface->setEnabled(false);
    if (!pArtnet)
        return;
    const quint32 iStored = parseIpV4(pSettingStructCopy->sArtnetInterfaceName);
    // Nothing stored is how a new installation sends to all.
    bool bFound = pSettingStructCopy->sArtnetInterfaceName.isEmpty();
    int iNetwork = 0;
    QString sName;
    // Counts from -1, the entry for all networks, up through the node's interfaces until
    // getInterfaceInfo() returns false. QComboBox selects the first item added by itself, so that
    // one is the choice until a stored address matches.
    for (int index = -1; pArtnet->getInterfaceInfo(index, &iNetwork, &sName); ++index) {
        const quint32 iAddress = quint32(iNetwork);
        pComboInterface->addItem(sName + QStringLiteral(": ") + QHostAddress(iAddress).toString(), iAddress);
        if (iAddress == iStored) {
            pComboInterface->setCurrentIndex(pComboInterface->count() - 1);
            bFound = true;
        }
    }
    pComboInterface->setEnabled(pComboInterface->count() > 0);
    if (pComboInterface->count() == 0)
        return;
    if (!bFound) {
        // This item carries no data. slotChanged() sees an invalid QVariant and leaves
        // sArtnetInterfaceName as stored, so the missing interface stays configured until another
        // one is picked.
        pComboInterface->addItem(tr("not found") + QStringLiteral(": ") + pSettingStructCopy->sArtnetInterfaceName);
        pComboInterface->setCurrentIndex(pComboInterface->count() - 1);
    }
    connect(pComboInterface, &QComboBox::activated, this, &Settings::slotChanged);
}

// Arranges what createControls() and the constructor have made. Those widgets were created without
// parents; a layout that belongs to a group box or to the window gives them one, and with it an
// owner. A line filled before it joins its group hands its widgets over at that point. It must run
// once only, since a widget can have just one top layout.
void Settings::createLayout()
{
    auto *artnetLine = new QHBoxLayout;
    artnetLine->addWidget(pCheckArtnet);
    artnetLine->addWidget(pComboInterface, 1);
    auto *dmxLine = new QHBoxLayout;
    dmxLine->addWidget(pCheckDmx);
    dmxLine->addWidget(pSpinUniverse);
    dmxLine->addWidget(pLabelPortAddress);
    dmxLine->addStretch();
    auto *targetsLine = new QHBoxLayout;
    targetsLine->addWidget(new QLabel(tr("Send to:")));
    targetsLine->addWidget(pRadioBroadcast);
    targetsLine->addWidget(pRadioTargets);
    targetsLine->addWidget(pEditTargets, 1);
    auto *artnetLayout = new QVBoxLayout(pGroupArtnet);
    artnetLayout->addLayout(artnetLine);
    artnetLayout->addLayout(targetsLine);
    artnetLayout->addWidget(pLabelTargetsError);
    artnetLayout->addLayout(dmxLine);

    auto *oscLine = new QHBoxLayout;
    oscLine->addWidget(pCheckOsc);
    oscLine->addWidget(pSpinOscPort);
    auto *labelAllowed = new QLabel(tr("Allowed Senders:"));
    labelAllowed->setBuddy(pEditOscAllowed);
    oscLine->addWidget(labelAllowed);
    oscLine->addWidget(pEditOscAllowed, 1);
    auto *oscLayout = new QVBoxLayout(pGroupOsc);
    oscLayout->addLayout(oscLine);
    oscLayout->addWidget(pLabelOscAllowedError);

    auto *mtcLine = new QHBoxLayout(pGroupMtc);
    mtcLine->addWidget(pCheckMtc);
    mtcLine->addWidget(pComboMtcOutput);
    auto *labelConnections = new QLabel(tr("Connect to:"));
    labelConnections->setBuddy(pEditMtcJack);
    mtcLine->addWidget(labelConnections);
    mtcLine->addWidget(pEditMtcJack, 1);
    // Both edits share the line. showMtcConnections() keeps one of them hidden, and a hidden
    // widget takes no room in a layout, so the visible one gets all the remaining width.
    mtcLine->addWidget(pEditMtcAlsa, 1);

    auto *ltcColumn = new QVBoxLayout(pGroupLtc);
    auto *ltcLine = new QHBoxLayout;
    ltcColumn->addLayout(ltcLine);
    ltcColumn->addWidget(pLabelLtcConnectedTo);
    ltcLine->addWidget(pCheckLtc);
    auto *labelLevel = new QLabel(tr("Level:"));
    labelLevel->setBuddy(pSpinLtcLevel);
    ltcLine->addWidget(labelLevel);
    ltcLine->addWidget(pSpinLtcLevel);
    auto *labelRise = new QLabel(tr("Rise time:"));
    labelRise->setBuddy(pSpinLtcRiseTime);
    ltcLine->addWidget(labelRise);
    ltcLine->addWidget(pSpinLtcRiseTime);
    auto *labelLtcConnections = new QLabel(tr("Connect to:"));
    labelLtcConnections->setBuddy(pEditLtcJack);
    ltcLine->addWidget(labelLtcConnections);
    ltcLine->addWidget(pEditLtcJack, 1);

    auto *layoutLine = new QHBoxLayout;
    layoutLine->addWidget(pSpinCountOfPlaces);
    auto *labelCount = new QLabel(tr("Count of Places"));
    labelCount->setBuddy(pSpinCountOfPlaces);
    layoutLine->addWidget(labelCount);
    layoutLine->addStretch();
    layoutLine->addWidget(pSpinPlacesPerLine);
    auto *labelPerLine = new QLabel(tr("Places per Line"));
    labelPerLine->setBuddy(pSpinPlacesPerLine);
    layoutLine->addWidget(labelPerLine);
    layoutLine->addStretch();
    auto *labelFrameFormat = new QLabel(tr("Frame rate at start:"));
    labelFrameFormat->setBuddy(pComboFrameFormat);
    layoutLine->addWidget(labelFrameFormat);
    layoutLine->addWidget(pComboFrameFormat);
    auto *labelStartSource = new QLabel(tr("Source at start:"));
    labelStartSource->setBuddy(pComboStartSource);
    layoutLine->addWidget(labelStartSource);
    layoutLine->addWidget(pComboStartSource);
    auto *placesLayout = new QVBoxLayout(pGroupPlaces);
    placesLayout->addLayout(layoutLine);
    placesLayout->addWidget(pSettingsPlaces);

    auto *playlistLayout = new QVBoxLayout(pGroupPlaylist);
    playlistLayout->addWidget(pSettingsPlaylist);

    pSplitter = new QSplitter(Qt::Vertical);
    pSplitter->addWidget(pGroupPlaces);
    pSplitter->addWidget(pGroupPlaylist);
    pSplitter->setChildrenCollapsible(false);

    auto *buttonLine = new QHBoxLayout;
    buttonLine->addWidget(pButtonExport);
    buttonLine->addWidget(pButtonImport);
    buttonLine->addWidget(pLabelStatus, 1);
    buttonLine->addWidget(pButtonOk);
    buttonLine->addWidget(pButtonDefault);
    buttonLine->addWidget(pButtonCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pGroupArtnet);
    layout->addWidget(pGroupOsc);
    layout->addWidget(pGroupMtc);
    layout->addWidget(pGroupLtc);
    layout->addWidget(pSplitter, 1);
    layout->addLayout(buttonLine);
}

void Settings::showStatus(const QString &sText)
{
    pLabelStatus->setText(sText);
    pLabelStatus->setToolTip(sText);
}

// Reads the controls of the protocol groups back into the working copy, whichever of them changed,
// so one slot serves them all. The live struct stays untouched until OK. Unreadable lists are
// copied as well: the two checks merely mark them here, and slotPressOk() is what refuses them.
void Settings::slotChanged()
{
    pSettingStructCopy->bDmxInEnabled = pCheckDmx->isChecked() ? 1 : 0;
    pSettingStructCopy->iDmxInUniverse = pSpinUniverse->value();
    pSettingStructCopy->bArtnetProtocolOn = pCheckArtnet->isChecked() ? 1 : 0;
    const QVariant address = pComboInterface->currentData();
    // Invalid for an empty box, as without a node, and for the item of an interface not found: the
    // stored name is then kept.
    if (address.isValid())
        pSettingStructCopy->sArtnetInterfaceName = QHostAddress(address.toUInt()).toString();
    pSettingStructCopy->stArtnetTargets.bTargetsOn = pRadioTargets->isChecked();
    pSettingStructCopy->stArtnetTargets.sTargets = pEditTargets->text().trimmed();
    pSettingStructCopy->stOsc.bOscEnabled = pCheckOsc->isChecked();
    pSettingStructCopy->stOsc.iOscPort = pSpinOscPort->value();
    pSettingStructCopy->stOsc.sOscAllowed = pEditOscAllowed->text().trimmed();
    checkArtnetTargets();
    checkOscAllowed();
    pSettingStructCopy->stMtc.bMtcEnabled = pCheckMtc->isChecked();
    pSettingStructCopy->stMtc.output = MtcOutputKind(pComboMtcOutput->currentData().toInt());
    pSettingStructCopy->stMtc.sMtcJackConnections = pEditMtcJack->text().trimmed();
    pSettingStructCopy->stMtc.sMtcAlsaDestinations = pEditMtcAlsa->text().trimmed();
    showMtcConnections();
    pSettingStructCopy->stLtc.bLtcEnabled = pCheckLtc->isChecked();
    pSettingStructCopy->stLtc.dLtcLevelDbfs = pSpinLtcLevel->value();
    pSettingStructCopy->stLtc.dLtcRiseTimeMicros = pSpinLtcRiseTime->value();
    pSettingStructCopy->stLtc.sLtcJackConnections = pEditLtcJack->text().trimmed();
}

// Goes from what can refuse to what changes something: both lists and the question about a changed
// store come first, and a return there leaves the live struct and the store as they were. Then the
// place layout, the settings and the playlist are handed on, and valueChanged() is emitted last,
// so its receivers find the new values in the live struct.
void Settings::slotPressOk()
{
    // A list that cannot be read must never reach the listener, which would
    // then obey this computer only while the user believes otherwise.
    if (!checkOscAllowed()) {
        pEditOscAllowed->setFocus();
        pEditOscAllowed->selectAll();
        return;
    }
    // Nor a target list the node could not read: time code would go to
    // broadcast while the user believes otherwise.
    if (!checkArtnetTargets()) {
        pEditTargets->setFocus();
        pEditTargets->selectAll();
        return;
    }
    // With equal digests the question is skipped. Declining it returns without a signal, so the
    // edits stay in the window and OK can be pressed again.
    if (StoredConfigurationDigest() != baStoredWhenOpened && !confirmOverwriteStoredChanges(this))
        return;
    if (pSpinCountOfPlaces->value() != iCountOfPlaces || pSpinPlacesPerLine->value() != iPlacesPerLine) {
        const QMessageBox::StandardButton answer = QMessageBox::information(
            nullptr, tr("Restart %1").arg(sProgramName),
            tr("You must restart %1, before changed count of places or places per line").arg(sProgramName),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Ok) {
            // Written to the store at once, not through the live struct; iCountOfPlaces itself is
            // not changed here, so this run keeps its layout. A failed write is reported, and the
            // rest of OK still goes through.
            const StoreWriteOutcome stored =
                WritePlacesLayout(pSpinCountOfPlaces->value(), pSpinPlacesPerLine->value());
            if (!stored.bWritten)
                QMessageBox::warning(this, sProgramName, StoreWriteMessage(stored), QMessageBox::Ok);
        } else {
            // Cancel takes back only the two layout numbers. The other settings are still applied
            // below.
            pSpinCountOfPlaces->setValue(iCountOfPlaces);
            pSpinPlacesPerLine->setValue(iPlacesPerLine);
        }
    }
    // The arguments are target, then source: the reverse of the constructor's call, and the step
    // by which the edits reach the live struct.
    CopySettingStruct(pSettingStruct, pSettingStructCopy);
    // The playlist table keeps its edits outside the working copy, so they need a step of their
    // own, skipped when nothing changed.
    if (pSettingsPlaylist->isTableChanged())
        pSettingsPlaylist->applyTable();
    emit valueChanged();
}

// A no leaves everything as it is. After a yes only the working copy is reset here; the live
// struct is passed for the question, and the receiver of valueChangedToDefault() has to do the
// rest.
void Settings::slotPressDefault()
{
    if (!confirmRestoreDefaults(this, *pSettingStruct))
        return;
    // The main window's handler empties the store, for this and for New Settings.
    SetDefaultSettingStruct(pSettingStructCopy);
    emit valueChangedToDefault();
}

// The live struct needs no restoring, since the edits went into the working copy. The window does
// not close itself here; that is up to the receiver of the signal.
void Settings::slotPressCancel()
{
    emit valueChangedCancel();
}

void Settings::slotExportSettings()
{
    emit signalExportSettings();
}

void Settings::slotImportSettings()
{
    emit signalImportSettings();
}

// Closing the window itself has a signal of its own, so the receiver can tell it from the Cancel
// button. With a direct connection the receiver runs before the event is accepted.
void Settings::closeEvent(QCloseEvent *event)
{
    emit valueChangedCancelByClose();
    event->accept();
}

// Gets the keys the focused child did not use. Escape acts as Cancel. Return and Enter act as OK
// unless a button has the focus: with the focus on Import, Return presses Import.
void Settings::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        slotPressCancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a focused button presses that button, not OK.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->animateClick();
        else
            slotPressOk();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
