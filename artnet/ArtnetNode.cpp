/*
 * Runs an Art-Net node on one UDP port. Datagrams from the node's socket and from the targets'
 * sockets meet in handlePacket(), which picks a handler by opcode. Time code leaves through a
 * sender object that the node supplies with the socket descriptor and the targets. Sockets and
 * timers belong to the node's thread, so calls from other threads that need them are queued there.
 * The mutex guards the target list and the DMX input, which other threads may set or fetch. A
 * change of interfaces runs through followInterfaces(), which renews all that depends on this
 * computer's addresses.
 */
#include "artnet/ArtnetNode.h"

#include "base/StandardOutput.h"
#include "artnet/ArtnetPacket.h"
#include "artnet/NetworkChangeWatch.h"
#include "artnet/OwnTimeCodeFilter.h"
#include "artnet/UdpPortHolders.h"
#include "artnet/UnicastTargets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstring>

namespace {
// Process-wide: each is reported once per program run, whichever node sees it.
std::atomic<bool> bFirstSyncPending{true};
std::atomic<bool> bFirstTimeCodePending{true};

// A flood of datagrams must not hold back queued time code: the rest of a
// burst is read on the next turn of the event loop.
constexpr int DatagramsPerRead = 64;
// Pace of checkForeignTimeCodeSources(); its timer runs only while a foreign source is known.
constexpr int ForeignCheckMs = 1000;
// Where the system tells no changes of its interfaces, they are read again this often.
constexpr int InterfacesRereadMs = 3000;

// Milliseconds since the first call, not since the process began. The static is set up once even
// when several threads arrive together, so all nodes share one time base that clock changes do not
// move.
qint64 elapsedSinceStart()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}
}

// Reads the interfaces but opens no socket, so the node can still be configured and moved to its
// thread before the port is bound.
artnet::artnet(bool bVerbose)
    : monotonicMs(elapsedSinceStart), bVerbose(bVerbose), pTimeCodeSender(std::make_shared<ArtnetTimeCodeSender>()),
      interfaces(pTimeCodeSender)
{
    createUnicastTargets();
    readInterfaces();
}

artnet::artnet(bool bVerbose, const QList<ArtnetInterfaceSource> &interfaceSources, DatagramSink datagramSink)
    : monotonicMs(elapsedSinceStart), bVerbose(bVerbose), interfaceSources(interfaceSources), bUseSystemInterfaces(false),
      datagramSink(datagramSink), pTimeCodeSender(std::make_shared<ArtnetTimeCodeSender>(std::move(datagramSink))),
      interfaces(pTimeCodeSender)
{
    // With a sink there is no port to bind: openSocket() then succeeds at once and sendDatagram()
    // hands its bytes to the sink. The member is tested because the parameter of the same name has
    // been moved from.
    if (this->datagramSink)
        bSocketOpen = true;
    createUnicastTargets();
    readInterfaces();
}

void artnet::createUnicastTargets()
{
    // A child: it moves to the node's thread with the node.
    pUnicastTargets = new UnicastTargets(pTimeCodeSender, this);
    // What arrives on a target's socket takes the same path as a datagram on the node's own.
    connect(pUnicastTargets, &UnicastTargets::receivedDatagram, this, &artnet::handlePacket);
    connect(pUnicastTargets, &UnicastTargets::answeringChanged, this, &artnet::noteTargetAnswering);
}

artnet::~artnet()
{
    // The sender may outlive the node: it must not send on a closed descriptor.
    pTimeCodeSender->setSocketDescriptor(-1);
    // Left to ~QObject, this child would be deleted only after the node's own members are gone,
    // while its signals still lead here.
    delete pUnicastTargets;
    pUnicastTargets = nullptr;
    // The notifier goes before the watch whose descriptor it monitors.
    delete pNetworkNotifier;
    pNetworkWatch.reset();
    if (pUdpSocket) {
        disconnect(pUdpSocket, nullptr, this, nullptr);
        pUdpSocket->close();
        delete pUdpSocket;
        pUdpSocket = nullptr;
    }
    delete[] pDmxIn;
}

// Compares with the thread the node currently belongs to, so the answer changes for the caller
// once the node has been moved.
bool artnet::inOwnThread() const
{
    return QThread::currentThread() == thread();
}

void artnet::log(const QString &sLine) const
{
    // The node's thread is time-critical: a stalled standard output must
    // never hold it.
    if (bVerbose)
        queueVerboseLine(sLine);
}

