#pragma once

#include "artnet/ArtnetInterfaces.h"
#include "artnet/ArtnetTimeCodeSender.h"
#include "artnet/ChosenNetwork.h"
#include "artnet/ForeignTimeCodeSources.h"
#include "artnet/NodeInterfaces.h"
#include "base/StandardOutput.h"
#include "base/TimeCode.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class NetworkChangeWatch;
class QSocketNotifier;
class QTimer;
class QUdpSocket;
class UnicastTargets;

// The Art-Net node on UDP port 6454: owns the socket that every ArtTimeCode
// leaves from (timeCodeSender()), answers ArtPoll from the interface on the
// poller's subnet and keeps the latest ArtDmx frame of one universe for the
// main window. Lives in a thread of its own once configured. Once its socket
// is open it follows the computer's interfaces as they change (addresses,
// links): its poll replies, the copies it knows for its own, the broadcast
// addresses and the targets' sockets.
class artnet : public QObject
{
    Q_OBJECT
public:
    // Takes every datagram the node would send to port 6454 of destination.
    // With a sink the node opens no socket; what it receives is handed to
    // handlePacket() instead, so its decisions can be watched without a network.
    using DatagramSink = ArtnetTimeCodeSender::DatagramSink;

    explicit artnet(bool bVerbose);
    // Discovery over the given interfaces instead of the machine's, and
    // optionally a sink instead of the socket.
    artnet(bool bVerbose, const QList<ArtnetInterfaceSource> &interfaceSources, DatagramSink datagramSink = {});
    ~artnet() override;

    void setNames(QString sShort, QString sLong);
    // Called from another thread, runs queued in the node's thread.
    void setAnswerPoll(bool bOn);
    // Safe from any thread: these three take the node's mutex.
    // setDmxInUniverse() takes a Port-Address (0 .. 32767) and refuses
    // anything above, which no ArtDmx can address. getDmxIn()
    // from another thread before the socket is open opens it in the node's
    // thread and returns false until that is done.
    bool setDmxInUniverse(uint iUniverse);
    // The network time code is broadcast to (ChosenNetwork), and that
    // network while it is gone (else empty). Safe from any thread.
    void setSendInterface(QString sNetwork);
    QString goneNetwork() const { return interfaces.goneNetwork(); }
    // Time code goes once to each of these addresses instead of broadcast;
    // an empty list broadcasts again. Safe from any thread. While the socket
    // is open, each target elsewhere gets a socket of its own in the node's
    // thread (UnicastTargets), so that one that never answers costs no
    // other a frame.
    void setTimeCodeTargets(const QList<QHostAddress> &targets);
    bool getDmxIn(uchar *pBuffer, quint16 *piLength);
    // Stops taking DMX frames and announcing the input port in poll replies
    // until the next getDmxIn() asks for input again.
    void disableDmxIn();
    bool getInterfaceInfo(int iIndex, int *piNetwork, QString *psName);
    bool readInterfaces();
    // The machine's interfaces changed to these: the node follows as it
    // follows the system's changes (a test's stand-in). In the node's thread.
    void setInterfaceSources(const QList<ArtnetInterfaceSource> &sources);

    // The time code output on the node's socket, to the configured networks:
    // the calculator's first sink, sending from its thread at the frame
    // boundary without waking the node's. Nothing is sent until the socket
    // is open.
    std::shared_ptr<ArtnetTimeCodeSender> timeCodeSender() const { return pTimeCodeSender; }
    // Opens the socket for timeCodeSender(); from another thread, queued to
    // the node's. While the port is held, the retry opens it later.
    void openForTimeCode();

    // The receive path without a socket: what readPackage() does with each
    // datagram it reads.
    void handlePacket(QByteArray datagram, QHostAddress sender);

    // Reports the other time code sources gone quiet; a timer calls it about
    // once a second while there are any, a test when it likes.
    void checkForeignTimeCodeSources();

    // Milliseconds from any fixed start; a test may set its own.
    std::function<qint64()> monotonicMs;

