// The three worker threads: creation, wiring, reconfiguration and stop, and
// what the window does with the start options and the DMX input.
#include "app/Kelvane.h"

#include "config/PlacesLayout.h"
#include "playlist/Playlist.h"
#include "config/SettingStruct.h"
#include "timecode/TimecodeCalculator.h"
#include "app/Version.h"
#include "app/WorkerThreads.h"
#include "artnet/ArtnetNode.h"

#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

namespace {
// Each worker quits its thread straight from its destruction: quit() is
// thread-safe, and at shutdown the main event loop that a queued call would
// need has already ended.
QThread *newWorkerThread(const char *name)
{
    // The thread gets no parent. Each create function connects its finished signal to its own
    // deleteLater, so the object frees itself once its event loop has ended.
    auto *thread = new QThread;
    thread->setObjectName(QString::fromLatin1(name));
    WorkerThreads::track(thread);
    return thread;
}

// The five-argument form: to the configured broadcast address.
constexpr auto sendTimeCodeSlot()
{
    // Connecting and disconnecting must name the same overload. Both take it from here, so the
    // disconnect finds the connection that was made.
    return qOverload<quint8, quint8, quint8, quint8, quint8>(&artnet::slotSendTimeCode);
}
}

// The Art-Net node comes before the calculator: createCalculator calls connectTimecodeToArtnet,
// which returns without connecting while pArtnet is still null.
void Kelvane::createWorkers()
{
    createArtnet();
    createCalculator();
    createPlaylist();
}

