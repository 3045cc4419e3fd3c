#pragma once

#include "app/core/DmxRemoteControl.h"
#include "artnet/ArtnetNode.h"
#include "base/TimeCode.h"
#include "config/ArtnetTargets.h"
#include "config/SettingsStoreWrite.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QObject>
#include <QThread>

#include <memory>
#include <optional>

class JackSession;
class LinearTimeCode;
class MidiTimeCode;
class OscListener;
class Playlist;
struct OscCommand;
class TimecodeCalculator;
class TimeCodeHandOver;
struct CommandLineStruct;
struct SettingStruct;
struct SettingStructItem;

// Stand-ins for the machine's network: the interfaces the node discovers and
// a sink that takes its datagrams instead of a UDP socket.
struct NetworkSeam
{
    QList<ArtnetInterfaceSource> interfaceSources;
    artnet::DatagramSink datagramSink;
};

struct GeneratorCoreOptions
{
    bool bVerbose = false;
    // The playlist's on/off for this run; unset, the stored flag holds.
    std::optional<bool> playlistOn;
    // Unset: the machine's interfaces and a real socket.
    std::optional<NetworkSeam> network;
    // The JACK server MIDI time code and LTC go to; empty: the default one.
    QString sJackServer;
    // Log what the network does to the Art-Net output also without verbose
    // (a service's log): other time code sources, targets that do not answer.
    bool bLogNetworkReports = false;
    // The start options' interface and time code targets, for this run
    // (see interfaceOption() and targetsOption()).
    std::optional<QString> artnetInterface;
    std::optional<ArtnetTargetSettingStruct> artnetTargets;
    // The start options' OSC remote control, for this run: on or off, port
    // and allowed senders (see oscPortOption() and oscAllowedOption()).
    std::optional<bool> oscOn;
    std::optional<int> oscPort;
    std::optional<QString> oscAllowed;

    static GeneratorCoreOptions fromCommandLine(const CommandLineStruct &stCommandLine);
};

// The time code generator without a window: owns the live configuration,
// the Art-Net node, the calculator and the playlist with their threads, and
// every connection between them. Front ends (the main window, a headless
// runner, remote controls) give commands through its slots and mirror the
// state from its signals. Lives in the main thread.
class GeneratorCore : public QObject
{
    Q_OBJECT
public:
    // Reads the configuration from the settings store; the place layout must
    // be settled before.
    explicit GeneratorCore(GeneratorCoreOptions options = {}, QObject *parent = nullptr);
    ~GeneratorCore() override;

    // Creates and wires node, calculator, playlist and OSC listener, each in
    // a thread of its own. The calculator starts paused and reset. False
    // when a thread could not be started: then startError() says which, and
    // the workers already started are asked to stop.
    bool start();
    QString startError() const { return sStartError; }
    // Asks every worker to end in its own thread (WorkerThreads::waitForAll
    // waits for them); later commands do nothing.
    void stop();
    // Frame format, place and Art-Net on/off of the start options; without
    // a place among them, the configuration's source at start.
    void applyStartOptions(const CommandLineStruct &stCommandLine);

    // The live configuration. Edit it, then applyConfiguration().
    SettingStruct *settingStruct() const { return pSettingStruct; }
    // Entries and on/off flag, safe from the GUI thread; null unless running.
    Playlist *playlist() const { return pPlaylist; }
    // For the interface list of the settings; null unless running.
    artnet *node() const { return pArtnet; }
    // Lives in a thread of its own; null unless running.
    OscListener *oscListener() const { return pOscListener; }
    // Why the OSC listener could not take its port at the last start or
    // configuration; empty while it listens or is switched off.
    QString oscError() const { return sOscError; }
    // The chosen Art-Net network while it is gone, else empty.
    QString artnetNetworkGone() const;
    // Why MIDI time code does not go out as the configuration asks; empty
    // while it does or while it is off.
    QString mtcProblem(bool bTranslated = true) const;
    // Null unless running.
    MidiTimeCode *midiTimeCode() const { return pMidiTimeCode; }
    // Why LTC does not go out as the configuration asks; empty while it
    // does or while it is off.
    QString ltcProblem(bool bTranslated = true) const;
    // Null unless running.
    LinearTimeCode *linearTimeCode() const { return pLinearTimeCode; }
    JackSession *jackSession() const { return pJackSession; }
    // Why the configured time code targets cannot be used (time code then
    // goes to broadcast); empty when they can, or when it broadcasts anyway.
    QString artnetTargetsError() const { return sArtnetTargetsError; }

    // Stores the configuration and the playlist in one step, after the
    // change first makes its own (emptying the store, a folder), then
    // reconfigures the node, the OSC listener, MIDI time code and LTC. The running
    // show takes the configuration even when the store could not: the
    // outcome says so.
    StoreWriteOutcome applyConfiguration(const StoreChange &first = {});
    // Hands the node universe, send interface, time code on/off and DMX
    // input state of the configuration, without storing anything.
    void reconfigureNode();
    // Configuration back to its defaults but for the Art-Net interface,
    // playlist off and empty; not stored.
    void restoreDefaults();

