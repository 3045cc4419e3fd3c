/*
 * Builds the working parts of a run, joins them and passes commands and reports between them.
 * Art-Net node, calculator, playlist and OSC listener get a thread each; the settings record is
 * shared by the methods here. Commands from front ends, playlist, DMX and OSC end in the same few
 * methods, which queue the work into the calculator's thread. Its reports come back to this
 * object, which first delivers the values handed over, then updates its own copy of the state and
 * emits its own signal. start() has to come before commands can act, and stop() takes the parts
 * down, users before what they use.
 */
#include "app/core/GeneratorCore.h"

#include "app/core/CommandLine.h"
#include "app/core/JackSession.h"
#include "app/core/LinearTimeCode.h"
#include "app/core/MidiTimeCode.h"
#include "app/core/NodeIdentity.h"
#include "app/core/WorkerThreads.h"
#include "base/PlaceCode.h"
#include "config/PlaceCheck.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsKeys.h"
#include "config/SettingsStore.h"
#include "config/StoredConfiguration.h"
#include "osc/OscListener.h"
#include "playlist/Playlist.h"
#include "timecode/FrameEventDispatcher.h"
#include "timecode/TimeCodeHandOver.h"
#include "timecode/TimecodeCalculator.h"

// An option that was not given stays empty here, and the constructor then leaves the stored
// setting as it is. That is why the "has" flags decide first: without them a plain false would
// switch the playlist or OSC off.
GeneratorCoreOptions GeneratorCoreOptions::fromCommandLine(const CommandLineStruct &stCommandLine)
{
    GeneratorCoreOptions options;
    options.bVerbose = stCommandLine.bHasVerbose && stCommandLine.bVerbose;
    if (stCommandLine.bHasPlaylist)
        options.playlistOn = stCommandLine.bPlaylistOn;
    options.artnetInterface = interfaceOption(stCommandLine);
    options.artnetTargets = targetsOption(stCommandLine);
    if (stCommandLine.bHasOsc)
        options.oscOn = stCommandLine.bOscOn;
    options.oscPort = oscPortOption(stCommandLine);
    options.oscAllowed = oscAllowedOption(stCommandLine);
    return options;
}

GeneratorCore::GeneratorCore(GeneratorCoreOptions options, QObject *parent)
    : QObject(parent), options(std::move(options)), iSelectedPlace(PlaceCode::None),
      iRunningAtStart(PlaceCode::None)
{
    pSettingStruct = CreateSettingStruct();
    // Defaults go in before the store is read, so whatever the read leaves alone still has a
    // usable value.
    SetDefaultSettingStruct(pSettingStruct);
    {
        const SettingsStore store;
        ReadSettingStruct(store, pSettingStruct);
        // Taken from the same store object as the settings just read; writeBackFrameFormat() later
        // hands it over as the state it may write on.
        baStoredDigest = StoredConfigurationDigest(store);
        // Read this early because recordRunningSource() may write over it as soon as the
        // calculator reports its first reset. applyStartOptions() needs the value of the previous
        // run.
        iRunningAtStart = ReadRunningSource(store);
    }
    // For this run; the store keeps its own until the settings are applied.
    if (this->options.artnetInterface)
        pSettingStruct->sArtnetInterfaceName = *this->options.artnetInterface;
    if (this->options.artnetTargets) {
        pSettingStruct->stArtnetTargets.bTargetsOn = this->options.artnetTargets->bTargetsOn;
        // With "targets broadcast" the given text is empty, and copying it would wipe the stored
        // list. Only the switch is taken over then.
        if (this->options.artnetTargets->bTargetsOn)
            pSettingStruct->stArtnetTargets.sTargets = this->options.artnetTargets->sTargets;
    }
    OscSettingStruct &stOsc = pSettingStruct->stOsc;
    stOsc.bOscEnabled = this->options.oscOn.value_or(stOsc.bOscEnabled);
    stOsc.iOscPort = this->options.oscPort.value_or(stOsc.iOscPort);
    stOsc.sOscAllowed = this->options.oscAllowed.value_or(stOsc.sOscAllowed);
    // A stored value outside the four types leaves the calculator's own.
    iFrameFormat = isValidTimeCodeFormat(pSettingStruct->iFrameFormat) ? pSettingStruct->iFrameFormat : int(Fps24);
    // Keeps the stored value even when it is none of the four types. applyConfiguration() compares
    // with it, so a format chosen during the run by remote control survives an apply that leaves
    // the start format unchanged.
    iAppliedStartFormat = pSettingStruct->iFrameFormat;
}

GeneratorCore::~GeneratorCore()
{
    // The threads have to be gone before the settings record is freed, since the callbacks they
    // lead to still read it.
    stop();
    DeleteSettingStruct(pSettingStruct);
}