// The node is set up completely in the calling thread and only then moved and started. It has no
// start slot; its thread just runs an event loop that delivers the queued calls.
void Kelvane::createArtnet()
{
    QThread *thread = newWorkerThread("artnet");
    pArtnet = new artnet(bVerbose);
    pArtnet->bShareAddress = true;
    pArtnet->iVersionHi = quint8(KelvaneVersion::Major);
    pArtnet->iVersionLo = quint8(KelvaneVersion::Minor);
    pArtnet->iOemHi = 12;
    pArtnet->iOemLo = 17;
    pArtnet->setNames(QStringLiteral("Kelvane"),
                      QStringLiteral("%1 %2 by ").arg(QString::fromLatin1(KelvaneVersion::ApplicationName),
                                                      KelvaneVersion::shortText())
                          + QString::fromLatin1(KelvaneVersion::WebAddress));
    pArtnet->setAnswerPoll(true);
    if (pSettingStruct) {
        // The setting counts universes from 1 and the node from 0, so 1 becomes 0. The setting
        // must be at least 1, because 0 would wrap to the largest uint.
        pArtnet->setDmxInUniverse(uint(pSettingStruct->iDmxInUniverse - 1));
        pArtnet->setSendInterface(pSettingStruct->sArtnetInterfaceName);
    }
    // The QThread object lives in the thread that created it, not in the one it runs. An automatic
    // connection would therefore be queued to the creating thread instead of running inside the
    // worker's destructor.
    connect(pArtnet, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    pArtnet->moveToThread(thread);
    thread->start(QThread::HighPriority);
}

// The connections carry the worker's whole life. The started signal resets and starts it; on the
// way out, stoped leads to deleteLater, destroyed to quit, and finished to the deletion of the
// thread object. Clicks in the window arrive as queued calls, because the calculator lives in
// another thread.
void Kelvane::createCalculator()
{
    QThread *thread = newWorkerThread("calculator");
    pCalculator = new TimecodeCalculator;
    pCalculator->moveToThread(thread);

    TimecodeCalculator *calculator = pCalculator;
    // Slots of one signal run in the order they were connected, so the time reset is done before
    // slotStart.
    connect(thread, &QThread::started, calculator, &TimecodeCalculator::slotChangedTimeReset); // 1
    connect(thread, &QThread::started, calculator, &TimecodeCalculator::slotStart);            // 2
    connect(calculator, &TimecodeCalculator::stoped, calculator, &QObject::deleteLater);        // 3
    connect(calculator, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);  // 4
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);                         // 5
    connect(pButtonPlayPause, &QPushButton::clicked, calculator, &TimecodeCalculator::slotChangedPlayPause); // 6
    connect(pButtonFreeze, &QPushButton::clicked, calculator, &TimecodeCalculator::slotChangedFreeze);       // 7
    connect(this, &Kelvane::signalClickedFile, calculator, &TimecodeCalculator::slotChangedFile);           // 8
    connect(pRadioButton24Fps, &QRadioButton::clicked, calculator, &TimecodeCalculator::slotChangedFrame24); // 9
    connect(pRadioButton25Fps, &QRadioButton::clicked, calculator, &TimecodeCalculator::slotChangedFrame25); // 10
    connect(pRadioButton30Fps, &QRadioButton::clicked, calculator, &TimecodeCalculator::slotChangedFrame30); // 11
    connect(pRadioButton30DropFps, &QRadioButton::clicked, calculator,
            &TimecodeCalculator::slotChangedFrame30Drop);                                             // 12
    connect(pButtonReset, &QPushButton::clicked, calculator, &TimecodeCalculator::slotChangedTimeReset); // 13
    connect(calculator, &TimecodeCalculator::signalChangedFreeze, this, &Kelvane::slotBlinkTimecode);    // 14
    connect(calculator, &TimecodeCalculator::signalChangedPlayPause, this, &Kelvane::slotBlinkTimecode); // 15
    connect(calculator, &TimecodeCalculator::signalChangedPlayPause, this, &Kelvane::slotChangedPlayPause); // 16
    connect(calculator, &TimecodeCalculator::signalChangedFile, this, &Kelvane::slotChangedFile);        // 17
    // This connection exists only while Art-Net output is on. reconfigureArtnet makes or removes
    // it when the setting changes later.
    if (pSettingStruct && pSettingStruct->bArtnetProtocolOn)
        connectTimecodeToArtnet();                                                                    // 18
    connect(calculator, &TimecodeCalculator::signalArtnetCheckDmxIn, this, &Kelvane::slotArtnetCheckDmxIn); // 19
    // The window has its own connection to the same signal, so it gets the time code even while
    // Art-Net output is off.
    connect(calculator, &TimecodeCalculator::signalSendTimecodeTimeOut, this,
            &Kelvane::slotSendTimecodeTimeOut);                                                       // 20
    connect(calculator, &TimecodeCalculator::signalChangedTimeReset, this, &Kelvane::slotChangedTimeReset); // 21
    connect(calculator, &TimecodeCalculator::signalClose, this, &QWidget::close);                        // 22

    // Still in this thread: nothing else touches the calculator yet.
    // A stored value outside the four types leaves the calculator's own.
    if (isValidTimeCodeFormat(iFrameFormat))
        calculator->slotChangedFrames(TimeCodeFormat(iFrameFormat));
    // Done before the thread starts, so the pause is already set when slotStart runs.
    if (bPause) {
        calculator->setPause(true);
        calculator->slotChangedTimeReset();
    }
    thread->start(QThread::HighPriority);
}

