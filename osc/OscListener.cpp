/*
 * Receives OSC datagrams on one UDP socket, turns those of allowed senders into commands and
 * answers state requests. A datagram passes the sender check, the parser, the pattern limit,
 * interpretation and stGate before its commands are emitted. In the other direction, the slots for
 * single values build a changed copy of stState, and slotSetState stores it and marks the clients
 * of stFeed as owed. slotSendDueState does the sending for both directions and sets pFeedTimer for
 * what has to wait. Outside applySettings a socket exists only while its port is bound, so pSocket
 * doubles as the listening flag.
 */
#include "osc/OscListener.h"

#include "osc/OscAddressPattern.h"
#include "osc/SocketResourceError.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {
// Long enough for any message a surface sends, short enough that a flood of
// 64-KB strings cannot fill the log.
constexpr int MaxLogLineLength = 300;
constexpr int DatagramsPerRead = 32;

QString endpoint(const QHostAddress &address, quint16 iPort)
{
    bool bIsIPv4 = false;
    const quint32 iIPv4 = address.toIPv4Address(&bIsIPv4);
    const QString sAddress = bIsIPv4 ? QHostAddress(iIPv4).toString() : address.toString();
    return QStringLiteral("%1:%2").arg(sAddress).arg(iPort);
}

QString describeSenders(const OscSenderListStruct &stList)
{
    QStringList entries;
    for (const OscSubnet &subnet : stList.stSubnets)
        entries.append(QStringLiteral("%1/%2").arg(subnet.first.toString()).arg(subnet.second));
    return entries.join(QStringLiteral(", "));
}
}

OscListener::OscListener(bool bVerbose, int iCountOfPlaces, QObject *parent)
    : QObject(parent), bVerbose(bVerbose), iCountOfPlaces(iCountOfPlaces)
{
    // signalCommand and the slots can cross threads; queued connections copy their arguments
    // through the meta-type system and need these types registered.
    qRegisterMetaType<OscCommand>();
    qRegisterMetaType<OscStateStruct>();
    qRegisterMetaType<QHostAddress>();
    stAllowed = parseAllowedSenders(QString());
    monotonic.start();
    // A child, so it moves into the listener's thread with it.
    pFeedTimer = new QTimer(this);
    pFeedTimer->setSingleShot(true);
    connect(pFeedTimer, &QTimer::timeout, this, &OscListener::slotSendDueState);
}

void OscListener::setClock(std::function<qint64()> newClock)
{
    clock = std::move(newClock);
}

qint64 OscListener::now() const
{
    // The times given to the gate, the feed and the log limits come from here. The feed compares
    // earlier times with later ones, so the clock has to be set before the first datagram, not
    // exchanged in between.
    return clock ? clock() : monotonic.elapsed();
}

OscListener::~OscListener()
{
    // pFeedTimer is a child, deleted by the QObject destructor that runs after this body, so
    // closeSocket can still stop it.
    closeSocket();
}

bool OscListener::applySettings(const OscSettingStruct &stSettings)
{
    stAllowed = parseAllowedSenders(stSettings.sOscAllowed);
    if (stAllowed.bValid)
        log(QStringLiteral("OSC: allowed senders %1").arg(describeSenders(stAllowed)));
    else
        log(QStringLiteral("OSC: allowed senders not usable, obeying this computer only: %1").arg(stAllowed.sError));

    if (!stSettings.bOscEnabled) {
        if (pSocket)
            log(QStringLiteral("OSC: off"));
        closeSocket();
        sErrorString.clear();
        return true;
    }
    const quint16 iPort = quint16(stSettings.iOscPort);
    if (pSocket && pSocket->localPort() == iPort)
        return true;
    // Moving to another port ends the running subscriptions: closeSocket clears stFeed, and
    // clients have to ask again.
    closeSocket();
    sErrorString.clear();
    if (stSettings.iOscPort < 1 || stSettings.iOscPort > 65535) {
        sErrorString = QStringLiteral("port %1 is not 1 .. 65535").arg(stSettings.iOscPort);
        log(QStringLiteral("OSC: cannot listen: %1").arg(sErrorString));
        return false;
    }
    pSocket = new QUdpSocket(this);
    if (!pSocket->bind(QHostAddress::AnyIPv4, iPort)) {
        // Qt says "Out of resources" for any of several causes; the one a
        // user can mend has a name.
        const QString sResource = pSocket->error() == QAbstractSocket::SocketResourceError
                                      ? socketResourceErrorText()
                                      : QString();
        sErrorString = QStringLiteral("UDP port %1: %2")
                           .arg(iPort)
                           .arg(sResource.isEmpty() ? pSocket->errorString() : sResource);
        log(QStringLiteral("OSC: cannot listen on %1").arg(sErrorString));
        // Sets pSocket back to null, so that isListening() tells of the failed bind and a later
        // applySettings tries again.
        closeSocket();
        return false;
    }
    connect(pSocket, &QUdpSocket::readyRead, this, &OscListener::slotReadPendingDatagrams);
    log(QStringLiteral("OSC: listening on UDP port %1").arg(iPort));
    return true;
}