int GeneratorCore::storedFrameFormat() const
{
    return pSettingStruct->iFrameFormat;
}

// Writes the one key for the frame format and leaves the rest of the store alone. The value is the
// start format of the settings, not iFrameFormat, which may have been changed for this run only.
StoreWriteOutcome GeneratorCore::writeBackFrameFormat()
{
    const int iFormat = storedFrameFormat();
    StoreWriteRules rules;
    rules.onlyOver = baStoredDigest;
    const StoreWriteOutcome outcome = WriteSettingsStore(
        [iFormat](QSettings &store) { store.setValue(QLatin1String(SettingsKey::FrameFormat), iFormat); }, rules);
    ReportStoreWrite(outcome);
    return outcome;
}

// A call while the parts exist builds nothing and only tells whether the start went well. The
// order matters: the calculator takes the outputs of Art-Net, MIDI time code and LTC as sinks, so
// these have to exist before it. After a failure stop() removes what was already made but keeps
// sStartError for the caller, and a later call can try again.
bool GeneratorCore::start()
{
    if (pArtnet || pCalculator || pPlaylist)
        return sStartError.isEmpty();
    sStartError.clear();
    if (createArtnet()) {
        createMidiTimeCode();
        if (createCalculator() && createPlaylist() && createOscListener())
            return true;
    }
    stop();
    return false;
}

// On failure the worker is deleted together with its thread, so each caller has to clear its own
// pointer afterwards; otherwise stop() would work on a freed object. The reason is kept in
// sStartError, with the thread's name in front.
bool GeneratorCore::startThread(QThread *thread, QThread::Priority priority, const char *pName)
{
    QString sReason;
    if (WorkerThreads::start(thread, priority, &sReason))
        return true;
    sStartError = QStringLiteral("the %1 thread could not be started (%2)").arg(QLatin1String(pName), sReason);
    return false;
}

void GeneratorCore::stop()
{
    // Cuts the time code connection while the listener still exists, and clears the handle so that
    // a later start connects again.
    followOscListening(false);
    WorkerThreads::stop(pOscListener);
    pOscListener = nullptr;
    WorkerThreads::stop(pPlaylist);
    pPlaylist = nullptr;
    // The sender is closed before the calculator ends, so frames it still produces on its way out
    // are not sent. The node itself has to outlive the calculator, which calls the sender from its
    // own thread.
    disconnectTimecodeFromArtnet();
    WorkerThreads::stop(pCalculator);
    pCalculator = nullptr;
    // The connection went with the calculator. An empty handle makes followDmxInSwitch() connect
    // again after a new start.
    dmxCheckToHandOver = {};
    // A value the calculator hands over while it ends goes nowhere.
    pHandOver.reset();
    WorkerThreads::stop(static_cast<QObject *>(pArtnet));
    pArtnet = nullptr;
    // Its outputs stop sending; the sink the calculator may still hold
    // sends nowhere.
    delete pMidiTimeCode;
    pMidiTimeCode = nullptr;
    delete pLinearTimeCode;
    pLinearTimeCode = nullptr;
    // After its users: they leave it before they go.
    delete pJackSession;
    pJackSession = nullptr;
}

// Runs before the calculator is created, because createCalculator() takes the sinks of both
// outputs without testing the pointers. Both outputs hold a reference to the session, so it is
// made first and deleted last.
void GeneratorCore::createMidiTimeCode()
{
    // One JACK client for MIDI time code and LTC.
    pJackSession = new JackSession(options.sJackServer);
    pMidiTimeCode = new MidiTimeCode(*pJackSession);
    connect(pMidiTimeCode, &MidiTimeCode::signalProblem, this, &GeneratorCore::signalMtcProblem);
    pLinearTimeCode = new LinearTimeCode(*pJackSession);
    connect(pLinearTimeCode, &LinearTimeCode::signalProblem, this, &GeneratorCore::signalLtcProblem);
    // Only after the signals are connected, so a problem met while the settings are applied
    // already reaches the front ends.
    applyMtcSettings();
    applyLtcSettings();
}

void GeneratorCore::applyLtcSettings()
{
    if (pLinearTimeCode)
        pLinearTimeCode->apply(pSettingStruct->stLtc);
}

QString GeneratorCore::ltcProblem(bool bTranslated) const
{
    return pLinearTimeCode ? pLinearTimeCode->problem(bTranslated) : QString();
}

void GeneratorCore::applyMtcSettings()
{
    if (pMidiTimeCode)
        pMidiTimeCode->apply(pSettingStruct->stMtc);
}