    // The frame rate the show starts at ("FrameFormat"): as read at start
    // until the configuration changes it. Front ends write it back at exit
    // (writeBackFrameFormat()); the running rate (frameFormat()) is never
    // stored. A configuration applied with another rate at start sets the
    // running rate to it too, as the rate buttons do; one with the same
    // leaves the running rate.
    int storedFrameFormat() const;
    // Stores storedFrameFormat() at exit, in one step with the check that
    // the store still holds the configuration this run read or stored last:
    // another program (a second instance, an import at its start) may have
    // stored another show since, whose rate this is not. A write that fails
    // or is left out is said on standard error, and the outcome returned.
    StoreWriteOutcome writeBackFrameFormat();
    // The state as the calculator last confirmed it.
    bool isPaused() const { return bPause; }
    // A place or system time goes on the wire (frozen counts: it goes on
    // at a button); quitting now would stop the show.
    bool isTimeCodeRunning() const;
    bool isFrozen() const { return bFreeze; }
    int selectedPlace() const { return iSelectedPlace; }
    int frameFormat() const { return iFrameFormat; }
    // The value shown last; none after a reset.
    std::optional<TimeCode> currentTimeCode() const { return lastTimeCode; }

public slots:
    // PlaceCode::SystemTime or 0 .. iCountOfPlaces - 1; anything else does
    // nothing. A place that cannot run (see PlaceCheck.h) is refused with
    // signalPlaceRefused and the running code goes on.
    void selectPlace(int iPlace);
    // A playlist code: system time, exit, or place 1 .. iCountOfPlaces.
    void activatePlaylistItem(int iPlace);
    void togglePlayPause();
    void setPaused(bool bPauseOn);
    // Leaves system time and the place and counts on from this code, as a
    // place start does.
    void gotoTimeCode(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame);
    void toggleFreeze();
    void resetTime();
    // 0 .. 3 (TimeCodeFormat); anything else does nothing.
    void setFrameFormat(int iFormat);
    void setPlaylistEnabled(bool bOn);
    void togglePlaylist();
    void performDmxCommand(const DmxRemoteControl::Command &command);
    void performOscCommand(const OscCommand &stCommand);
    // Freeze on or off, whatever it was.
    void setFrozen(bool bFreezeOn);
    // One remote-control check, about once per frame.
    void checkDmxIn();

signals:
    // To the calculator: a heap copy of the place (ownership passes) or
    // system time (null record).
    void signalClickedFile(SettingStructItem *stSettingItem, int iFileNumber);

    // State for the front ends, in the calculator's words.
    void signalSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame, quint8 Type);
    void signalChangedPlayPause(bool bPause, bool bFreeze);
    void signalChangedFreeze(bool bPause, bool bFreeze);
    void signalChangedFile(int iFileNumber);
    void signalChangedTimeReset();
    void signalChangedFrameFormat(int iFrameFormat);
    // A selection of place iFileNumber (0-based) was refused: its codes
    // cannot run (placeProblem()).
    void signalPlaceRefused(int iFileNumber);
    // The running place passed its end code (the pause is reported apart).
    void signalEndCodeReached(int iFileNumber);
    // A place ended with "exit at end", or the playlist's exit entry.
    void signalClose();
    // The node's UDP port: held by another program (false) or open again.
    void signalArtnetPortOpen(bool bOpen);
    // Another time code source, on the network or on this computer: when it
    // appears, then its value at most once a second, and when it goes.
    void signalForeignTimeCode(QString sSender, TimeCode value);
    void signalForeignTimeCodeGone(QString sSender);
    // The Art-Net time code targets that do not answer on the network, after
    // every change (none: every one answers).
    void signalArtnetTargetsNotAnswering(QStringList targets);
    // The chosen Art-Net network (address and interface) is gone, or back.
    void signalArtnetNetworkGone(bool bGone, QString sNetwork);
    // After every start or change of the OSC listener: oscError(), empty
    // while it listens or is switched off.
    void signalOscError(QString sError);
    // After every change of mtcProblem().
    void signalMtcProblem(QString sProblem);
    // After every change of ltcProblem().
    void signalLtcProblem(QString sProblem);
    // After every start or change of the node: artnetTargetsError().
    void signalArtnetTargetsError(QString sError);

private:
    bool createArtnet();
    bool createCalculator();
    bool createPlaylist();
    bool createOscListener();
    void createMidiTimeCode();
    void applyMtcSettings();
    void applyLtcSettings();
    bool startThread(QThread *thread, QThread::Priority priority, const char *pName);
    void answerOscStateAfterCommands(const QHostAddress &address, quint16 iPort);
    void applyOscSettings();
    void followOscListening(bool bListening);
    void followDmxInSwitch();
    void applyArtnetTargets();
    void deliverHandedOverValues();
    // Keeps what runs now in the store while the configuration starts the
    // next run with it.
    void recordRunningSource();
    void connectTimecodeToArtnet();
    void disconnectTimecodeFromArtnet();

    const GeneratorCoreOptions options;
    SettingStruct *pSettingStruct = nullptr;
    artnet *pArtnet = nullptr;
    TimecodeCalculator *pCalculator = nullptr;
    Playlist *pPlaylist = nullptr;
    OscListener *pOscListener = nullptr;
    MidiTimeCode *pMidiTimeCode = nullptr;
    LinearTimeCode *pLinearTimeCode = nullptr;
    JackSession *pJackSession = nullptr;
    // Shows the calculator's values in this thread; see TimeCodeHandOver.
    std::unique_ptr<TimeCodeHandOver> pHandOver;
    QMetaObject::Connection dmxCheckToHandOver;
    QMetaObject::Connection timeCodeToOsc;
    // The last value sent, for a listener switched on later.
    std::optional<TimeCode> lastTimeCode;
    QString sOscError;
    QString sArtnetTargetsError;
    QString sStartError;
    // The configuration the store held when this run read it or stored it
    // last (StoredConfigurationDigest); empty after a failed store.
    QByteArray baStoredDigest;
    int iFrameFormat = 0;
    // The rate at start as last applied, to tell when it changes.
    int iAppliedStartFormat = 0;
    bool bPause = true;
    bool bFreeze = false;
    int iSelectedPlace;
    int iDmxLastChannel = -1;
    // What ran when the last run ended, as the store kept it.
    int iRunningAtStart;
    // What recordRunningSource() last stored.
    std::optional<int> recordedRunning;
};