void artnet::logLimited(LineRateLimit &limit, const QString &sLine)
{
    if (!bVerbose)
        return;
    // An empty result means that the limit holds this line back. Without a monotonicMs function
    // the process-wide clock serves.
    const QString sPassed = limit.pass(sLine, monotonicMs ? monotonicMs() : elapsedSinceStart());
    if (!sPassed.isEmpty())
        queueVerboseLine(sPassed);
}

// Reads the interfaces once; later changes come in through followInterfaces(). There is no failing
// result, because discovery supplies at least a loopback item.
bool artnet::readInterfaces()
{
    if (bInterfacesRead)
        return true;
    std::function<void(const QString &)> pLog;
    if (bVerbose)
        pLog = [this](const QString &sLine) { log(sLine); };
    interfaces.replace(discoverInterfaces(bUseSystemInterfaces ? systemInterfaceSources() : interfaceSources, pLog),
                       nullptr);
    bInterfacesRead = true;
    return true;
}

void artnet::setInterfaceSources(const QList<ArtnetInterfaceSource> &sources)
{
    interfaceSources = sources;
    // While a given list is in use, watchInterfaces() declines to watch the system.
    bUseSystemInterfaces = false;
    followInterfaces();
}

// Prefers a descriptor that becomes readable on a change and falls back to rereading by timer.
// pNetworkWatch stays set in the fallback as well, which keeps a second call from adding a second
// timer.
void artnet::watchInterfaces()
{
    if (pNetworkWatch || !bUseSystemInterfaces)
        return;
    pNetworkWatch = std::make_unique<NetworkChangeWatch>();
    if (pNetworkWatch->descriptor() >= 0) {
        pNetworkNotifier = new QSocketNotifier(pNetworkWatch->descriptor(), QSocketNotifier::Read, this);
        connect(pNetworkNotifier, &QSocketNotifier::activated, this, &artnet::takeNetworkChanges);
    } else {
        auto *pTimer = new QTimer(this);
        connect(pTimer, &QTimer::timeout, this, &artnet::followInterfaces);
        pTimer->start(InterfacesRereadMs);
    }
}

void artnet::takeNetworkChanges()
{
    // readPackage() calls this too, so the notices may already be taken when the notifier fires;
    // then nothing is read again.
    if (pNetworkWatch && pNetworkWatch->takeNotices())
        followInterfaces();
}

void artnet::followInterfaces()
{
    const QList<ArtnetInterfaceItem> found
        = discoverInterfaces(bUseSystemInterfaces ? systemInterfaceSources() : interfaceSources);
    ChosenNetwork::Outcome chosen;
    // With an unchanged list the work ends here, so the periodic rereading does not renew the
    // targets' sockets each time.
    if (!interfaces.replace(found, &chosen))
        return;
    if (bVerbose) {
        QStringList described;
        for (const ArtnetInterfaceItem &item : found) {
            described.append(item.entry.ip().toString() + QLatin1Char('/')
                             + QString::number(item.entry.prefixLength()) + QStringLiteral(" on ")
                             + item.sInterfaceName + (item.bRunning ? QString() : QStringLiteral(" (no link)")));
        }
        log(QStringLiteral("network interfaces now: ") + described.join(QStringLiteral(", ")));
    }
    // Own copies come from the new addresses, and the targets' sockets keep
    // the source address they were connected from.
    if (pUdpSocket)
        dropOwnTimeCode(pUdpSocket->socketDescriptor(), interfaces.ownAddresses());
    // Renewing applies even to targets that stayed the same.
    installTargets(true);
    noteChosenNetwork(chosen);
}

void artnet::noteChosenNetwork(const ChosenNetwork::Outcome &chosen)
{
    // Both a new choice and a change of interfaces end up here; only a real change is reported and
    // signalled.
    if (!chosen.bChanged)
        return;
    const QString sNetwork = interfaces.chosenNetwork();
    report(QStringLiteral("Art-Net network ") + sNetwork
           + (chosen.bGone ? QStringLiteral(" is gone: no time code goes out until it is back")
                           : QStringLiteral(" is there: time code goes out")));
    emit signalNetworkGone(chosen.bGone, sNetwork);
}

void artnet::setNames(QString sShort, QString sLong)
{
    sShortName = sShort;
    sLongName = sLong;
}