QString GeneratorCore::mtcProblem(bool bTranslated) const
{
    return pMidiTimeCode ? pMidiTimeCode->problem(bTranslated) : QString();
}

QString GeneratorCore::artnetNetworkGone() const
{
    return pArtnet ? pArtnet->goneNetwork() : QString();
}

// Identity, universe, interface and targets are all set before the thread starts, while nothing
// else uses the node. The signals are connected first too, so that none is lost. When
// options.network is given, its interface sources and datagram sink are used in place of the
// node's own.
bool GeneratorCore::createArtnet()
{
    pArtnet = options.network
                  ? new artnet(options.bVerbose, options.network->interfaceSources, options.network->datagramSink)
                  : new artnet(options.bVerbose);
    applyNodeIdentity(*pArtnet);
    pArtnet->bLogNetworkReports = options.bLogNetworkReports;
    connect(pArtnet, &artnet::signalPortOpen, this, &GeneratorCore::signalArtnetPortOpen);
    connect(pArtnet, &artnet::signalForeignTimeCode, this, &GeneratorCore::signalForeignTimeCode);
    connect(pArtnet, &artnet::signalForeignTimeCodeGone, this, &GeneratorCore::signalForeignTimeCodeGone);
    connect(pArtnet, &artnet::signalTargetsNotAnswering, this, &GeneratorCore::signalArtnetTargetsNotAnswering);
    connect(pArtnet, &artnet::signalNetworkGone, this, &GeneratorCore::signalArtnetNetworkGone);
    pArtnet->setDmxInUniverse(uint(pSettingStruct->iDmxInUniverse - 1));
    pArtnet->setSendInterface(pSettingStruct->sArtnetInterfaceName);
    applyArtnetTargets();
    if (startThread(WorkerThreads::adopt(pArtnet, "artnet"), QThread::HighPriority, "Art-Net"))
        return true;
    pArtnet = nullptr; // deleted with its thread
    return false;
}

bool GeneratorCore::createCalculator()
{
    // The first callback receives each delivered value, the second a request for a DMX check; both
    // work on members of this object. The value is also kept in lastTimeCode, because
    // followOscListening() needs it for a listener that starts between two frames.
    pHandOver = std::make_unique<TimeCodeHandOver>(
        [this](const TimeCode &value) {
            lastTimeCode = value;
            emit signalSendTimecodeTimeOut(value.Hour, value.Minute, value.Seconds, value.Frame, value.Type);
        },
        [this] { checkDmxIn(); });
    pCalculator = new TimecodeCalculator(options.bVerbose);
    TimecodeCalculator *calculator = pCalculator;
    QThread *thread = WorkerThreads::adopt(calculator, "calculator");
    // Its own lean loop, unless asked for Qt's (to compare the two).
    if (qgetenv("KELVANE_CALCULATOR_LOOP") != "qt") {
        // The dispatcher has to be set before the thread starts. If create() returns null, the
        // thread simply keeps Qt's own loop.
        if (FrameEventDispatcher *dispatcher = FrameEventDispatcher::create())
            thread->setEventDispatcher(dispatcher);
    }
    // Paused and reset before the thread runs, and reset again as it starts,
    // so the first value counts from the moment the clock really ticks.
    connect(thread, &QThread::started, calculator, &TimecodeCalculator::slotChangedTimeReset);

    // Emitted in this thread but received in the calculator's, so the call is queued. The copy of
    // the place travels with it, and the calculator owns it from then on.
    connect(this, &GeneratorCore::signalClickedFile, calculator, &TimecodeCalculator::slotChangedFile);
    // Each of the calculator's reports first shows the values it handed over
    // before it, so the front ends see them in the calculator's order.
    connect(calculator, &TimecodeCalculator::signalChangedPlayPause, this, [this](bool bPauseNow, bool bFreezeNow) {
        deliverHandedOverValues();
        bPause = bPauseNow;
        bFreeze = bFreezeNow;
        emit signalChangedPlayPause(bPauseNow, bFreezeNow);
        recordRunningSource();
    });
    // Nothing is recorded here: isTimeCodeRunning() looks at the place and the pause, so a change
    // of freeze does not alter what counts as running.
    connect(calculator, &TimecodeCalculator::signalChangedFreeze, this, [this](bool bPauseNow, bool bFreezeNow) {
        deliverHandedOverValues();
        bPause = bPauseNow;
        bFreeze = bFreezeNow;
        emit signalChangedFreeze(bPauseNow, bFreezeNow);
    });
    connect(calculator, &TimecodeCalculator::signalChangedFile, this, [this](int iFileNumber) {
        deliverHandedOverValues();
        iSelectedPlace = iFileNumber;
        emit signalChangedFile(iFileNumber);
        recordRunningSource();
    });
    connect(calculator, &TimecodeCalculator::signalChangedTimeReset, this, [this] {
        deliverHandedOverValues();
        iSelectedPlace = PlaceCode::None;
        // Without this, an OSC listener switched on after a reset would be given the last value
        // from before it.
        lastTimeCode.reset();
        emit signalChangedTimeReset();
        recordRunningSource();
    });
    // The calculator's outputs, called in its thread the moment a frame
    // begins: the datagram first, then the hand-over to this thread.
    calculator->addSink(pArtnet->timeCodeSender());
    calculator->addSink(pHandOver->channel());
    // MIDI time code and LTC last: the datagram never waits for them.
    calculator->addSink(pMidiTimeCode->sink());
    calculator->addSink(pLinearTimeCode->sink());
    if (pSettingStruct->bArtnetProtocolOn)
        connectTimecodeToArtnet();
    // Needs both pCalculator and pHandOver, so it cannot move further up.
    followDmxInSwitch();
    connect(calculator, &TimecodeCalculator::signalClose, this, [this] {
        deliverHandedOverValues();
        emit signalClose();
    });
    connect(calculator, &TimecodeCalculator::signalEndCodeReached, this, [this](int iFileNumber) {
        deliverHandedOverValues();
        emit signalEndCodeReached(iFileNumber);
    });

    // Still in this thread: nothing else touches the calculator yet.
    calculator->slotChangedFrames(TimeCodeFormat(iFrameFormat));
    calculator->setPause(true);
    calculator->slotChangedTimeReset();
    // The hand-over made above is not released here on failure; start() then calls stop(), which
    // does that.
    if (startThread(thread, QThread::HighPriority, "calculator"))
        return true;
    pCalculator = nullptr; // deleted with its thread
    return false;
}

