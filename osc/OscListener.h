#pragma once

#include "osc/OscCommand.h"
#include "config/OscSenders.h"
#include "config/OscSettings.h"
#include "osc/OscState.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// OSC remote control on one UDP port (IPv4, all interfaces). Datagrams from
// senders outside the allowed list are read and thrown away; each command of
// an allowed sender is logged in verbose mode and emitted as signalCommand,
// except /kelvane/state, which the listener answers itself from the state
// the core keeps it told about. Lives in one thread; call everything there.
class OscListener : public QObject
{
    Q_OBJECT

public:
    OscListener(bool bVerbose, int iCountOfPlaces, QObject *parent = nullptr);
    ~OscListener() override;

    // Opens, moves or closes the socket as the record says and takes its
    // list of allowed senders. Returns false when the listener is switched
    // on but cannot take the port (errorString() says why; it stays closed).
    bool applySettings(const OscSettingStruct &stSettings);

    bool isListening() const;
    quint16 localPort() const;
    QString errorString() const { return sErrorString; }
    const OscSenderListStruct &allowedSenders() const { return stAllowed; }
    const OscStateStruct &state() const { return stState; }

public slots:
    // The whole state at once; a change is pushed to the clients that asked
    // for the state within the last ten seconds.
    void slotSetState(const OscStateStruct &stState);

    // The same from the calculator's own signals, so they can be connected
    // as they are.
    void slotSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Sec, quint8 Frame, quint8 Type);
    void slotChangedPlayPause(bool bPause, bool bFreeze);
    void slotChangedFile(int iFileNumber);
    void slotChangedTimeReset();
    void slotChangedFrames(int iFrameFormat);

signals:
    void signalCommand(const OscCommand &stCommand);

private slots:
    void slotReadPendingDatagrams();

private:
    void handleDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 iSenderPort);
    void handleMessage(const Osc::OscMessageStruct &stMessage, const QHostAddress &sender, quint16 iSenderPort);
    void sendState(const QHostAddress &address, quint16 iPort);
    void log(const QString &sLine) const;
    void closeSocket();

    bool bVerbose;
    int iCountOfPlaces;
    QUdpSocket *pSocket = nullptr;
    OscSenderListStruct stAllowed;
    QString sErrorString;
    OscStateStruct stState;
    OscSubscribers stSubscribers;
    QElapsedTimer leaseClock;
};
