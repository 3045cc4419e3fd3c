#pragma once

#include "osc/OscCommand.h"
#include "osc/OscCommandGate.h"
#include "config/OscSenders.h"
#include "config/OscSettings.h"
#include "base/StandardOutput.h"
#include "osc/OscState.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

#include <functional>

class QTimer;
class QUdpSocket;

// OSC remote control on one UDP port (IPv4, all interfaces). Datagrams from
// senders outside the allowed list are read and thrown away; the commands of
// an allowed sender pass OscCommandGate, are logged in verbose mode and
// emitted as signalCommand. /kelvane/state the listener answers itself from
// the state the core keeps it told about, through OscStateFeed; one that
// follows other commands in its datagram goes to the core like them, which
// calls slotAnswerState once they have taken effect. Lives in one thread;
// call everything there.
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

    // Monotonic milliseconds for the gate, the feed and the log limits; a
    // test steps it by hand.
    void setClock(std::function<qint64()> clock);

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

    // Answers a state request, as if it had come now (a State command the
    // core has passed through the calculator).
    void slotAnswerState(const QHostAddress &address, quint16 iPort);

signals:
    void signalCommand(const OscCommand &stCommand);

private slots:
    void slotReadPendingDatagrams();
    void slotSendDueState();

private:
    void handleDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 iSenderPort);
    void log(const QString &sLine) const;
    void logLimited(LineRateLimit &limit, const QString &sLine);
    void closeSocket();
    qint64 now() const;

    bool bVerbose;
    int iCountOfPlaces;
    QUdpSocket *pSocket = nullptr;
    OscSenderListStruct stAllowed;
    QString sErrorString;
    OscStateStruct stState;
    OscStateFeed stFeed;
    OscCommandGate stGate;
    QTimer *pFeedTimer = nullptr;
    QElapsedTimer monotonic;
    std::function<qint64()> clock;
    // Each kind of line a sender can cause per datagram has its own limit.
    LineRateLimit strangerLines{1};
    LineRateLimit droppedLines{5};
    LineRateLimit rejectedLines{10};
    LineRateLimit commandLineLimit{OscCommandGate::CommandsPerSecond};
    LineRateLimit stateLines{5};
};