bool GeneratorCore::createPlaylist()
{
    pPlaylist = new Playlist(options.bVerbose);
    // Two values, because "not given" differs from "off": the first says whether the command line
    // decides, the second what it decides.
    pPlaylist->readSettings(options.playlistOn.has_value(), options.playlistOn.value_or(false));
    // Its start checks at once: an entry due at start does not wait.
    QThread *thread = WorkerThreads::adopt(pPlaylist, "playlist");
    // Connected before the thread starts, or an entry activated by the very first check would find
    // no receiver.
    connect(pPlaylist, &Playlist::signalActivatedItem, this, &GeneratorCore::activatePlaylistItem);
    if (startThread(thread, QThread::NormalPriority, "playlist"))
        return true;
    pPlaylist = nullptr; // deleted with its thread
    return false;
}

bool GeneratorCore::createOscListener()
{
    pOscListener = new OscListener(options.bVerbose, iCountOfPlaces);
    OscListener *listener = pOscListener;
    // The signal connected below reports later changes only, so the present format is handed over
    // directly. That is possible because the listener has no running thread yet.
    listener->slotChangedFrames(iFrameFormat);
    // The state in the order the front ends see it, through this thread;
    // the time code only while it listens (followOscListening()).
    connect(this, &GeneratorCore::signalChangedPlayPause, listener, &OscListener::slotChangedPlayPause);
    // Both signals carry the pause and the freeze state, so one slot can serve them.
    connect(this, &GeneratorCore::signalChangedFreeze, listener, &OscListener::slotChangedPlayPause);
    connect(this, &GeneratorCore::signalChangedFile, listener, &OscListener::slotChangedFile);
    connect(this, &GeneratorCore::signalChangedTimeReset, listener, &OscListener::slotChangedTimeReset);
    connect(this, &GeneratorCore::signalChangedFrameFormat, listener, &OscListener::slotChangedFrames);
    connect(listener, &OscListener::signalCommand, this, &GeneratorCore::performOscCommand);
    if (!startThread(WorkerThreads::adopt(listener, "osc"), QThread::NormalPriority, "OSC")) {
        pOscListener = nullptr; // deleted with its thread
        return false;
    }
    // Only now: the call below waits for the listener's thread.
    applyOscSettings();
    return true;
}

void GeneratorCore::applyOscSettings()
{
    if (!pOscListener)
        return;
    // A copy, since the listener works with it in another thread. The two results below can be
    // captured by reference only because this thread waits until the lambda has finished. The
    // listener's thread has to be running, or the wait would never end.
    const OscSettingStruct stSettings = pSettingStruct->stOsc;
    OscListener *listener = pOscListener;
    QString sError;
    bool bListening = false;
    // Waits for the answer, so a port that cannot be taken is known here.
    QMetaObject::invokeMethod(
        listener,
        [listener, stSettings, &sError, &bListening] {
            if (!listener->applySettings(stSettings))
                sError = listener->errorString();
            bListening = listener->isListening();
        },
        Qt::BlockingQueuedConnection);
    followOscListening(bListening);
    sOscError = sError;
    // Emitted with an empty text as well, so a front end can take back an earlier error once the
    // port is open.
    emit signalOscError(sOscError);
}