bool OscListener::isListening() const
{
    return pSocket != nullptr;
}

quint16 OscListener::localPort() const
{
    return pSocket ? pSocket->localPort() : 0;
}

void OscListener::closeSocket()
{
    stFeed.clear();
    pFeedTimer->stop();
    if (!pSocket)
        return;
    // Cuts readyRead off before closing and leaves the deletion to the event loop, since this can
    // run inside slotReadPendingDatagrams, called by the socket itself, when a directly connected
    // receiver of signalCommand applies new settings.
    pSocket->disconnect(this);
    pSocket->close();
    pSocket->deleteLater();
    pSocket = nullptr;
}

void OscListener::slotReadPendingDatagrams()
{
    // A few at a time: under a flood the state the core sends this thread
    // every frame must still get through, or it would pile up in the queue.
    // The socket's notifier calls again for the rest.
    for (int i = 0; i < DatagramsPerRead && pSocket && pSocket->hasPendingDatagrams(); ++i) {
        // pSocket is tested on every pass, as handling a datagram may close it. With 100 datagrams
        // waiting, one call takes 32 and returns to the event loop; three more calls take 32, 32
        // and 4.
        const QNetworkDatagram datagram = pSocket->receiveDatagram();
        if (datagram.isValid())
            handleDatagram(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void OscListener::handleDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 iSenderPort)
{
    // One time for the whole datagram, so that the pattern limit, the feed request and the command
    // limit judge it alike.
    const qint64 iNowMs = now();
    // The log's texts cost more than the commands: made only for a log.
    const QString sFrom = bVerbose ? endpoint(sender, iSenderPort) : QString();
    if (!isAllowedSender(stAllowed, sender)) {
        logLimited(strangerLines, QStringLiteral("OSC: ignored %1 bytes from %2: not an allowed sender")
                                      .arg(datagram.size())
                                      .arg(sFrom));
        return;
    }
    const Osc::OscPacketStruct packet = Osc::parsePacket(datagram);
    QString sDropped = packet.sError;
    if (packet.bValid) {
        int iPatterns = 0;
        // Counted before interpretMessage is called, so a datagram refused for its patterns is not
        // interpreted at all. Three messages, two of them with patterns, give iPatterns 2.
        for (const Osc::OscMessageStruct &stMessage : packet.stMessages)
            iPatterns += Osc::isAddressPattern(stMessage.sAddress) ? 1 : 0;
        sDropped = stGate.admitPatterns(iPatterns, iNowMs);
    }
    if (!sDropped.isEmpty()) {
        logLimited(droppedLines, QStringLiteral("OSC: dropped %1 bytes from %2: %3").arg(datagram.size()).arg(sFrom, sDropped));
        return;
    }

    OscContextStruct stContext;
    stContext.iCountOfPlaces = iCountOfPlaces;
    stContext.iFrameFormat = stState.iFrameFormat;
    // A state request before any command is answered here at once; one after
    // a command must wait for it, so it travels with the commands.
    QList<OscCommand> commands;
    QStringList commandLines;
    bool bAsked = false;
    for (const Osc::OscMessageStruct &stMessage : packet.stMessages) {
        const QString sMessage = bVerbose ? Osc::describeMessage(stMessage) : QString();
        // One message can give several results, for instance when its pattern matches several
        // addresses; result.sAddress then names the one meant, and the log adds it.
        for (const OscInterpretation &result : interpretMessage(stMessage, stContext)) {
            QString sHead;
            if (bVerbose) {
                // Both texts go in with one arg call: sMessage describes what the sender wrote,
                // and with two calls a %2 inside it would be replaced by the sender's endpoint.
                sHead = QStringLiteral("OSC: %1 from %2").arg(sMessage, sFrom);
                if (!result.sAddress.isEmpty() && result.sAddress != stMessage.sAddress)
                    sHead += QStringLiteral(" as ") + QString::fromLatin1(result.sAddress);
            }
            OscCommand stCommand = result.stCommand;
            if (stCommand.action == OscAction::None) {
                logLimited(rejectedLines, sHead + (result.bRejected ? QStringLiteral(" rejected: ")
                                                                    : QStringLiteral(" ignored: "))
                                              + result.sReason);
                continue;
            }
            if (stCommand.action == OscAction::State) {
                const quint16 iReplyPort = stCommand.iReplyPort ? quint16(stCommand.iReplyPort) : iSenderPort;
                if (bVerbose)
                    sHead += QStringLiteral(": state sent to %1, pushed for %2 s")
                                 .arg(endpoint(sender, iReplyPort))
                                 .arg(OscStateFeed::LeaseMs / 1000);
                // Example: state, play, state in one datagram. The first is answered below with
                // the state known now; the second is appended after play and comes back through
                // slotAnswerState.
                if (commands.isEmpty()) {
                    logLimited(stateLines, sHead);
                    stFeed.request(sender, iReplyPort, iNowMs);
                    bAsked = true;
                    continue;
                }
                stCommand.replyAddress = sender;
                stCommand.iReplyPort = iReplyPort;
                if (bVerbose)
                    sHead += QStringLiteral(" after the commands before it");
            }
            commands.append(stCommand);
            commandLines.append(sHead);
        }
    }
    // Sent once after the loop, so several requests for the same address and port share one
    // datagram, and before the gate, whose refusal concerns only the commands.
    if (bAsked)
        slotSendDueState();

    const OscCommandGate::Admission admission = stGate.admit(commands, iNowMs);
    if (!admission.sRefused.isEmpty()) {
        logLimited(droppedLines, QStringLiteral("OSC: dropped a datagram of %1 commands from %2: %3")
                                     .arg(commands.size())
                                     .arg(sFrom, admission.sRefused));
        return;
    }
    for (const qsizetype i : admission.taken)
        logLimited(commandLineLimit, commandLines[i]);
    if (admission.iCollapsed > 0)
        logLimited(commandLineLimit, QStringLiteral("OSC: %1 repeated commands from %2 left out").arg(admission.iCollapsed).arg(sFrom));
    for (const OscCommand &stCommand : admission.stCommands)
        emit signalCommand(stCommand);
}

void OscListener::slotAnswerState(const QHostAddress &address, quint16 iPort)
{
    // The port may have been closed while the State command was on its way through the core.
    if (!pSocket)
        return;
    stFeed.request(address, iPort, now());
    slotSendDueState();
}

void OscListener::slotSendDueState()
{
    if (!pSocket)
        return;
    const qint64 iNowMs = now();
    const QList<OscStateFeed::Client> clients = stFeed.due(iNowMs);
    if (!clients.isEmpty()) {
        const QByteArray reply = encodeStateReply(stState);
        for (const OscStateFeed::Client &client : clients)
            pSocket->writeDatagram(reply, client.address, client.iPort);
    }
    const qint64 iNextMs = stFeed.nextDueMs(iNowMs);
    // A client can still be owed the state, held back by its interval or the total rate; the timer
    // then calls this slot again. The cap keeps the value within int, and a call that comes early
    // only finds nothing due and sets the timer anew.
    if (iNextMs < 0)
        pFeedTimer->stop();
    else
        pFeedTimer->start(int(std::min<qint64>(iNextMs - iNowMs, OscStateFeed::LeaseMs)));
}

void OscListener::slotSetState(const OscStateStruct &stNewState)
{
    // An unchanged report causes no push. A different time code alone does not count while
    // bHasTimeCode is false in both.
    if (stNewState == stState)
        return;
    // Stored before sending, since slotSendDueState encodes stState, and stored without a socket
    // too, so the first answer after opening the port has the state last reported.
    stState = stNewState;
    stFeed.changed();
    slotSendDueState();
}

void OscListener::slotSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Sec, quint8 Frame, quint8 Type)
{
    OscStateStruct stNew = stState;
    stNew.bHasTimeCode = true;
    stNew.stTimeCode.Hour = Hour;
    stNew.stTimeCode.Minute = Minute;
    stNew.stTimeCode.Seconds = Sec;
    stNew.stTimeCode.Frame = Frame;
    stNew.stTimeCode.Type = Type;
    if (isValidTimeCodeFormat(Type))
        stNew.iFrameFormat = Type;
    slotSetState(stNew);
}

void OscListener::slotChangedPlayPause(bool bPause, bool bFreeze)
{
    OscStateStruct stNew = stState;
    stNew.bPaused = bPause;
    stNew.bFrozen = bFreeze;
    slotSetState(stNew);
}

void OscListener::slotChangedFile(int iFileNumber)
{
    OscStateStruct stNew = stState;
    stNew.iPlace = iFileNumber;
    slotSetState(stNew);
}

void OscListener::slotChangedTimeReset()
{
    OscStateStruct stNew = stState;
    stNew.bHasTimeCode = false;
    stNew.iPlace = -1;
    slotSetState(stNew);
}

void OscListener::slotChangedFrames(int iFrameFormat)
{
    if (!isValidTimeCodeFormat(iFrameFormat))
        return;
    OscStateStruct stNew = stState;
    stNew.iFrameFormat = iFrameFormat;
    // Keeps the type of the code shown in step with the format until the next time code arrives.
    stNew.stTimeCode.Type = quint8(iFrameFormat);
    slotSetState(stNew);
}

void OscListener::log(const QString &sLine) const
{
    // The window waits for this thread when it applies settings: a stalled
    // standard output must hold neither.
    if (bVerbose)
        queueVerboseLine(shortenedLine(sLine, MaxLogLineLength));
}

void OscListener::logLimited(LineRateLimit &limit, const QString &sLine)
{
    if (!bVerbose)
        return;
    const QString sPassed = limit.pass(shortenedLine(sLine, MaxLogLineLength), now());
    if (!sPassed.isEmpty())
        queueVerboseLine(sPassed);
}