// The playlist reads its settings here, before its thread runs, so slotStart finds them loaded. It
// runs at normal priority, below the high priority of the node and the calculator.
void Kelvane::createPlaylist()
{
    QThread *thread = newWorkerThread("playlist");
    pPlaylist = new Playlist(bVerbose);
    pPlaylist->readSettings(stCommandLine.bHasPlaylist, stCommandLine.bPlaylistOn);
    connect(thread, &QThread::started, pPlaylist, &Playlist::slotStart);
    connect(thread, &QThread::started, pPlaylist, &Playlist::slotSendTimecodeTimeOut);
    connect(pPlaylist, &Playlist::stoped, pPlaylist, &QObject::deleteLater);
    connect(pPlaylist, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(pPlaylist, &Playlist::signalActivatedItem, this, &Kelvane::slotActivatedPlaylistItem);
    pPlaylist->moveToThread(thread);
    thread->start(QThread::NormalPriority);
}

// Safe to repeat: with Qt::UniqueConnection a second connect of the same pair is refused, so a
// time code is not sent twice. It does nothing unless both workers exist.
void Kelvane::connectTimecodeToArtnet()
{
    if (!pCalculator || !pArtnet)
        return;
    connect(pCalculator, &TimecodeCalculator::signalSendTimecodeTimeOut, pArtnet, sendTimeCodeSlot(),
            Qt::UniqueConnection);
}

// Removes only the pair of calculator and node. The window's connection to the same signal stays.
void Kelvane::disconnectTimecodeFromArtnet()
{
    if (!pCalculator || !pArtnet)
        return;
    disconnect(pCalculator, &TimecodeCalculator::signalSendTimecodeTimeOut, pArtnet, sendTimeCodeSlot());
}

// The time code is cut off first, then the universe and interface are set, and it is connected
// again only if the protocol is on. With the protocol off it stays cut off. Without settings
// nothing changes.
void Kelvane::reconfigureArtnet()
{
    if (!pArtnet)
        return;
    if (pCalculator && pSettingStruct)
        disconnectTimecodeFromArtnet();
    if (pSettingStruct) {
        pArtnet->setDmxInUniverse(uint(pSettingStruct->iDmxInUniverse - 1));
        pArtnet->setSendInterface(pSettingStruct->sArtnetInterfaceName);
        if (pCalculator && pSettingStruct->bArtnetProtocolOn)
            connectTimecodeToArtnet();
    }
}

// Only asks the workers to stop and does not wait for their threads. The pointers are cleared at
// once, so a second call, or a later one that tests them, does nothing.
void Kelvane::stopWorkers()
{
    if (pPlaylist) {
        // The worker lives in another thread, so the call is queued there. The slot is found by
        // its name at run time: renaming it would still compile, but the worker would no longer
        // stop.
        QMetaObject::invokeMethod(pPlaylist, "slotStop");
        pPlaylist = nullptr;
    }
    if (pCalculator) {
        QMetaObject::invokeMethod(pCalculator, "slotStop");
        pCalculator = nullptr;
    }
    if (pArtnet) {
        // The node needs no stop slot. deleteLater may be called from any thread, and the deletion
        // runs in the node's own thread, where destroyed then quits the loop.
        pArtnet->deleteLater();
        pArtnet = nullptr;
    }
}

// Only options that were given override the stored settings. It runs after createWorkers, since a
// missing worker is skipped without notice.
void Kelvane::applyStartOptions()
{
    if (stCommandLine.bHasFrameFormat) {
        // Both arrays are indexed by the format number and must keep the same order: 2 is the
        // drop-frame rate and 3 is plain 30.
        QRadioButton *const buttons[] = {pRadioButton24Fps, pRadioButton25Fps, pRadioButton30DropFps,
                                         pRadioButton30Fps};
        const char *const frameSlots[] = {"slotChangedFrame24", "slotChangedFrame25", "slotChangedFrame30Drop",
                                     "slotChangedFrame30"};
        const int iFormat = stCommandLine.iFrameFormat;
        if (iFormat >= 0 && iFormat < 4) {
            if (buttons[iFormat])
                buttons[iFormat]->setChecked(true);
            // setChecked does not emit clicked, so the button alone would not reach the
            // calculator. The slot is therefore called by name.
            if (pCalculator)
                QMetaObject::invokeMethod(pCalculator, frameSlots[iFormat], Qt::QueuedConnection);
        }
    }
    if (stCommandLine.bHasPlace)
        slotClickedFile(stCommandLine.iPlace);
    if (stCommandLine.bHasArtnet && pSettingStruct) {
        // Stored first, because reconfigureArtnet reads the choice from the settings.
        pSettingStruct->bArtnetProtocolOn = stCommandLine.bArtnetOn ? 1 : 0;
        reconfigureArtnet();
    }
}

void Kelvane::slotArtnetCheckDmxIn()
{
    if (!pArtnet || !pSettingStruct)
        return;
    // The check gets the node only as a function that reads the DMX buffer. The command it returns
    // is then carried out by the window.
    artnet *node = pArtnet;
    const DmxRemoteControl::Command command = DmxRemoteControl::check(
        pSettingStruct->bDmxInEnabled != 0, iCountOfPlaces,
        [node](uchar *pBuffer, quint16 *piLength) { return node->getDmxIn(pBuffer, piLength); }, iDmxLastChannel);
    performDmxCommand(command);
}