void GeneratorCore::followOscListening(bool bListening)
{
    // Every frame would wake the listener's thread for nothing while it is off.
    if (!bListening) {
        disconnect(timeCodeToOsc);
        timeCodeToOsc = {};
        return;
    }
    // A second connection would send each frame to the listener twice.
    if (timeCodeToOsc)
        return;
    // While the time code is paused there may be no new frame for a long time. The last known
    // value is queued first, so the listener can answer with it at once.
    if (lastTimeCode) {
        const TimeCode value = *lastTimeCode;
        QMetaObject::invokeMethod(pOscListener, [listener = pOscListener, value] {
            listener->slotSendTimecodeTimeOut(value.Hour, value.Minute, value.Seconds, value.Frame, value.Type);
        });
    }
    timeCodeToOsc = connect(this, &GeneratorCore::signalSendTimecodeTimeOut, pOscListener,
                            &OscListener::slotSendTimecodeTimeOut);
}

bool GeneratorCore::isTimeCodeRunning() const
{
    return iSelectedPlace != PlaceCode::None && !bPause;
}

// Called after each report of play, pause, place or reset, but writes only when the result differs
// from the last one written. If place 3 is paused, None is stored; when it plays again, 3 is
// stored; a second report of playing writes nothing.
void GeneratorCore::recordRunningSource()
{
    // Only while it is asked for: every place of a show would write the
    // store for nothing otherwise.
    if (pSettingStruct->startSource != StartSource::LastRunning)
        return;
    const int iRunning = isTimeCodeRunning() ? iSelectedPlace : int(PlaceCode::None);
    if (recordedRunning == iRunning)
        return;
    recordedRunning = iRunning;
    ReportStoreWrite(WriteSettingsStore([iRunning](QSettings &store) { WriteRunningSource(store, iRunning); }));
}

void GeneratorCore::deliverHandedOverValues()
{
    if (pHandOver) // a report may still arrive after stop()
        pHandOver->deliver();
}

void GeneratorCore::connectTimecodeToArtnet()
{
    // An enabled sender means the node was already opened for time code, so repeated calls do
    // nothing.
    if (!pCalculator || !pArtnet || pArtnet->timeCodeSender()->isEnabled())
        return;
    // Open first, then enable: the calculator's thread may send as soon as the sender is enabled.
    pArtnet->openForTimeCode();
    pArtnet->timeCodeSender()->setEnabled(true);
}

// Only the sender is closed. The calculator keeps it as a sink and goes on serving the other
// outputs without interruption.
void GeneratorCore::disconnectTimecodeFromArtnet()
{
    if (pArtnet)
        pArtnet->timeCodeSender()->setEnabled(false);
}

// Time code is held back while interface and targets change, so no frame goes out with half of the
// new settings. It is switched on again at the end only if the settings want it, which also makes
// this the way to apply a changed Art-Net switch.
void GeneratorCore::reconfigureNode()
{
    if (!pArtnet)
        return;
    disconnectTimecodeFromArtnet();
    // The configuration counts universes from 1, the wire from 0.
    pArtnet->setDmxInUniverse(uint(pSettingStruct->iDmxInUniverse - 1));
    pArtnet->setSendInterface(pSettingStruct->sArtnetInterfaceName);
    applyArtnetTargets();
    if (!pSettingStruct->bDmxInEnabled)
        pArtnet->disableDmxIn();
    followDmxInSwitch();
    if (pSettingStruct->bArtnetProtocolOn)
        connectTimecodeToArtnet();
}

void GeneratorCore::applyArtnetTargets()
{
    // A list that cannot be used (a hand-edited store) broadcasts, and says so.
    const ArtnetTargetListStruct stTargets = effectiveArtnetTargets(pSettingStruct->stArtnetTargets);
    pArtnet->setTimeCodeTargets(stTargets.isValid() ? stTargets.stAddresses : QList<QHostAddress>());
    sArtnetTargetsError = stTargets.isValid() ? QString() : stTargets.sError;
    // Also sent when the list is usable, with an empty text, so that an earlier message can be
    // cleared.
    emit signalArtnetTargetsError(sArtnetTargetsError);
}