// True only when the port is open now. After a failed attempt the retry timer takes over, and
// further calls return false without touching the socket, so callers may simply ask again.
bool artnet::openSocket()
{
    if (bSocketOpen)
        return true;
    // The socket and its notifiers belong to the node's thread; while the
    // port is held the retry timer alone tries again.
    if (pUdpSocket || !inOwnThread() || pRetryTimer)
        return false;
    // Success at the first attempt emits no signal: signalPortOpen(true) comes only after an
    // earlier signalPortOpen(false).
    if (tryOpenSocket())
        return true;
    pRetryTimer = new QTimer(this);
    connect(pRetryTimer, &QTimer::timeout, this, &artnet::retryOpenSocket);
    pRetryTimer->start(iPortRetryMs);
    log(QStringLiteral("cannot open UDP port ") + QString::number(ArtnetPacket::Port)
        + QStringLiteral(", another program holds it: nothing is sent or answered, trying again every second"));
    emit signalPortOpen(false);
    return false;
}

void artnet::retryOpenSocket()
{
    if (!tryOpenSocket())
        return;
    delete pRetryTimer;
    pRetryTimer = nullptr;
    log(QStringLiteral("UDP port ") + QString::number(ArtnetPacket::Port) + QStringLiteral(" open"));
    // Carries out a setAnswerPoll(true) that came while the port was held.
    if (bAnswerPollWanted)
        bAnswerPoll = true;
    emit signalPortOpen(true);
}