    // Set by the creator before the node is moved to its thread.
    bool bShareAddress = true;
    quint8 iOemHi = 0;
    quint8 iOemLo = 255;
    quint8 iVersionHi = 0;
    quint8 iVersionLo = 0;
    // A port held by another program is tried again this often; a test may
    // shorten it.
    int iPortRetryMs = 1000;
    // Log what the network does to the output, also without verbose (a
    // service's log must show it): another time code source when it
    // appears and when it goes, a target that stops answering and answers
    // again.
    bool bLogNetworkReports = false;
    // How often the targets' send queues are looked at; a test may shorten it.
    int iTargetLookMs = 1000;

signals:
    // The UDP port could not be opened (false; retried about once a second)
    // or opened after that (true).
    void signalPortOpen(bool bOpen);
    // ArtTimeCode from another source, on the network or on this computer:
    // consoles chasing it see both streams. When it appears, then its latest
    // value at most once a second, until it has gone quiet. Another
    // generator on this computer is one source, sender 127.0.0.1.
    void signalForeignTimeCode(QString sSender, TimeCode value);
    void signalForeignTimeCodeGone(QString sSender);
    // The time code targets that do not answer on the network (none: every
    // one answers), after every change.
    void signalTargetsNotAnswering(QStringList targets);
    // The chosen network (its address and interface) is gone, or back.
    void signalNetworkGone(bool bGone, QString sNetwork);

private slots:
    void readPackage();

private:
    bool openSocket();
    bool tryOpenSocket();
    void retryOpenSocket();
    bool enableDmxIn();
    qint64 sendDatagram(const char *pData, quint16 iLength, QHostAddress *pDest);
    void sendPollReply(QHostAddress *pSender);
    // One handler per OpCode; handlePacket() picks it.
    void handlePoll(const QByteArray &datagram, const QHostAddress &sender);
    void handlePollReply(const QByteArray &datagram, const QHostAddress &sender);
    void handleDmx(const QByteArray &datagram, const QHostAddress &sender);
    void handleSync(const QByteArray &datagram, const QHostAddress &sender);
    void handleTimeCode(const QByteArray &datagram, const QHostAddress &sender);
    void handleUnknownOpCode(quint16 iOpCode);
    void createUnicastTargets();
    bool inOwnThread() const;
    void log(const QString &sLine) const;
    // Following the interfaces: from the system's notices where it gives
    // them, else by reading them again now and then.
    void watchInterfaces();
    void takeNetworkChanges();
    void followInterfaces();
    void noteChosenNetwork(const ChosenNetwork::Outcome &chosen);
    void noteForeignTimeCode(quint32 iSender, const TimeCode &value);
    // Hands the targets to the sender, then their sockets (connectTargets).
    void installTargets(bool bRenew);
    // Opens or closes the targets' own sockets to match the targets; with
    // bRenew, opens every one anew.
    void connectTargets(bool bRenew);
    void noteTargetAnswering(const QString &sAddress, bool bAnswers);
    void publishTargetsNotAnswering();
    void report(const QString &sLine);
    void logLimited(LineRateLimit &limit, const QString &sLine);

    const bool bVerbose;
    QUdpSocket *pUdpSocket = nullptr;
    // Read by getDmxIn() in the caller's thread, so atomic.
    std::atomic<bool> bSocketOpen{false};
    bool bInterfacesRead = false;
    std::atomic<bool> bDmxInReady{false};
    uchar *pDmxIn = nullptr; // guarded by mutex
    quint16 iDmxInLength = 0; // guarded by mutex
    quint16 iDmxInNew = 0; // guarded by mutex
    quint32 iDmxInAddress = 0xFFFFFFFF; // guarded by mutex
    // Credits until the creator names the node.
    QString sShortName = QStringLiteral("Kelvane node");
    QString sLongName = QStringLiteral("Kelvane Art-Net time code node");
    QString sNodeReport;
    bool bAnswerPoll = false;
    // Asked for while the port was held: switched on once it opens.
    bool bAnswerPollWanted = false;
    QTimer *pRetryTimer = nullptr;
    ForeignTimeCodeSources foreignSources;
    QTimer *pForeignTimer = nullptr;
    UnicastTargets *pUnicastTargets = nullptr;
    QList<QHostAddress> timeCodeTargets; // guarded by mutex
    QStringList targetsNotAnswering;
    // Lines any host can cause once per datagram.
    LineRateLimit syncLineLimit;
    LineRateLimit pollReplyLineLimit;
    LineRateLimit unknownOpCodeLineLimit;
    // Per poller, so one busy controller cannot hide the answers to another;
    // bounded, since a sender address is the sender's to choose.
    QHash<quint32, LineRateLimit> replySentLineLimits;

    QList<ArtnetInterfaceSource> interfaceSources;
    bool bUseSystemInterfaces = true;
    const DatagramSink datagramSink;
    const std::shared_ptr<ArtnetTimeCodeSender> pTimeCodeSender;
    NodeInterfaces interfaces;
    std::unique_ptr<NetworkChangeWatch> pNetworkWatch;
    QSocketNotifier *pNetworkNotifier = nullptr;
    std::atomic<bool> bDmxInQueued{false};
    QByteArray datagramBuffer;
    mutable QMutex mutex;
};