void GeneratorCore::followDmxInSwitch()
{
    if (!pCalculator)
        return;
    // Without remote control the check has nothing to do. With it, the check
    // rides on the time code's hand-over instead of a wake of its own.
    if (!pSettingStruct->bDmxInEnabled) {
        disconnect(dmxCheckToHandOver);
        dmxCheckToHandOver = {};
    } else if (!dmxCheckToHandOver) {
        // The direct connection runs the lambda in the calculator's thread, where it only marks a
        // request; checkDmxIn() is called later, by the hand-over. The lambda holds the channel
        // itself rather than reaching through pHandOver, which stop() resets. Testing the handle
        // first keeps a repeated call from connecting twice.
        dmxCheckToHandOver = connect(
            pCalculator, &TimecodeCalculator::signalArtnetCheckDmxIn, pCalculator,
            [channel = pHandOver->channel()] { channel->requestCheck(); }, Qt::DirectConnection);
    }
}

// The caller's own change, the settings and the playlist go into the store in one write. The
// running parts take over the settings even when that write fails, and the outcome tells the
// caller about it. Start options placed in the settings record are stored here too.
StoreWriteOutcome GeneratorCore::applyConfiguration(const StoreChange &first)
{
    StoreWriteRules rules;
    rules.bDigest = true;
    const StoreWriteOutcome outcome = WriteSettingsStore(
        [this, &first](QSettings &store) {
            if (first)
                first(store);
            WriteSettingStruct(store, pSettingStruct);
            if (pPlaylist)
                pPlaylist->writeSettings(store);
        },
        rules);
    // After a failed write the old digest is dropped, since it can no longer be relied on to
    // describe the store.
    baStoredDigest = outcome.bWritten ? outcome.baDigest : QByteArray();
    reconfigureNode();
    applyOscSettings();
    applyMtcSettings();
    applyLtcSettings();
    // Compared with the last applied start format, not with the running one. If the start format
    // stays at 25 fps while a remote command has chosen 30, applying other settings keeps 30.
    if (pSettingStruct->iFrameFormat != iAppliedStartFormat) {
        iAppliedStartFormat = pSettingStruct->iFrameFormat;
        setFrameFormat(iAppliedStartFormat);
    }
    // Chosen just now: what runs is kept from now on.
    recordedRunning.reset();
    recordRunningSource();
    return outcome;
}

// Changes the settings record and the playlist in memory. Store, node and outputs keep their state
// until applyConfiguration() is called.
void GeneratorCore::restoreDefaults()
{
    if (pPlaylist)
        pPlaylist->bEnabled = false;
    // "All" would send time code into every network the computer has, the
    // office one included: the defaults keep the show's network.
    const QString sInterface = pSettingStruct->sArtnetInterfaceName;
    SetDefaultSettingStruct(pSettingStruct);
    pSettingStruct->sArtnetInterfaceName = sInterface;
    if (pPlaylist)
        pPlaylist->clearItems();
}

void GeneratorCore::applyStartOptions(const CommandLineStruct &stCommandLine)
{
    // The switch first: a place selected before it could send a frame.
    if (stCommandLine.bHasArtnet) {
        pSettingStruct->bArtnetProtocolOn = stCommandLine.bArtnetOn ? 1 : 0;
        reconfigureNode();
    }
    MtcSettingStruct &stMtc = pSettingStruct->stMtc;
    // The output is settled before the connections, because these go to the list of the output in
    // effect. "mtcalsa" with "mtcto 20:0" fills the ALSA destinations; without an output option
    // the stored output decides which list is replaced.
    if (stCommandLine.bHasMtcOutput)
        stMtc.output = stCommandLine.iMtcOutput == int(MtcOutputKind::Alsa) ? MtcOutputKind::Alsa : MtcOutputKind::Jack;
    if (stCommandLine.bHasMtc)
        stMtc.bMtcEnabled = stCommandLine.bMtcOn;
    if (stCommandLine.bHasMtcConnections)
        (stMtc.output == MtcOutputKind::Alsa ? stMtc.sMtcAlsaDestinations : stMtc.sMtcJackConnections) =
            stCommandLine.sMtcConnections;
    // Applied once after all three options, so the output is not opened with a mix of old and new
    // values.
    if (stCommandLine.bHasMtc || stCommandLine.bHasMtcOutput || stCommandLine.bHasMtcConnections)
        applyMtcSettings();
    LtcSettingStruct &stLtc = pSettingStruct->stLtc;
    if (stCommandLine.bHasLtc)
        stLtc.bLtcEnabled = stCommandLine.bLtcOn;
    if (stCommandLine.bHasLtcConnections)
        stLtc.sLtcJackConnections = stCommandLine.sLtcConnections;
    if (stCommandLine.bHasLtc || stCommandLine.bHasLtcConnections)
        applyLtcSettings();
    // Before the place: both calls are queued to the calculator in this order, so the place starts
    // in the wanted format. A place given on the command line goes before the start source of the
    // settings.
    if (stCommandLine.bHasFrameFormat)
        setFrameFormat(stCommandLine.iFrameFormat);
    if (stCommandLine.bHasPlace)
        selectPlace(stCommandLine.iPlace);
    else if (const int iStart = StartPlace(pSettingStruct->startSource, iRunningAtStart); iStart != PlaceCode::None)
        selectPlace(iStart);
}