bool artnet::tryOpenSocket()
{
    // Binding to any IPv4 address lets the one socket hear broadcasts as well as datagrams to each
    // of this computer's addresses.
    pUdpSocket = new QUdpSocket(this);
    bool bBound;
    if (bShareAddress) {
        bBound = pUdpSocket->bind(QHostAddress::AnyIPv4, ArtnetPacket::Port,
                                  QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    } else {
        // The platform's default bind is tried first, and the port is shared only when that fails.
        bBound = pUdpSocket->bind(QHostAddress::AnyIPv4, ArtnetPacket::Port, QUdpSocket::DefaultForPlatform)
                 || pUdpSocket->bind(QHostAddress::AnyIPv4, ArtnetPacket::Port,
                                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    }
    if (!bBound) {
        // openSocket() refuses while pUdpSocket is set, and each retry builds a fresh socket.
        delete pUdpSocket;
        pUdpSocket = nullptr;
        return false;
    }
    connect(pUdpSocket, &QUdpSocket::readyRead, this, &artnet::readPackage);
    // The filter is requested before the sender learns the descriptor, so it precedes the first
    // time code sent through this socket.
    dropOwnTimeCode(pUdpSocket->socketDescriptor(), interfaces.ownAddresses());
    pTimeCodeSender->setSocketDescriptor(pUdpSocket->socketDescriptor());
    bSocketOpen = true;
    // Targets set before the socket existed were only stored, because connectTargets() returns
    // early without it.
    connectTargets(false);
    watchInterfaces();
    if (bVerbose && foreignUdpSocketsOnPort(ArtnetPacket::Port) > 0)
        log(QStringLiteral("another program shares UDP port ") + QString::number(ArtnetPacket::Port)
            + QStringLiteral(" and may take polls sent to this computer alone"));
    return true;
}

void artnet::openForTimeCode()
{
    if (!inOwnThread()) {
        // Queued, so the caller gets control back before the port has been tried.
        QMetaObject::invokeMethod(this, [this] { openSocket(); }, Qt::QueuedConnection);
        return;
    }
    openSocket();
}

void artnet::setAnswerPoll(bool bOn)
{
    if (!inOwnThread()) {
        QMetaObject::invokeMethod(this, [this, bOn] { setAnswerPoll(bOn); }, Qt::QueuedConnection);
        return;
    }
    // The wish is kept apart from the state. If the port is held, bAnswerPoll stays false and
    // retryOpenSocket() turns it on later; a setAnswerPoll(false) in between withdraws the wish.
    bAnswerPollWanted = bOn;
    if (bOn == bAnswerPoll)
        return;
    // Switching off ends only the replies. The socket stays open, since time code and DMX input
    // use it too.
    if (!bOn)
        bAnswerPoll = false;
    else if (openSocket())
        bAnswerPoll = true;
}

bool artnet::setDmxInUniverse(uint iUniverse)
{
    if (iUniverse > ArtnetPacket::MaxPortAddress)
        return false;
    QMutexLocker locker(&mutex);
    // A new universe discards the stored frame, so getDmxIn() cannot return channels of the old
    // one. Setting the same universe again keeps a frame that is still unread.
    if (iUniverse != iDmxInAddress) {
        iDmxInAddress = iUniverse;
        iDmxInLength = 0;
        iDmxInNew = 0;
    }
    return true;
}

void artnet::setSendInterface(QString sNetwork)
{
    noteChosenNetwork(interfaces.choose(parseIpV4(sNetwork)));
}

void artnet::setTimeCodeTargets(const QList<QHostAddress> &targets)
{
    {
        QMutexLocker locker(&mutex);
        timeCodeTargets = targets;
    }
    // Called after the lock is released, since installTargets() takes it again for its own copy.
    installTargets(false);
}

void artnet::installTargets(bool bRenew)
{
    QList<QHostAddress> targets;
    {
        QMutexLocker locker(&mutex);
        targets = timeCodeTargets;
    }
    int iCopiesComingBack = 0;
    for (const QHostAddress &target : std::as_const(targets)) {
        const quint32 iTarget = target.toIPv4Address();
        if (interfaces.isBroadcastAddress(iTarget) || interfaces.isOwnAddress(iTarget))
            ++iCopiesComingBack;
    }
    // The sender gets the list at once, in the calling thread; only the connecting waits for the
    // node's thread.
    pTimeCodeSender->setTargets(targets, iCopiesComingBack);
    if (inOwnThread())
        connectTargets(bRenew);
    else
        QMetaObject::invokeMethod(this, [this, bRenew] { connectTargets(bRenew); }, Qt::QueuedConnection);
}

void artnet::connectTargets(bool bRenew)
{
    // Without the node's socket the sender has no socket to send from either.
    if (datagramSink || !pUdpSocket || !pUnicastTargets)
        return;
    QList<QHostAddress> targets;
    {
        // Read again instead of being passed along: a newer list may have been set while this call
        // was queued, and then the newer one counts.
        QMutexLocker locker(&mutex);
        targets = timeCodeTargets;
    }
    // Broadcasts and this computer's addresses stay on the node's socket:
    // their copies come back to it, and no address lookup ever waits.
    QList<quint32> elsewhere;
    for (const QHostAddress &target : std::as_const(targets)) {
        bool bIpV4 = false;
        const quint32 iTarget = target.toIPv4Address(&bIpV4);
        if (bIpV4 && iTarget != 0 && !interfaces.isBroadcastAddress(iTarget) && !interfaces.isOwnAddress(iTarget)
            && (iTarget >> 28) != 0xE)
            elsewhere.append(iTarget);
    }
    pUnicastTargets->iLookMs = iTargetLookMs;
    pUnicastTargets->connectTo(elsewhere, bRenew);
    // A target that has just been taken off the list may have been among those not answering.
    publishTargetsNotAnswering();
}

void artnet::noteTargetAnswering(const QString &sAddress, bool bAnswers)
{
    report(sAddress + (bAnswers ? QStringLiteral(" answers on the network again")
                                : QStringLiteral(" does not answer on the network")));
    publishTargetsNotAnswering();
}

void artnet::publishTargetsNotAnswering()
{
    const QStringList notAnswering = pUnicastTargets->notAnswering();
    // Runs after each connect and each change of a target, so equal lists are common; receivers
    // hear only of differences.
    if (notAnswering == targetsNotAnswering)
        return;
    targetsNotAnswering = notAnswering;
    emit signalTargetsNotAnswering(notAnswering);
}

bool artnet::getInterfaceInfo(int iIndex, int *piNetwork, QString *psName)
{
    // The range check and the access below use this one copy, so a change of interfaces in between
    // cannot make the index invalid.
    const QList<ArtnetInterfaceItem> items = interfaces.items();
    // Index -1 is valid and stands for all interfaces, with network -1. On failure the name is
    // cleared and *piNetwork keeps its old value.
    if (bInterfacesRead && iIndex >= -1 && iIndex < items.size()) {
        int iNetwork = -1;
        QString sName = tr("all");
        if (iIndex >= 0) {
            const QNetworkAddressEntry &entry = items.at(iIndex).entry;
            iNetwork = int(entry.ip().toIPv4Address() & entry.netmask().toIPv4Address());
            sName = items.at(iIndex).sInterfaceName;
        }
        if (piNetwork)
            *piNetwork = iNetwork;
        if (psName)
            *psName = sName;
        return true;
    }
    if (psName)
        psName->clear();
    return false;
}

// Returns the number of bytes handed over, or a negative value: -2 for no data, -3 for length 0,
// and -1 for no destination, no socket or a failed write.
qint64 artnet::sendDatagram(const char *pData, quint16 iLength, QHostAddress *pDest)
{
    if (!pData)
        return -2;
    if (iLength == 0)
        return -3;
    if (!pDest)
        return -1;
    if (datagramSink) {
        datagramSink(QByteArray(pData, iLength), *pDest);
        return iLength;
    }
    if (!pUdpSocket)
        return -1;
    return pUdpSocket->writeDatagram(pData, iLength, *pDest, ArtnetPacket::Port);
}

void artnet::readPackage()
{
    if (!pUdpSocket)
        return;
    // A change of this computer's addresses is told before anything is sent
    // from a new one: followed first, the node knows its own copies.
    takeNetworkChanges();
    for (int i = 0; i < DatagramsPerRead && pUdpSocket->hasPendingDatagrams(); ++i) {
        const qint64 iSize = pUdpSocket->pendingDatagramSize();
        if (iSize < 0) {
            pUdpSocket->readDatagram(nullptr, 0); // drops it
            continue;
        }
        // One buffer serves all datagrams: sized to the waiting one before the read, then cut to
        // the bytes that really came.
        datagramBuffer.resize(iSize);
        QHostAddress sender;
        const qint64 iRead = pUdpSocket->readDatagram(datagramBuffer.data(), iSize, &sender);
        if (iRead < 0)
            continue;
        datagramBuffer.resize(iRead);
        handlePacket(datagramBuffer, sender);
    }
}

void artnet::handlePacket(QByteArray datagram, QHostAddress sender)
{
    using Handler = void (artnet::*)(const QByteArray &, const QHostAddress &);
    struct OpCodeHandler
    {
        quint16 iOpCode;
        Handler handler;
    };
    // A further opcode needs a row here and a handler with the same signature; an opcode without a
    // row ends in handleUnknownOpCode().
    static constexpr OpCodeHandler handlers[] = {
        {ArtnetPacket::OpPoll, &artnet::handlePoll},
        {ArtnetPacket::OpPollReply, &artnet::handlePollReply},
        {ArtnetPacket::OpDmx, &artnet::handleDmx},
        {ArtnetPacket::OpSync, &artnet::handleSync},
        {ArtnetPacket::OpTimeCode, &artnet::handleTimeCode},
    };
    quint16 iOpCode = 0;
    // What classify() does not accept is dropped without a line, since other programs may send
    // anything to this port.
    if (!ArtnetPacket::classify(datagram.constData(), datagram.size(), &iOpCode))
        return;
    for (const OpCodeHandler &entry : handlers) {
        if (entry.iOpCode == iOpCode) {
            (this->*entry.handler)(datagram, sender);
            return;
        }
    }
    handleUnknownOpCode(iOpCode);
}

void artnet::handlePoll(const QByteArray &, const QHostAddress &sender)
{
    if (!bAnswerPoll)
        return;
    // sendPollReply() takes a pointer to a non-const address, hence the copy.
    QHostAddress poller = sender;
    sendPollReply(&poller);
}

void artnet::handlePollReply(const QByteArray &, const QHostAddress &)
{
    logLimited(pollReplyLineLimit, QStringLiteral("Art-Net PollReply"));
}

void artnet::handleDmx(const QByteArray &datagram, const QHostAddress &)
{
    // Held from the check to the last assignment, so the universe cannot change between the test
    // of the packet and the storing of its channels.
    QMutexLocker locker(&mutex);
    if (!pDmxIn || !bDmxInReady)
        return;
    const uchar *pData = nullptr;
    quint16 iLength = 0;
    if (ArtnetPacket::readDmx(datagram.constData(), datagram.size(), iDmxInAddress, &pData, &iLength)
        != ArtnetPacket::DmxResult::Accepted)
        return;
    // The buffer has DmxMaxChannels bytes, and an accepted length must not exceed that. A short
    // frame leaves older channels behind it: after 512 channels, a frame of 24 replaces the first
    // 24, and iDmxInLength hides the rest.
    if (iLength > 0)
        std::memcpy(pDmxIn, pData, iLength);
    iDmxInLength = iLength;
    // There is no queue: a frame not fetched in time is replaced by the next one.
    iDmxInNew = 1;
}

void artnet::handleSync(const QByteArray &, const QHostAddress &)
{
    // exchange() lets exactly one caller in the process see true, even when nodes in several
    // threads receive at the same moment.
    if (bFirstSyncPending.exchange(false))
        log(QStringLiteral("receiving Art-Net SYNC ..."));
    logLimited(syncLineLimit, QStringLiteral("ART SYNC "));
}

void artnet::handleTimeCode(const QByteArray &datagram, const QHostAddress &sender)
{
    if (bFirstTimeCodePending.exchange(false))
        log(QStringLiteral("receiving Art-Net TIMECODE ..."));
    bool bIpV4 = false;
    const quint32 iSender = sender.toIPv4Address(&bIpV4);
    if (!bIpV4)
        return;
    const TimeCode value = ArtnetPacket::readTimeCode(datagram.constData(), datagram.size());
    // Another generator on this computer sends from the same addresses: only
    // what a copy carries tells it from this process's own.
    if (!interfaces.isOwnAddress(iSender)) {
        noteForeignTimeCode(iSender, value);
        return;
    }
    // A value recognised as this process's own echo ends here and does not count as a foreign
    // source.
    if (pTimeCodeSender->ownEchoes().takeEcho(value))
        return;
    // Its copies come from each of this computer's addresses: one source.
    noteForeignTimeCode(ForeignTimeCodeSources::ThisComputer, value);
}

void artnet::handleUnknownOpCode(quint16 iOpCode)
{
    logLimited(unknownOpCodeLineLimit, QStringLiteral("receive not implemented OpCode at time 0x")
        + QString::number(iOpCode, 16).toUpper() + QLatin1Char('\n'));
}

void artnet::noteForeignTimeCode(quint32 iSender, const TimeCode &value)
{
    const qint64 iNow = monotonicMs ? monotonicMs() : elapsedSinceStart();
    // Quiet ends without a signal, Updated only emits it, and Appeared also writes a report and
    // makes sure the expiry timer runs.
    switch (foreignSources.observe(iSender, value, iNow)) {
    case ForeignTimeCodeSources::Seen::Quiet:
        return;
    case ForeignTimeCodeSources::Seen::Appeared:
        report(QStringLiteral("Art-Net TIMECODE from another source: ")
               + ForeignTimeCodeSources::describe(iSender, value));
        // Created at first need and then kept; checkForeignTimeCodeSources() only stops it, so a
        // later source has to start it again.
        if (!pForeignTimer) {
            pForeignTimer = new QTimer(this);
            connect(pForeignTimer, &QTimer::timeout, this, &artnet::checkForeignTimeCodeSources);
        }
        if (!pForeignTimer->isActive())
            pForeignTimer->start(ForeignCheckMs);
        break;
    case ForeignTimeCodeSources::Seen::Updated:
        break;
    }
    emit signalForeignTimeCode(QHostAddress(iSender).toString(), value);
}

void artnet::checkForeignTimeCodeSources()
{
    // expire() yields the sources that have gone silent, and each gets one report and one signal.
    const QList<quint32> gone = foreignSources.expire(monotonicMs ? monotonicMs() : elapsedSinceStart());
    for (quint32 iSender : gone) {
        report(QStringLiteral("Art-Net TIMECODE from another source has stopped: ")
               + ForeignTimeCodeSources::addressText(iSender));
        emit signalForeignTimeCodeGone(QHostAddress(iSender).toString());
    }
    if (foreignSources.isEmpty() && pForeignTimer)
        pForeignTimer->stop();
}

void artnet::report(const QString &sLine)
{
    // Once when something appears and once when it goes: bounded by the
    // sources' table and by the targets.
    if (bVerbose || bLogNetworkReports)
        queueVerboseLine(sLine);
}

void artnet::sendPollReply(QHostAddress *pSender)
{
    if (!pSender || !openSocket() || !readInterfaces())
        return;
    bool bIpV4 = false;
    const quint32 iSender = pSender->toIPv4Address(&bIpV4);
    const QList<ArtnetInterfaceItem> items = interfaces.items();
    if (!bIpV4 || isForgedSourceAddress(items, iSender))
        return;
    const int iIndex = findInterfaceForAddress(items, iSender);
    if (iIndex < 0)
        return;
    const ArtnetInterfaceItem &item = items.at(iIndex);

    ArtnetPacket::PollReplyFields fields;
    fields.iIpAddress = item.entry.ip().toIPv4Address();
    fields.sMacAddress = item.sMacAddress;
    fields.iVersionHi = iVersionHi;
    fields.iVersionLo = iVersionLo;
    fields.iOemHi = iOemHi;
    fields.iOemLo = iOemLo;
    fields.sShortName = sShortName;
    fields.sLongName = sLongName;
    fields.sNodeReport = sNodeReport;
    {
        QMutexLocker locker(&mutex);
        fields.iUniverse = iDmxInAddress;
    }
    // Without a universe there is no port worth announcing.
    fields.iPorts = (bDmxInReady && fields.iUniverse <= ArtnetPacket::MaxPortAddress) ? 1 : 0;

    uchar buffer[ArtnetPacket::PollReplySize];
    ArtnetPacket::buildPollReply(fields, buffer);
    const qint64 iSent = sendDatagram(reinterpret_cast<const char *>(buffer), ArtnetPacket::PollReplySize, pSender);
    if (iSent == ArtnetPacket::PollReplySize && bVerbose) {
        // Keeps the table of pollers bounded: when 1024 are known and a new one comes, it is
        // emptied, and the line limit of each poller starts afresh.
        if (replySentLineLimits.size() >= 1024 && !replySentLineLimits.contains(pSender->toIPv4Address()))
            replySentLineLimits.clear();
        logLimited(replySentLineLimits[pSender->toIPv4Address()], QStringLiteral("PollReply to ") + pSender->toString() + QStringLiteral(" from ")
            + item.entry.ip().toString() + QStringLiteral(" SubId ") + QString::number(0));
    }
}

// True once input is on. From another thread, with the port still closed, it only queues the
// opening and returns false, so the caller has to ask again.
bool artnet::enableDmxIn()
{
    if (bDmxInReady)
        return true;
    if (!inOwnThread()) {
        // Opening belongs to the node's thread; the caller tries again later.
        if (!bSocketOpen) {
            // A caller may ask at a high rate; the flag keeps at most one opening in the queue.
            if (!bDmxInQueued.exchange(true)) {
                QMetaObject::invokeMethod(this, [this] {
                    // Cleared before the attempt, so a failed one can be queued again.
                    bDmxInQueued = false;
                    enableDmxIn();
                }, Qt::QueuedConnection);
            }
            return false;
        }
    } else if (!openSocket()) {
        return false;
    }
    {
        QMutexLocker locker(&mutex);
        // Allocated zeroed at first use and kept until the destructor, also while input is off.
        if (!pDmxIn)
            pDmxIn = new uchar[ArtnetPacket::DmxMaxChannels]();
    }
    // Set only after the buffer exists, since handleDmx() stores frames as soon as both are there.
    bDmxInReady = true;
    return true;
}

// Drops a waiting frame but keeps the socket and the buffer. A later getDmxIn() switches the input
// on again by itself.
void artnet::disableDmxIn()
{
    QMutexLocker locker(&mutex);
    bDmxInReady = false;
    iDmxInNew = 0;
    iDmxInLength = 0;
}

// Fetches the newest frame once; false means that none has come since the last fetch, or that the
// input is not ready. *piLength holds the room in pBuffer on entry and the copied bytes on return.
bool artnet::getDmxIn(uchar *pBuffer, quint16 *piLength)
{
    // Stands before the lock because enableDmxIn() takes the same mutex.
    if (!enableDmxIn())
        return false;
    if (!pBuffer || !piLength || *piLength == 0)
        return false;
    QMutexLocker locker(&mutex);
    if (iDmxInNew == 0 || !pDmxIn)
        return false;
    // The frame counts as read even if the caller's buffer takes only part of it; the remainder
    // cannot be fetched later.
    iDmxInNew = 0;
    // For a frame of 24 channels, room for 512 becomes 24 and room for 16 stays 16. An empty frame
    // gives true with length 0.
    if (*piLength > iDmxInLength)
        *piLength = iDmxInLength;
    if (*piLength > 0)
        std::memcpy(pBuffer, pDmxIn, *piLength);
    return true;
}
