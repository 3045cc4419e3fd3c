#include "osc/OscListener.h"

#include "base/StandardOutput.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {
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
    qRegisterMetaType<OscCommand>();
    qRegisterMetaType<OscStateStruct>();
    stAllowed = parseAllowedSenders(QString());
    leaseClock.start();
}

OscListener::~OscListener()
{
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
    closeSocket();
    sErrorString.clear();
    if (stSettings.iOscPort < 1 || stSettings.iOscPort > 65535) {
        sErrorString = QStringLiteral("port %1 is not 1 .. 65535").arg(stSettings.iOscPort);
        log(QStringLiteral("OSC: cannot listen: %1").arg(sErrorString));
        return false;
    }
    pSocket = new QUdpSocket(this);
    if (!pSocket->bind(QHostAddress::AnyIPv4, iPort)) {
        sErrorString = QStringLiteral("UDP port %1: %2").arg(iPort).arg(pSocket->errorString());
        log(QStringLiteral("OSC: cannot listen on %1").arg(sErrorString));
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
    stSubscribers.clear();
    if (!pSocket)
        return;
    pSocket->disconnect(this);
    pSocket->close();
    pSocket->deleteLater();
    pSocket = nullptr;
}

void OscListener::slotReadPendingDatagrams()
{
    while (pSocket && pSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = pSocket->receiveDatagram();
        if (datagram.isValid())
            handleDatagram(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void OscListener::handleDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 iSenderPort)
{
    if (!isAllowedSender(stAllowed, sender)) {
        log(QStringLiteral("OSC: ignored %1 bytes from %2: not an allowed sender")
                .arg(datagram.size())
                .arg(endpoint(sender, iSenderPort)));
        return;
    }
    const Osc::OscPacketStruct packet = Osc::parsePacket(datagram);
    if (!packet.bValid) {
        log(QStringLiteral("OSC: dropped %1 bytes from %2: %3")
                .arg(datagram.size())
                .arg(endpoint(sender, iSenderPort), packet.sError));
        return;
    }
    for (const Osc::OscMessageStruct &stMessage : packet.stMessages)
        handleMessage(stMessage, sender, iSenderPort);
}

void OscListener::handleMessage(const Osc::OscMessageStruct &stMessage, const QHostAddress &sender,
                                quint16 iSenderPort)
{
    OscContextStruct stContext;
    stContext.iCountOfPlaces = iCountOfPlaces;
    stContext.iFrameFormat = stState.iFrameFormat;
    const OscInterpretation result = interpretMessage(stMessage, stContext);
    const QString sHead = QStringLiteral("OSC: %1 from %2")
                              .arg(Osc::describeMessage(stMessage), endpoint(sender, iSenderPort));
    const OscCommand &stCommand = result.stCommand;
    if (stCommand.action == OscAction::None) {
        log(sHead + (result.bRejected ? QStringLiteral(" rejected: ") : QStringLiteral(" ignored: "))
            + result.sReason);
        return;
    }
    if (stCommand.action == OscAction::State) {
        const quint16 iReplyPort = stCommand.iReplyPort ? quint16(stCommand.iReplyPort) : iSenderPort;
        log(sHead + QStringLiteral(": state sent to %1, pushed for %2 s")
                        .arg(endpoint(sender, iReplyPort))
                        .arg(OscSubscribers::LeaseMs / 1000));
        stSubscribers.subscribe(sender, iReplyPort, leaseClock.elapsed());
        sendState(sender, iReplyPort);
        return;
    }
    log(sHead);
    emit signalCommand(stCommand);
}

void OscListener::sendState(const QHostAddress &address, quint16 iPort)
{
    if (pSocket)
        pSocket->writeDatagram(encodeStateReply(stState), address, iPort);
}

void OscListener::slotSetState(const OscStateStruct &stNewState)
{
    if (stNewState == stState)
        return;
    stState = stNewState;
    if (!pSocket)
        return;
    const QList<OscSubscribers::Client> clients = stSubscribers.active(leaseClock.elapsed());
    for (const OscSubscribers::Client &client : clients)
        sendState(client.address, client.iPort);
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
    stNew.stTimeCode.Type = quint8(iFrameFormat);
    slotSetState(stNew);
}

void OscListener::log(const QString &sLine) const
{
    // The window waits for this thread when it applies settings: a stalled
    // standard output must hold neither.
    if (bVerbose)
        queueVerboseLine(sLine);
}