void GeneratorCore::selectPlace(int iPlace)
{
    // The copy belongs to the calculator: without one nobody would free it.
    if (!pCalculator)
        return;
    if (iPlace == PlaceCode::SystemTime) {
        // System time has no stored place behind it, so there is no copy to pass on.
        emit signalClickedFile(nullptr, PlaceCode::SystemTime);
        return;
    }
    // Places count from 0 here: with 20 places, 0 to 19 are accepted and other numbers are ignored
    // without a signal.
    if (iPlace < 0 || iPlace >= iCountOfPlaces)
        return;
    // The smart pointer frees the copy if the place is refused below. release() gives it away only
    // at the moment the signal carries it to the calculator.
    auto stSettingItem = std::make_unique<SettingStructItem>();
    GetItem(stSettingItem.get(), iPlace, pSettingStruct);
    // It would stop at once on a stale value; the running code is worth more.
    if (placeProblem(*stSettingItem) != PlaceProblem::None) {
        emit signalPlaceRefused(iPlace);
        return;
    }
    emit signalClickedFile(stSettingItem.release(), iPlace);
}

// The playlist counts places from 1, so its entry 4 becomes selectPlace(3). Numbers outside 1 to
// the count of places, other than the two special codes, do nothing.
void GeneratorCore::activatePlaylistItem(int iPlace)
{
    if (iPlace == PlaceCode::SystemTime)
        selectPlace(PlaceCode::SystemTime);
    else if (iPlace == PlaceCode::Exit)
        emit signalClose();
    else if (iPlace >= 1 && iPlace <= iCountOfPlaces)
        selectPlace(iPlace - 1);
}

// Only asks for the change. bPause follows when the calculator reports back, so it still has the
// old value right after this call.
void GeneratorCore::togglePlayPause()
{
    if (pCalculator)
        QMetaObject::invokeMethod(pCalculator, &TimecodeCalculator::slotChangedPlayPause, Qt::QueuedConnection);
}

// Sets a definite state instead of switching over, so a repeated "play" does not pause the time
// code.
void GeneratorCore::setPaused(bool bPauseOn)
{
    if (!pCalculator)
        return;
    TimecodeCalculator *calculator = pCalculator;
    QMetaObject::invokeMethod(
        calculator, [calculator, bPauseOn] { calculator->setPause(bPauseOn); }, Qt::QueuedConnection);
}

void GeneratorCore::gotoTimeCode(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame)
{
    if (!pCalculator)
        return;
    TimecodeCalculator *calculator = pCalculator;
    QMetaObject::invokeMethod(
        calculator,
        [calculator, Hour, Minute, Seconds, Frame] { calculator->slotGotoTimeCode(Hour, Minute, Seconds, Frame); },
        Qt::QueuedConnection);
}

void GeneratorCore::toggleFreeze()
{
    if (pCalculator)
        QMetaObject::invokeMethod(pCalculator, &TimecodeCalculator::slotChangedFreeze, Qt::QueuedConnection);
}

void GeneratorCore::resetTime()
{
    if (pCalculator)
        QMetaObject::invokeMethod(pCalculator, &TimecodeCalculator::slotChangedTimeReset, Qt::QueuedConnection);
}

// The new format is known to this object and the front ends at once, while the calculator takes it
// over when its queue reaches the call. Values with the old type can therefore still arrive after
// the signal. The settings record is not touched, so the change lasts for this run only.
void GeneratorCore::setFrameFormat(int iFormat)
{
    if (!isValidTimeCodeFormat(iFormat) || !pCalculator)
        return;
    iFrameFormat = iFormat;
    TimecodeCalculator *calculator = pCalculator;
    QMetaObject::invokeMethod(
        calculator, [calculator, iFormat] { calculator->slotChangedFrames(TimeCodeFormat(iFormat)); },
        Qt::QueuedConnection);
    emit signalChangedFrameFormat(iFormat);
}

void GeneratorCore::setPlaylistEnabled(bool bOn)
{
    if (pPlaylist)
        pPlaylist->bEnabled = bOn;
}

void GeneratorCore::togglePlaylist()
{
    if (pPlaylist)
        pPlaylist->bEnabled = !pPlaylist->bEnabled;
}

void GeneratorCore::performDmxCommand(const DmxRemoteControl::Command &command)
{
    using DmxRemoteControl::Action;
    // Both place numbers fit selectPlace() without conversion: channel index 13 arrives as place
    // 3, and index 9 as PlaceCode::SystemTime.
    switch (command.action) {
    case Action::None: return;
    case Action::Frame24: setFrameFormat(Fps24); return;
    case Action::Frame25: setFrameFormat(Fps25); return;
    case Action::Frame30Drop: setFrameFormat(Fps30Drop); return;
    case Action::Frame30: setFrameFormat(Fps30); return;
    case Action::Reset: resetTime(); return;
    case Action::Freeze: toggleFreeze(); return;
    case Action::PlayPause: togglePlayPause(); return;
    case Action::SelectPlace: selectPlace(command.iPlace); return;
    }
}

void GeneratorCore::performOscCommand(const OscCommand &stCommand)
{
    // The actions that drive the calculator are queued in the order of the calls, so several
    // commands in a row take effect in that order. A state request goes through the same queue and
    // so describes the result of those before it.
    switch (stCommand.action) {
    case OscAction::None: return;
    case OscAction::State:
        answerOscStateAfterCommands(stCommand.replyAddress, quint16(stCommand.iReplyPort));
        return;
    case OscAction::Play: setPaused(false); return;
    case OscAction::Pause: setPaused(true); return;
    case OscAction::PlayPause: togglePlayPause(); return;
    case OscAction::Reset: resetTime(); return;
    case OscAction::Freeze: toggleFreeze(); return;
    case OscAction::FreezeOn: setFrozen(true); return;
    case OscAction::FreezeOff: setFrozen(false); return;
    case OscAction::FrameFormat: setFrameFormat(stCommand.iFrameFormat); return;
    case OscAction::SelectPlace: selectPlace(stCommand.iPlace); return;
    case OscAction::Goto:
        gotoTimeCode(stCommand.stTimeCode.Hour, stCommand.stTimeCode.Minute, stCommand.stTimeCode.Seconds,
                     stCommand.stTimeCode.Frame);
        return;
    }
}

void GeneratorCore::setFrozen(bool bFreezeOn)
{
    if (!pCalculator)
        return;
    TimecodeCalculator *calculator = pCalculator;
    // Decided in the calculator's thread, where the state is current.
    QMetaObject::invokeMethod(
        calculator,
        [calculator, bFreezeOn] {
            // The calculator is only asked to switch over, so the test keeps a repeated command
            // harmless. Two "freeze on" in a row tested against bFreeze here could both see false
            // and end up unfrozen.
            if (calculator->isFrozen() != bFreezeOn)
                calculator->slotChangedFreeze();
        },
        Qt::QueuedConnection);
}

// A state request that followed other commands in its datagram: it passes
// the calculator's queue behind them, and the answer goes out once their
// reports have reached the listener.
void GeneratorCore::answerOscStateAfterCommands(const QHostAddress &address, quint16 iPort)
{
    if (!pCalculator || !pOscListener)
        return;
    TimecodeCalculator *calculator = pCalculator;
    QMetaObject::invokeMethod(
        calculator,
        [this, calculator, address, iPort] {
            // The value the commands lead to, now rather than at the wake
            // they armed.
            calculator->slotSendTimecodeTimeOut();
            // Back through this object's thread, because the reports of the earlier commands were
            // queued to it before this call. When the lambda runs, they have already been passed
            // on to the listener, and the answer queues up behind them.
            QMetaObject::invokeMethod(
                this,
                [this, address, iPort] {
                    // Brings the value made just above to the listener before it answers; it may
                    // not have been delivered yet.
                    deliverHandedOverValues();
                    // Read again here rather than captured, since stop() may have removed the
                    // listener while the request was on its way.
                    if (OscListener *listener = pOscListener)
                        QMetaObject::invokeMethod(
                            listener, [listener, address, iPort] { listener->slotAnswerState(address, iPort); },
                            Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// Runs when the hand-over delivers a check request from the calculator. iDmxLastChannel is a
// member so that it lasts from one check to the next; with a local variable a held channel would
// fire at each check.
void GeneratorCore::checkDmxIn()
{
    if (!pArtnet)
        return;
    artnet *node = pArtnet;
    performDmxCommand(DmxRemoteControl::check(
        pSettingStruct->bDmxInEnabled != 0, iCountOfPlaces,
        [node](uchar *pBuffer, quint16 *piLength) { return node->getDmxIn(pBuffer, piLength); }, iDmxLastChannel));
}
